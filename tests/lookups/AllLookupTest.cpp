// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The generic lookup: its find box follows the current row and what is typed there finds a row.
#include "lookups/AllLookup.h"
#include "LookupFixture.h"

#include <QTableView>

class AllLookupTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        addAccount(QStringLiteral("1000"), QStringLiteral("Checking"), QStringLiteral("Cash"));
        addAccount(QStringLiteral("1100"), QStringLiteral("Receivables"), QStringLiteral("Accounts Receivable"));
        addAccount(QStringLiteral("2000"), QStringLiteral("Payables"), QStringLiteral("Accounts Payable"));
    }
};

TEST_P(AllLookupTest, TypingReplacesTheShownValueAndFindsTheRow)
{
    AllLookup l;
    ASSERT_TRUE(l.GetWhichTable(0,
                                QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart Of Accounts] "
                                               "ORDER BY [GL COA Account No]"),
                                QStringLiteral("Accounts"), QStringLiteral("Account No//Name")));
    l.show();
    auto* find = UiDriver::child<QLineEdit>(&l, QStringLiteral("Text1"));
    auto* grid = UiDriver::child<QTableView>(&l, QStringLiteral("grdAllLookup"));
    EXPECT_EQ(find->text(), QStringLiteral("1000"));

    UiDriver::typeInto(find, QStringLiteral("2"));
    EXPECT_EQ(find->text(), QStringLiteral("2"));
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // A row clicked in the grid is shown and selected again: the next letters replace it too.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(find->text(), QStringLiteral("1100"));
    EXPECT_EQ(find->selectedText(), QStringLiteral("1100"));
    UiDriver::typeInto(find, QStringLiteral("10"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TORVIK_ON_EVERY_BACKEND(AllLookupTest);
