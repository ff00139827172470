// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The caller codes of the account pick lists: each code writes exactly the controls of its opener.
#include "LookupFixture.h"
#include "lookups/BankAccountCodes.h"
#include "lookups/CoaCodes.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "support/PickListDriver.h"

#include <QApplication>
#include <QTimer>

namespace {

// Checks the tables that turn a chosen account into writes on the window that asked for it. The
// table tests skip the list: accountRow builds a pick by hand, apply receives it with a code and a
// StandInOpener, and written() tells which controls changed. The lookup tests take the whole path
// instead, with a PickListDriver callback working the list while the lookup call is still waiting
// on it. The two suites share CodeCase, in which an empty expected map means that apply must
// return false and leave the opener untouched.
struct CodeCase {
    int code;
    QString form;
    QMap<QString, QString> expected; // what the opener shows afterwards; nothing else changes
};

using Writes = QMap<QString, QString>;

// Builds a pick without opening a list. The first group holds the three cells of the row; the
// second and third run in parallel, so the field names there must stay in the order of their
// values.
PickRow accountRow(const QString& no, const QString& name, const QString& type = {})
{
    return PickRow({no, name, type}, {QStringLiteral("GL COA Account No"), QStringLiteral("GL COA Account Name")}, {no, name});
}

} // namespace

class BankAccountCodesTest : public LookupTest {};

TEST_P(BankAccountCodesTest, EachCodeWritesItsOpenersControls)
{
    const QString one = QStringLiteral("1010");
    const QString name = QStringLiteral("Operating");
    // Codes 43 and 44 are left out on purpose of this table: they check the account against the
    // database first and have a test of their own below.
    QList<CodeCase> cases{
        {1, "frm_AR_Customer", Writes{{"txtFields(18)", one}}},
        {2, "frm_AR_Order_Entry", Writes{{"txtFields(35)", one}}},
        {3, "frm_AR_Sales_Entry", Writes{{"txtFields(35)", one}}},
        {6, "frm_AR_Sales_Memo_Entry", Writes{{"txtFields(35)", one}}},
        {8, "frm_AP_Receiving_Entry", Writes{{"txtFields(35)", one}}},
        {9, "frm_AP_Voucher_Entry", Writes{{"txtFields(35)", one}}},
        {11, "frm_AP_RMA_Entry", Writes{{"txtFields(35)", one}}},
        {39, "frm_SYS_Setup_Purchases", Writes{{"txtFields(0)", one}}},
        {34, "frm_SYS_Setup_Sales", Writes{{"txtFields(10)", one}}},
        {35, "frm_SYS_Setup_Sales", Writes{{"txtFields(10)", one}}},
        {37, "frm_SYS_Setup_Sales", Writes{{"txtFields(11)", one}}},
        {40, "frm_SYS_Setup_Sales", Writes{{"txtFields(12)", one}}},
        {100, "frm_SYS_Setup_Sales", Writes{{"txtFields(100)", one}}},
        {36, "frm_Pay_Voids", Writes{{"txtFields(0)", one}, {"lblAccts", name}}},
        {41, "frm_Bank_Reconciliation", Writes{{"txtFields(1)", one}, {"lblLabels(27)", name}}},
        {42, "frm_Pay_Employees", Writes{{"txtFields", one}, {"lblNameBank", name}}},
        {45, "frm_AP_Cash_Payments", Writes{{"txtFields(1)", one}}},
        {46, "frm_AP_Pay_Many_Vendors", Writes{{"txtFields(1)", one}}},
        {47, "frm_AR_Cash_Receipts", Writes{{"txtFields(1)", one}}},
    };
    // Two runs of eight codes map straight onto txtFields(1) to txtFields(8). With i = 3, code 19
    // writes txtFields(3) of the purchases setup and code 29 writes txtFields(3) of the sales
    // setup. Code 25 falls between the runs and belongs to neither, so it is listed among the
    // unused codes.
    for (int i = 1; i <= 8; ++i) {
        cases << CodeCase{16 + i, "frm_SYS_Setup_Purchases", Writes{{QStringLiteral("txtFields(%1)").arg(i), one}}};
        cases << CodeCase{25 + i, "frm_SYS_Setup_Sales", Writes{{QStringLiteral("txtFields(%1)").arg(i), one}}};
    }
    // Codes no opener passes, and a code given by a form it does not belong to.
    for (int code : {0, 4, 5, 7, 10, 12, 13, 14, 15, 16, 25, 38, 48, 99, 200})
        cases << CodeCase{code, "frm_SYS_Setup_Sales", {}};
    // Code 26 is the first of the sales run (25 + 1), so the purchases setup must get nothing from
    // it although it has a txtFields(1) of its own.
    cases << CodeCase{26, "frm_SYS_Setup_Purchases", {}};

    for (const CodeCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 from %2").arg(c.code).arg(c.form).toStdString());
        // A new opener for each case, so that a write made by one code cannot show up in the
        // result of the next.
        StandInOpener opener(c.form);
        const bool wrote = BankAccountCodes::table().apply(c.code, accountRow(one, name), &opener);
        EXPECT_EQ(wrote, !c.expected.isEmpty());
        // Compares the whole map: a control written by mistake fails the test just as a missing
        // one does.
        EXPECT_EQ(opener.written(), c.expected);
    }
}

