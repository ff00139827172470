// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Transactions buttons of the customer and project windows open their drill-downs on the documents
// of the customer, or with lines charged to the project, that the window shows.
#include "customers/CustomersFixture.h"
#include "customers/frm_AR_Cust_Drill.h"
#include "customers/frm_AR_Cust_Projects.h"
#include "customers/frm_AR_Customer.h"
#include "platform/ui/Forms.h"
#include "support/UiDriver.h"

#include <QApplication>

namespace {

class DrillDownsTest : public CustomersTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        UiDriver::processDeferredDeletes();
        CustomersTest::TearDown();
    }
    void chargeTo(qlonglong doc, const QString& project)
    {
        db().exec("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Total], [AR SALED Project]) VALUES (?, 0, ?)",
                  {doc, project});
    }
    // The document numbers a drill-down lists, in its order.
    static QStringList listed(CustomerDrill* w)
    {
        QStringList out;
        Recordset* rs = w->adoPrimaryRS();
        if (!rs)
            return out;
        const int number = rs->fieldIndex(QStringLiteral("AR SALE Ext Document #"));
        for (int r = 0; r < rs->recordCount(); ++r)
            out << rs->valueAt(r, number).toString();
        out.sort();
        return out;
    }
    // Each case: the window moved (by a button, or not), the key it then shows, and the documents its
    // Transactions button lists.
    struct Case {
        const char* move;
        const char* shown;
        QStringList docs;
    };
    template <class Drill> void expectTransactions(QWidget* window, const char* button, const QList<Case>& cases, bool modal)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.shown);
            if (c.move)
                click(window, c.move);
            ASSERT_EQ(box(window, 0)->text(), QString::fromLatin1(c.shown));
            click(window, button);
            auto* drill = Forms::find<Drill>();
            ASSERT_NE(drill, nullptr);
            EXPECT_TRUE(drill->isVisible());
            EXPECT_EQ(drill->isModal(), modal);
            EXPECT_EQ(drill->windowTitle(), "Transactions");
            EXPECT_EQ(listed(drill), c.docs);
            drill->close();
            UiDriver::processDeferredDeletes();
        }
    }
};

TEST_P(DrillDownsTest, CustomerTransactionsListEveryDocumentOfTheShownCustomer)
{
    addCustomer("ACME");
    addCustomer("BETA");
    addSale("ACME", "Invoice", QDate(2026, 1, 5), 100, true, "A-INV");
    addSale("acme", "Credit Memo", QDate(2026, 1, 6), 10, false, "A-CM");
    addSale("ACME", "Beginning Balance", QDate(2026, 1, 1), 50, true, "A-BEG");
    addSale("BETA", "Invoice", QDate(2026, 1, 5), 70, true, "B-INV");
    // Modal: the customer window cannot move while its transactions are shown.
    expectTransactions<frm_AR_Cust_Drill>(open<frm_AR_Customer>(), "TranBut",
                                          {{nullptr, "ACME", {"A-BEG", "A-CM", "A-INV"}}, {"cmdNext", "BETA", {"B-INV"}}}, true);
}

TEST_P(DrillDownsTest, ProjectTransactionsListTheDocumentsWithLinesOfTheShownProject)
{
    addCustomer("ACME");
    for (const char* id : {"A1", "B1"})
        db().exec("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name]) VALUES (?, ?)",
                  {QString::fromLatin1(id), QString::fromLatin1(id) + " job"});
    const qlonglong inv = addSale("ACME", "Invoice", QDate(2026, 1, 5), 100, true, "INV-A");
    chargeTo(inv, "A1");
    chargeTo(inv, "a1");
    chargeTo(addSale("ACME", "Sales Memo", QDate(2026, 1, 6), 10, false, "SM-A"), "A1");
    chargeTo(addSale("ACME", "Invoice", QDate(2026, 1, 7), 70, true, "INV-B"), "B1");
    addSale("ACME", "Invoice", QDate(2026, 1, 8), 80, true, "INV-NONE");
    expectTransactions<frm_AR_Cust_Proj_Drill>(open<frm_AR_Cust_Projects>(), "TransButton",
                                               {{nullptr, "A1", {"INV-A", "SM-A"}}, {"cmdNext", "B1", {"INV-B"}}}, false);
}

TORVIK_ON_EVERY_BACKEND(DrillDownsTest);

} // namespace
