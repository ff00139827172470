// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which reads of a work table can go batch by batch: only those in the batches' own order.
#include "platform/db/WorkTableBatches.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkTableBatchesTest, OnlyAReadInTheBatchesOrderGoesByBatches)
{
    WorkTableBatches batches;
    batches.table = QStringLiteral("Print Aged Receivables Work");
    batches.orderKeys = {QStringLiteral("Order"), QStringLiteral("Customer ID")};
    const struct {
        const char* sql;
        bool byBatches;
    } cases[] = {
        {"SELECT w.* FROM [Print Aged Receivables Work] w LEFT JOIN [AR Customer] m ON 1 = 1 ORDER BY w.[Order]", true},
        {"SELECT [Customer ID], SUM([Balance]) FROM [Print Aged Receivables Work] GROUP BY [Customer ID] ORDER BY MIN([Order])", true},
        {"SELECT * FROM [print aged receivables work] order by [Customer ID], [Order]", true},
        {"SELECT * FROM [Print Aged Receivables Work] ORDER BY w.[Order] ASC", true},
        // The wrong way round, another order first, none at all.
        {"SELECT * FROM [Print Aged Receivables Work] w ORDER BY w.[Order] DESC", false},
        {"SELECT * FROM [Print Aged Receivables Work] ORDER BY MIN([Order]) DESC", false},
        {"SELECT * FROM [Print Aged Receivables Work] ORDER BY [Balance], [Order]", false},
        {"SELECT * FROM [Print Aged Receivables Work]", false},
        // The statement's own order is its last; a subquery's comes before it.
        {"SELECT * FROM [Print Aged Receivables Work] WHERE [Order] IN (SELECT [Order] FROM [X] ORDER BY [Order]) ORDER BY [Balance]",
         false},
        // A total over the whole table would be one batch's.
        {"SELECT w.*, (SELECT SUM([Balance]) FROM [Print Aged Receivables Work]) FROM [Print Aged Receivables Work] w ORDER BY w.[Order]",
         false},
        {"SELECT * FROM [AR Sales] ORDER BY [Order]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batches.readsInBatches(QString::fromLatin1(c.sql)), c.byBatches) << c.sql;
}

} // namespace