TEST_P(BankAccountCodesTest, ListsFollowTheCode)
{
    // The code also decides where the list reads from: bank accounts for 41 and 43, the chart of
    // accounts for 26, and for 42 a query that mentions the report title.
    EXPECT_EQ(BankAccountCodes::listFor(41).tbl, QStringLiteral("BANK Accounts"));
    EXPECT_EQ(BankAccountCodes::listFor(43).fld1, QStringLiteral("BANK ACCT ID"));
    EXPECT_EQ(BankAccountCodes::listFor(26).fld1, QStringLiteral("GL COA Account No"));
    EXPECT_TRUE(BankAccountCodes::listFor(42).str.contains(QStringLiteral("Report Title")));
}

// The opening-balance payments take only an account the payment windows take too: a cash account of
// the chart with a bank card.
// A vendor's opening payment is drawn on a cash account with a bank card; a customer's is a receipt, kept
// where any receipt may be (a bank's account, a deposit slip's, undeposited funds).
TEST_P(BankAccountCodesTest, OpeningBalanceBankTakesWhatAPaymentOrAReceiptMayUse)
{
    addAccount(QStringLiteral("1010"), QStringLiteral("Operating"), QStringLiteral("Cash"));
    addAccount(QStringLiteral("1020"), QStringLiteral("Cash"), QStringLiteral("Cash"));
    addAccount(QStringLiteral("1030"), QStringLiteral("Petty"), QStringLiteral("Cash"));
    addAccount(QStringLiteral("1090"), QStringLiteral("Cash"), QStringLiteral("Other Assets"));
    addAccount(QStringLiteral("1200"), QStringLiteral("Undeposited Funds"), QStringLiteral("Other Current Assets"));
    // The bank cards overlap the chart only in part: 1030 and 1200 are in the chart without a
    // card, and 1999 has a card without being in the chart. Each gap is needed by one of the cases
    // below.
    db().exec("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES ('1010', 'Operating'), "
              "('1020', 'Cash'), ('1090', 'Cash'), ('1999', 'Savings')");
    struct Case {
        QString id;
        QString name;
        QString customerRefusal, vendorRefusal; // empty: taken
    };
    const QString notCash = QStringLiteral("Not a valid Cash Account!");
    const QString notBank = QStringLiteral("Not a valid Bank Account!");
    // Where an account fails both tests, the vendor side reports the cash one: 1200 is neither of
    // type Cash nor has a card, and the message is notCash. On the customer side a card alone is
    // not enough, since 1999 has one and is still refused for want of a chart account.
    const QList<Case> cases{
        {QStringLiteral("1010"), QStringLiteral("Operating"), {}, {}},
        {QStringLiteral("1020"), QStringLiteral("Cash"), {}, {}},              // a cash account named "Cash" is one
        {QStringLiteral("1090"), QStringLiteral("Cash"), {}, notCash},         // a bank's account, but no cash account
        {QStringLiteral("1999"), QStringLiteral("Savings"), notBank, notCash}, // no ledger account at all
        {QStringLiteral("1030"), QStringLiteral("Petty"), notBank, notBank},   // no bank card
        {QStringLiteral("1200"), QStringLiteral("Undeposited Funds"), {}, notCash},
    };
    // Code 43 is the customer's payment and 44 the vendor's. Every account goes through both,
    // because the same account may be taken by one and refused by the other, as 1090 is.
    for (int code : {43, 44}) {
        const QString form = code == 43 ? QStringLiteral("frm_Customer_Beginning_Balances_Payment")
                                        : QStringLiteral("frm_Vendor_Beginning_Balances_Payment");
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 code %2").arg(c.id).arg(code).toStdString());
            const QString refusal = code == 43 ? c.customerRefusal : c.vendorRefusal;
            // The script has to be filled before apply runs, as the message comes up during that
            // call. For an account that is taken it stays empty, so no message is expected.
            MessageScript script;
            if (!refusal.isEmpty())
                script.expect(refusal, QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
            StandInOpener opener(form);
            const bool taken = refusal.isEmpty();
            EXPECT_EQ(BankAccountCodes::table().apply(code, accountRow(c.id, c.name), &opener), taken);
            // A refusal still touches the grid: the cell is written with an empty text while apply
            // returns false. For 1030 the map is therefore one entry with an empty value, not an
            // empty map. The false result alone does not mean that the opener was left as it was.
            EXPECT_EQ(opener.written(), (Writes{{"grdDataGrid[1,1]", taken ? c.id : QString()}}));
        }
    }
}

