// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InventoryDocumentsFixture.h"

#include "inventory/engine/PostingChecks.h"

namespace {

// Runs InventoryDocuments::CheckBeforePosting on stored productions and adjustments and compares
// its verdict and its notices with a table of cases. Each case opens or closes March, stores an
// item and a document with the given lines, then hands the document's number to the check together
// with a date as text. The cases share one database, so each sets the March flag anew and takes
// its own item and document numbers. At the end both document tables are counted to show that
// nothing was posted.
class PostingCheckTest : public InventoryDocumentsTest {};

using InventoryDocuments::kUnableToPost;

// A notice the check must give: its text is compared only from the start, its title in full.
struct Said {
    const char* textStart;
    QString title;
};

// Verdict and notices are expected separately, as a posting that is offered can still carry a
// notice: 03/15/2025 passes with a warning.
struct CheckCase {
    const char* name;
    bool production; // else an adjustment
    bool quantityRequired;
    QList<double> lineQuantities;
    const char* date; // as typed in the window
    bool marchClosed;
    bool ok;
    QList<Said> said;
};

// What a stored document must pass before its posting is offered, and what the window is given to say, in
// order.
TEST_P(PostingCheckTest, OffersThePostingOnlyForAQuantityInAnOpenPeriod)
{
    const QString warning = QStringLiteral("Warning"), error = QStringLiteral("Error");
    const CheckCase cases[] = {
        {"a production with a quantity in an open period", true, true, {0, 3}, "03/15/2024", false, true, {}},
        {"a production without lines", true, true, {}, "03/15/2024", false, false, {{"No Item to post!", kUnableToPost}}},
        {"a production whose lines have no quantity",
         true,
         true,
         {0, 0},
         "03/15/2024",
         false,
         false,
         {{"No Item to post!", kUnableToPost}}},
        {"no quantity is refused before the period is looked at",
         true,
         true,
         {0},
         "03/15/2024",
         true,
         false,
         {{"No Item to post!", kUnableToPost}}},
        {"an adjustment needs no quantity", false, false, {}, "03/15/2024", false, true, {}},
        {"a closed period", false, false, {2}, "03/15/2024", true, false, {{"Unable to post to a closed period!", kUnableToPost}}},
        {"a production in a closed period",
         true,
         true,
         {2},
         "03/20/2024",
         true,
         false,
         {{"Unable to post to a closed period!", kUnableToPost}}},
        {"a date without a period is told once, by the period lookup",
         false,
         false,
         {2},
         "02/30/2024",
         false,
         false,
         {{"The date [02/30/2024] is not a valid date.", error}}},
        {"a date past the fiscal end is offered with its warning",
         false,
         false,
         {2},
         "03/15/2025",
         false,
         true,
         {{"The input date [03/15/2025] value is exceed the FISCAL END DATE", warning}}},
    };
    int n = 0;
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for the open cases too, since a March closed by an earlier case would otherwise
        // still be closed here.
        setCompany(CompanySettings::Col::PeriodClosed(3), c.marchClosed ? 1 : 0);
        const QString item = QStringLiteral("ITEM%1").arg(++n);
        addItem(item, 10, usd(2.00), c.production ? QStringLiteral("Assembly") : QStringLiteral("Stock"));
        int doc = 0;
        if (c.production) {
            doc = addProduction(QDate(2024, 3, 15), QStringLiteral("P%1").arg(n));
            for (double qty : c.lineQuantities)
                addProductionLine(doc, item, qty, usd(4.00), usd(4.00 * qty));
        } else {
            doc = addAdjustment(QStringLiteral("Increase"), true, QDate(2024, 3, 15), QStringLiteral("A%1").arg(n));
            for (double qty : c.lineQuantities)
                addAdjustmentLine(doc, item, qty, usd(4.00));
        }
        const InventoryDocuments::Tables& tables = c.production ? InventoryDocuments::Production() : InventoryDocuments::Adjustment();
        // The date is judged from this text, not from the stored document: each one is stored
        // under 15 March 2024, yet 02/30/2024 is refused.
        const InventoryDocuments::PostingCheck check = InventoryDocuments::CheckBeforePosting(db(), tables, doc, c.quantityRequired,
                                                                                              QString::fromLatin1(c.date));
        EXPECT_EQ(bool(check), c.ok);
        // Stops the test on a wrong count, because the loop below indexes the check's notices by
        // the expected ones.
        ASSERT_EQ(check.notices.size(), c.said.size());
        for (qsizetype i = 0; i < c.said.size(); ++i) {
            EXPECT_TRUE(check.notices[i].text.startsWith(QString::fromLatin1(c.said[i].textStart))) << check.notices[i].text.toStdString();
            EXPECT_EQ(check.notices[i].title, c.said[i].title);
        }
    }
    // Checking writes nothing: no document was posted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment] WHERE [INV ADJ Posted YN] <> 0")), 0);
    // Productions are counted as well, since the cases store documents in both tables.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Production] WHERE [INV PRO Posted YN] <> 0")), 0);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(PostingCheckTest);