// The whole caller sequence: the list of the code, a modal show, and the value left as a pending change
// of the opener's row until the opener saves it.
TEST_P(BankAccountCodesTest, LookupWritesTheChosenAccountAsAPendingChange)
{
    addAccount(QStringLiteral("1200"), QStringLiteral("Receivables"), QStringLiteral("Accounts Receivable"));
    addAccount(QStringLiteral("1300"), QStringLiteral("Other"), QStringLiteral("Other Assets"));
    // The binder needs a company row to edit. One is added only when the table is empty, so the
    // query without a WHERE at the end of the test does not meet a second row added here.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]")).toLongLong() == 0)
        db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('TORVIK')"));

    StandInOpener opener(QStringLiteral("frm_SYS_Setup_Sales"));
    Recordset company(db());
    company.open(QStringLiteral("SYS Company"));
    FieldBinder binder;
    binder.setRecordset(&company);
    // Code 26 writes txtFields(1) of this form, so binding that control to the receivables field
    // lets the hand-back reach the recordset the way it does when a user edits the control.
    binder.bind(UiDriver::child<QLineEdit>(&opener, QStringLiteral("txtFields(1)")), QStringLiteral("SYS COM Sales AR Acct"));

    // Must be set up before lookup is called: lookup does not return until the list is closed, so
    // only this callback can work the list in the meantime.
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Account Description"));
        EXPECT_EQ(list.searchField(), QStringLiteral("GL COA Account No"));
        // Typing 12 settles on 1200, as the other account, 1300, does not begin with it.
        LookupTest::find(list, QStringLiteral("12"));
        UiDriver::click(&list, QStringLiteral("CmdSelect"));
    });
    EXPECT_TRUE(frm_LookupBankAccount::lookup(&opener, 26));
    // Lets objects waiting for deferred deletion go before the results are read.
    UiDriver::processDeferredDeletes();

    EXPECT_EQ(UiDriver::textOf(&opener, QStringLiteral("txtFields(1)")), QStringLiteral("1200"));
    // The edit is open and the recordset already holds 1200, yet the query below goes to the
    // database and still finds null. A hand-back that saved the row itself would fail there.
    EXPECT_EQ(company.editMode(), Recordset::EditMode::InProgress);
    EXPECT_EQ(company.text(QStringLiteral("SYS COM Sales AR Acct")), QStringLiteral("1200"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [SYS COM Sales AR Acct] FROM [SYS Company]")).isNull());
}

TEST_P(BankAccountCodesTest, LookupClosedWithoutChoosingWritesNothing)
{
    addBank(QStringLiteral("1010"), QStringLiteral("Operating"));
    StandInOpener opener(QStringLiteral("frm_Bank_Reconciliation"));
    PickListDriver::whenOpens([](PickList& list) {
        // One row is on offer, so the empty result below comes from closing the list and not from
        // having nothing to choose.
        EXPECT_EQ(LookupTest::gridOf(list)->model()->rowCount(), 1);
        UiDriver::click(&list, QStringLiteral("CmdClose"));
    });
    EXPECT_FALSE(frm_LookupBankAccount::lookup(&opener, 41));
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(opener.written().isEmpty());
}

// Tests written with TEST_P run only once their suite is instantiated, so a new suite needs a line
// like this of its own.
TORVIK_ON_EVERY_BACKEND(BankAccountCodesTest);

class CoaCodesTest : public LookupTest {};

TEST_P(CoaCodesTest, EachCodeWritesItsOpenersControls)
{
    const QString no = QStringLiteral("1200");
    const QString name = QStringLiteral("Inventory");
    // The form counts as much as the code. Code 17 writes txtFields(4) for the bank transaction,
    // txtFields(12) for the reconciliation and nothing for the journal entry. Likewise code 3 does
    // nothing for the order entry, although code 2 fills column 9 of that same form. In the grid
    // names the first number is the current line and the second the column.
    QList<CodeCase> cases{
        {1, "frm_AR_Quote_Entry", Writes{{"grdDataGrid[1,9]", no}}},
        {2, "frm_AR_Order_Entry", Writes{{"grdDataGrid[1,9]", no}}},
        {3, "frm_AR_Sales_Entry", Writes{{"grdDataGrid[1,9]", no}}},
        {4, "frm_AP_Receiving_Entry", Writes{{"grdDataGrid[1,9]", no}}},
        {6, "frm_SYS_Setup_Items", Writes{{"txtFields(8)", no}, {"lblLabels(27)", name}}},
        {7, "frm_SYS_Setup_Items", Writes{{"txtFields(9)", no}, {"lblLabels(28)", name}}},
        {8, "frm_SYS_Setup_Items", Writes{{"txtFields(10)", no}, {"lblLabels(29)", name}}},
        {9, "frm_AR_Sales_Memo_Entry", Writes{{"grdDataGrid[1,0]", no}}},
        {10, "frm_AR_Credit_Entry", Writes{{"grdDataGrid[1,0]", no}}},
        {11, "frm_AP_Credit_Entry", Writes{{"grdDataGrid[1,0]", no}}},
        {12, "frm_AP_Voucher_Entry", Writes{{"grdDataGrid[1,0]", no}}},
        {13, "frm_LIST_Credit_Cards", Writes{{"txtFields(0)", no}}},
        {14, "frm_Payroll_Setup", Writes{{"txtFieldsLookup", no}}},
        {15, "frm_Pyrl_Check_Detail", Writes{{"grdDataGrid[1,8]", no}}},
        {16, "frm_Bank_Reconciliation", Writes{{"txtFields(2)", no}}},
        {17, "frm_Bank_Transaction", Writes{{"txtFields(4)", no}}},
        {17, "frm_Bank_Reconciliation", Writes{{"txtFields(12)", no}}},
        {18, "frm_GL_Entry", Writes{{"grdDataGrid[1,0]", no}}},
        {19, "frm_Bank_Transaction", Writes{{"txtFields(12)", no}}},
        {20, "frm_PayrollItems", Writes{{"txtPyrllItems(20)", no}}},
        {21, "frm_PayrollItems", Writes{{"txtPyrllItems(21)", no}}},
        {22, "frm_PayrollItems", Writes{{"txtPyrllItems(22)", no}}},
        {23, "frm_AP_Purchase_Entry", Writes{{"grdDataGrid[1,6]", no}}},
        {24, "frm_AP_RMA_Entry", Writes{{"grdDataGrid[1,9]", no}}},
        {25, "frm_INV_Adjust", Writes{{"grdDataGrid[1,2]", no}}},
        // Codes no opener passes, and codes given by a form they do not belong to.
        {5, "frm_SYS_Setup_Items", {}},
        {0, "frm_GL_Entry", {}},
        {26, "frm_GL_Entry", {}},
        {17, "frm_GL_Entry", {}},
        {3, "frm_AR_Order_Entry", {}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 from %2").arg(c.code).arg(c.form).toStdString());
        StandInOpener opener(c.form);
        EXPECT_EQ(CoaCodes::table().apply(c.code, accountRow(no, name, name), &opener), !c.expected.isEmpty());
        EXPECT_EQ(opener.written(), c.expected);
    }
}

// The journal entry's list reads every column of the chart; the grid still shows the three.
TEST_P(CoaCodesTest, JournalEntryListShowsTheSameThreeColumns)
{
    addAccount(QStringLiteral("1200"), QStringLiteral("Inventory"), QStringLiteral("Inventory"));
    frm_LookupCOA coa;
    coa.openStandard(18);
    open(coa);
    // Stops the test here if no list was opened, because the next line reads through the pointer.
    ASSERT_NE(coa.list(), nullptr);
    // More than three fields in the recordset against exactly three columns in the model: the
    // extra ones are read but must not appear in the grid.
    EXPECT_GT(coa.list()->fieldCount(), 3);
    QAbstractItemModel* m = gridOf(coa)->model();
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Inventory"));
}

TEST_P(CoaCodesTest, LookupWritesTheCurrentLineOfTheOpenersGrid)
{
    addAccount(QStringLiteral("1200"), QStringLiteral("Inventory"), QStringLiteral("Inventory"));
    addAccount(QStringLiteral("4000"), QStringLiteral("Sales"), QStringLiteral("Sales"));
    StandInOpener opener(QStringLiteral("frm_AR_Sales_Entry"));
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("GL Accounts"));
        // A double click chooses the row and closes the list in one step, without CmdSelect. The
        // row is looked up by its account number, so the test does not depend on the sort order.
        LookupTest::doubleClickRow(list, LookupTest::rowOf(list, QStringLiteral("4000")));
    });
    EXPECT_TRUE(frm_LookupCOA::lookup(&opener, 3));
    UiDriver::processDeferredDeletes();
    // The extra parentheses are needed: the preprocessor does not group by braces and would split
    // the macro's argument at the commas inside them.
    EXPECT_EQ(opener.written(), (Writes{{"grdDataGrid[1,9]", "4000"}}));
}

TORVIK_ON_EVERY_BACKEND(CoaCodesTest);
