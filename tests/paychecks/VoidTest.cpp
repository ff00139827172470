// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"
#include "support/PickListDriver.h"

#include "banking/engine/BankItems.h"
#include "payroll/engine/PayrollVoid.h"
#include "payroll/frm_Pay_Employees.h"
#include "payroll/frm_Pay_Voids.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/ui/RecordsetModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace UiDriver;

// Drives the void window by the names of its controls, on top of the pay run data of
// PaychecksTest. The tests first print checks, then void them through the window or by calling
// PayrollVoid directly.
class PayVoidsTest : public PaychecksTest {
protected:
    frm_Pay_Voids* openVoids()
    {
        frm_Pay_Voids* form = Forms::show<frm_Pay_Voids>();
        form->resize(1280, 800);
        return form;
    }
    // The boxes are numbered: 0 is the bank account, 1 the employee, 2 the check number, 3 the
    // date and 4 the amount. The index must be that of an existing box, as the result of the
    // search is used directly.
    QString box(QWidget* form, int i) { return form->findChild<QLineEdit*>(QStringLiteral("txtFields(%1)").arg(i))->text(); }
    // The handler for the list has to be set before the click that opens it. It holds its own copy
    // of the text to look for.
    void pick(QWidget* form, const char* button, const QString& startsWith)
    {
        PickListDriver::whenOpens([startsWith](PickList& list) { PickListDriver::findAndSelect(list, startsWith); });
        click(form, QString::fromLatin1(button));
    }
    // Void of a check through the window, answering the question with Yes.
    void voidThroughWindow(QWidget* form, const QStringList& refusals, const char* outcome)
    {
        MessageScript s;
        s.expect(QStringLiteral("Are you sure you want to void this payment?"), QStringLiteral("Confirmation"), Messages::Icon::Question,
                 Messages::Buttons::YesNo, Messages::Answer::Yes);
        // Refusals come between the question and the outcome. For a void that succeeds the list is
        // empty and the outcome follows at once.
        for (const QString& r : refusals)
            s.expect(r, QStringLiteral("Error"));
        s.expect(QString::fromLatin1(outcome), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        click(form, QStringLiteral("cmdVoid"));
    }
};

// A void the database fails: a full disk is told in its own words, any other failure by the window's
// "Transaction NOT Posted." alone, never with the database's text; nothing is written, and the void
// goes through once the database takes it.
TEST_P(PayVoidsTest, AVoidTheDatabaseFailsIsToldInTheProgramsWordsAndWritesNothing)
{
    printConfirmed();
    frm_Pay_Voids* form = openVoids();
    // The bank comes first here and in the other tests, since the check lookup refuses to open
    // without one.
    pick(form, "cmdBankAcct", QStringLiteral("1010"));
    pick(form, "cmdCheckNo", QStringLiteral("1001"));
    // For each kind of failure, the extra message that is told before the general one. A failure
    // other than a full disk has none.
    const std::pair<bool, QStringList> cases[] = {
        {true,
         {QStringLiteral("The disk that holds the company is full. Nothing was posted; what you typed is still here. "
                         "Free some space on the disk and try again.")}},
        {false, {}},
    };
    for (const auto& [diskFull, told] : cases) {
        SCOPED_TRACE(diskFull ? "disk full" : "refused");
        // Makes the update of the payment fail, which a void needs to mark the check as void.
        failUpdatesOf(QStringLiteral("AP Payment Header"), diskFull);
        const QStringList before = world();
        {
            MessageScript s;
            // Spelled out here because voidThroughWindow expects its refusals under the title
            // Error, while the message about the full disk is a warning without a title.
            s.expect(QStringLiteral("Are you sure you want to void this payment?"), QStringLiteral("Confirmation"),
                     Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
            for (const QString& t : told)
                s.expect(t, {}, Messages::Icon::Warning, Messages::Buttons::Ok);
            s.expect(QStringLiteral("Transaction NOT Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
            click(form, QStringLiteral("cmdVoid"));
        }
        EXPECT_EQ(world(), before);
        // The window keeps the check after a failure, so the user can try again without picking it
        // anew.
        EXPECT_EQ(box(form, 2), QStringLiteral("1001"));
        // Must come before the next round and before the void at the end, which would otherwise
        // fail too.
        dropFailingUpdates();
    }
    // Uses the same window and the check still shown in it.
    voidThroughWindow(form, {}, "Transaction Posted.");
    // One row in all: the two failed attempts marked nothing, and the last one marked its own
    // check only.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [VOIDED] = 1")), 1);
}

// The bank reconciliation lists the printed checks as payments of their bank, and a voided one no more.
TEST_P(PayVoidsTest, PrintedChecksAreItemsOfTheBankReconciliationUntilVoided)
{
    printConfirmed();
    // Gathers afresh at each call, so it can be used before and after the void. Payroll checks
    // count as vendor payments here because the run writes them to the same payment table.
    auto payments = [this] {
        QStringList out;
        for (const BankItems::Item& i : BankItems::Gather(db(), QStringLiteral("1010")))
            if (i.source == BankItems::Source::VendorPayment)
                out << QStringLiteral("%1 %2 %3 %4").arg(i.docNo, i.type, i.amount.toNumberString(), i.cleared ? "cleared" : "open");
        return out;
    };
    // The amounts are the net pay that leaves the bank, and nothing is cleared yet.
    EXPECT_EQ(payments(), (QStringList{"1000 Payment 791.85 open", "1001 Payment 430.87 open"}));
    // Being listed is one half; the type name the items carry must also be one that the
    // reconciliation counts.
    EXPECT_TRUE(BankItems::counts(QStringLiteral("Payment")));

    frm_Pay_Voids* form = openVoids();
    pick(form, "cmdBankAcct", QStringLiteral("1010"));
    pick(form, "cmdCheckNo", QStringLiteral("1001"));
    voidThroughWindow(form, {}, "Transaction Posted.");
    // The other check of the same run stays, so the void works on one payment and not on the run.
    EXPECT_EQ(payments(), (QStringList{"1000 Payment 791.85 open"}));
}

TEST_P(PayVoidsTest, AVoidReversesTheCheckAndASecondVoidIsRefused)
{
    printConfirmed();
    // Taken after the run, so the void is measured alone: the bank goes from -1222.72 to -791.85.
    const Money bankBefore = balance(QStringLiteral("1010"));
    frm_Pay_Voids* form = openVoids();
    {
        // Without a bank the lookup gives a warning and opens no list, which is why no list
        // handler is set for this click.
        MessageScript s;
        s.expect(QStringLiteral("Select a bank account first"), {}, Messages::Icon::Warning, Messages::Buttons::Ok);
        click(form, QStringLiteral("cmdCheckNo"));
    }
    pick(form, "cmdBankAcct", QStringLiteral("1010"));
    EXPECT_EQ(box(form, 0), "1010");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblAccts"))->text(), "First Bank");
    // The check's pick fills its date and amount, and the employee the check was paid to.
    pick(form, "cmdCheckNo", QStringLiteral("1001"));
    EXPECT_EQ(QStringList({box(form, 1), box(form, 2), box(form, 3), box(form, 4)}), (QStringList{"E2", "1001", "05/15/2026", "$430.87"}));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEmp"))->text(), "Bo Berg");

    voidThroughWindow(form, {}, "Transaction Posted.");
    // Mark and status have to change together on the voided payment, and the checks on 1000 prove
    // that its neighbour keeps both.
    EXPECT_EQ(count(QStringLiteral("SELECT [AP PAY Void] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1001'")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AP PAY Status] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1001'")).toString(),
              QStringLiteral("Void"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AP PAY Status] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1000'")).toString(),
              QStringLiteral("Posted"));
    EXPECT_EQ(count(QStringLiteral("SELECT [AP PAY Void] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1000'")), 0);
    const QSqlRecord header = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Number], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], "
                       "[GL TRANS Amount], [GL TRANS Description], [GL TRANS Source] FROM [GL Transaction] "
                       "WHERE [GL TRANS Document #] = 'Payroll Void 1001'"));
    // The void's entry is found by its document number, made of a fixed text and the check number.
    // Without it there are no fields to compare.
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.value(1).toString(), "Void Check");
    EXPECT_EQ(DbValue::toDate(header.value(2)), QDate(2026, 5, 15));
    EXPECT_EQ(header.value(3).toString(), "1001");
    // The header of a void carries the net pay of the check, whereas the header of a run carries
    // the total of its debits.
    EXPECT_EQ(Money::fromVariant(header.value(4)), $("430.87"));
    EXPECT_EQ(header.value(5).toString(), "Payroll Entry 1001");
    EXPECT_EQ(header.value(6).toString(), "Payroll");
    // The check's ten kept lines with debit and credit exchanged. The FICA payable is 19.13 of the
    // employee and 19.12 of the employer, 38.25 together. Accounts that E1 alone used, such as
    // 6000 and 2200, do not appear.
    EXPECT_EQ(entryLines(header.value(0).toInt()),
              (QStringList{"6100 0.00 19.12", "6110 0.00 4.00", "6120 0.00 13.50", "2100 38.25 0.00", "2110 50.00 0.00", "2120 4.00 0.00",
                           "2130 13.50 0.00", "1010 430.87 0.00", "6300 0.00 100.00", "6010 0.00 400.00"}));
    EXPECT_EQ(balance(QStringLiteral("1010")), bankBefore + $("430.87"));
    // Nothing but this check's 400.00 was booked to the account, so it returns to zero.
    EXPECT_EQ(balance(QStringLiteral("6010")), Money());
    // What remains is E1's share: 114.76 less 38.25 is 76.51, still a credit.
    EXPECT_EQ(balance(QStringLiteral("2100")), -$("76.51"));
    // Back to the totals before the run: 2500.00 less 500.00 gross, 250.00 less 50.00 FIT, 169.13
    // less 19.13 FICA, and the hours from 120 and 2.5 to 80 and 0.
    EXPECT_EQ(texts(QStringLiteral(
                  "SELECT [YTDGROSS], [YTDFIT], [YTDFICA], [YTDREGHOURS], [YTDOTHOURS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E2'")),
              QStringList{"20000000 2000000 1500000 80 0"});
    EXPECT_EQ(count(QStringLiteral("SELECT [VOIDED] FROM [Pyrl - Register] WHERE [ID] = ?"), {check2}), 1);
    // The sale whose commission the check paid is due again.
    EXPECT_EQ(count(QStringLiteral("SELECT [AR SALE Commission Paid] FROM [AR Sales] WHERE [AR SALE Ext Document #] = 'INV-1'")), 0);
    // The link between check and sale goes as well, so the commission can be paid by a later
    // check.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail Commissions]")), 0);
    EXPECT_EQ(box(form, 2), "1001") << "the window still shows the check";

    const QStringList after = world();
    // The window still shows the check, so a second click is a real case. The question is asked
    // again, then the void is refused with its reason and writes nothing.
    voidThroughWindow(form, {PayrollVoid::kAlreadyVoided}, "Transaction NOT Posted.");
    EXPECT_EQ(world(), after);
}

// A spoiled check (printed, then answered No) and a voided one paid nothing: the check lookup lists them
// as void, not at the amount stored with them, and hands "VOID" back as the amount.
TEST_P(PayVoidsTest, TheCheckLookupListsSpoiledAndVoidedChecksAsVoid)
{
    {
        // The first run is answered with No and spoils 1000 and 1001. The confirmed run after it
        // pays the same two employees with 1002 and 1003, so the lookup has both kinds to list.
        MessageScript s;
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral("Your Checks have been Voided"), {});
        ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(false)), PayrollCheckRun::Result::Voided);
    }
    printConfirmed();
    frm_Pay_Voids* form = openVoids();
    pick(form, "cmdBankAcct", QStringLiteral("1010"));
    QStringList listed;
    // This handler only reads the rows and selects nothing. The assertion leaves the handler
    // alone, not the test, so the comparison after the click catches a list that was not read.
    PickListDriver::whenOpens([&listed](PickList& list) {
        auto* grid = child<QTableView>(&list, QStringLiteral("grdDataGrid"));
        ASSERT_NE(grid, nullptr);
        // Saves a picture of the list when the variable names a file; the outcome of the test does
        // not depend on it.
        if (qEnvironmentVariableIsSet("TORVIK_CHECK_LOOKUP_PNG"))
            list.grab().save(qEnvironmentVariable("TORVIK_CHECK_LOOKUP_PNG"));
        // Column 0 holds the check number and column 2 the amount as shown to the user.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << QStringLiteral("%1 %2").arg(grid->model()->index(r, 0).data().toString(),
                                                  grid->model()->index(r, 2).data().toString());
    });
    click(form, QStringLiteral("cmdCheckNo"));
    EXPECT_EQ(listed, (QStringList{"1000 VOID", "1001 VOID", "1002 $791.85", "1003 $430.87"}));

    // A void check can still be picked and fills the employee and number as usual; only the amount
    // is replaced by the word.
    pick(form, "cmdCheckNo", QStringLiteral("1001"));
    EXPECT_EQ(QStringList({box(form, 1), box(form, 2), box(form, 4)}), (QStringList{"E2", "1001", "VOID"}));
    pick(form, "cmdCheckNo", QStringLiteral("1003"));
    EXPECT_EQ(box(form, 4), "$430.87");
}

// After a void the employee is paid through the last check that still stands, and the pay screen says so.
TEST_P(PayVoidsTest, AVoidTakesTheCheckOutOfPaidThrough)
{
    printConfirmed();
    // An older printed check of E2, for a period that ended on 2026-04-30, is what the employee
    // must fall back to. It is put into the register directly, so the stored date does not move
    // yet.
    db().exec(QStringLiteral(
                  "INSERT INTO [Pyrl - Register] ([EMP ID], [NAME], [STARTDATE], [DATE], [CHECKDATE], [CHECKNUMBER], [PRINTED], [VOIDED], "
                  "[GROSS], [NETPAY]) VALUES ('E2', 'Bo Berg', '2026-04-24', '2026-04-30', '2026-04-30', 900, 1, 0, ?, ?)"),
              {m("500.00"), m("430.87")});
    const auto paidThru = [this](const char* employee) {
        return texts(QStringLiteral("SELECT [LASTDATE] FROM [Pyrl - Employee Data] WHERE [EMP ID] = ?"), {QString::fromLatin1(employee)});
    };
    EXPECT_EQ(paidThru("E2"), QStringList{"2026-05-14"});

    frm_Pay_Voids* form = openVoids();
    pick(form, "cmdBankAcct", QStringLiteral("1010"));
    pick(form, "cmdCheckNo", QStringLiteral("1001"));
    voidThroughWindow(form, {}, "Transaction Posted.");
    // The latest date among the checks that are printed and not voided, here that of check 900.
    EXPECT_EQ(paidThru("E2"), QStringList{"2026-04-30"});
    EXPECT_EQ(paidThru("E1"), QStringList{"2026-05-14"}) << "another employee's checks stand";

    auto* screen = Forms::get<frm_Pay_Employees>();
    screen->resize(1280, 800);
    screen->show();
    RecordsetModel* grid = screen->gridModel();
    QStringList shown;
    // Column 1 is the employee and column 6 the paid-through date, which the screen writes as
    // month, day and year.
    for (int r = 0; r < grid->rowCount(); ++r)
        shown << QStringLiteral("%1 %2").arg(grid->index(r, 1).data().toString(), grid->index(r, 6).data().toString());
    EXPECT_TRUE(shown.contains(QStringLiteral("E2 04/30/2026"))) << shown.join(QStringLiteral(", ")).toStdString();
    screen->close();

    // An employee's only check voided: paid through nothing.
    EXPECT_TRUE(
        PayrollVoid::VoidPayrollCheck(db(), {QStringLiteral("1010"), QStringLiteral("E1"), QStringLiteral("1000"), QDate(2026, 5, 15)}));
    // One row with an empty date, not an empty list: the employee is still there, but no check
    // stands behind a date.
    EXPECT_EQ(paidThru("E1"), QStringList{QString()});
}

// Two workstations voiding one check at once: the second waits for the first and is refused, so the
// check is reversed once and the employee's year-to-date pay reduced once.
TEST_P(PayVoidsTest, TwoWorkstationsVoidingOneCheckReverseItOnce)
{
    // The race needs two connections that work at the same time and wait for each other, which
    // this test asks of the server database only.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    printConfirmed();
    const PayrollVoid::Check check{QStringLiteral("1010"), QStringLiteral("E2"), QStringLiteral("1001"), QDate(2026, 5, 15)};
    // The first void is done but its work is still open when the second begins. The second must
    // not decide on the old state of the check but wait and see it voided.
    const QString second = raceWithOpenWork([&](Database& d) { EXPECT_TRUE(PayrollVoid::VoidPayrollCheck(d, check)); },
                                            [&](Database& d) {
                                                const PayrollVoid::Outcome o = PayrollVoid::VoidPayrollCheck(d, check);
                                                // A refused void has at least one notice, so its
                                                // first text can be returned for comparison.
                                                return o ? QStringLiteral("voided") : o.notices[0].text;
                                            });
    EXPECT_EQ(second, PayrollVoid::kAlreadyVoided);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = 'Payroll Void 1001'")), 1);
    // 2500.00 less 500.00 once; reduced twice it would be 1500.00.
    EXPECT_EQ(texts(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E2'")), QStringList{"20000000"});
}

// A pay run's entry and a check's void are booked by one rule: the check's date, or today when the
// company posts by today's date; a company that never set General Ledger Setup's rule can void too.
TEST_P(PayVoidsTest, ThePayRunAndTheVoidAreBookedByOneRule)
{
    // In order of entry number the run's date and the void's date follow each other, two for each
    // round.
    const QString dates = QStringLiteral("SELECT [GL TRANS Date] FROM [GL Transaction] ORDER BY [GL TRANS Number]");
    // The rule is tried as NULL, 0, 1 and 2, and only 1 books by today. A round prints two checks
    // and E2 has the second, so the numbers to void are 1001, 1003, 1005 and 1007. Today always
    // differs from the check date, so the two ways of dating cannot be confused.
    const struct {
        QVariant rule;
        const char* checkNo;
        QDate today;
        QStringList entries; // the run's entry and the void's, each time
    } cases[] = {{QVariant(), "1001", QDate(2026, 5, 20), {"2026-05-15", "2026-05-15"}},
                 {0, "1003", QDate(2026, 5, 20), {"2026-05-15", "2026-05-15"}},
                 {1, "1005", QDate(2026, 6, 3), {"2026-06-03", "2026-06-03"}},
                 {2, "1007", QDate(2026, 6, 3), {"2026-05-15", "2026-05-15"}}};
    // Grows with the rounds because the query returns the entries of all earlier ones too.
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkNo);
        const bool first = &c == &cases[0];
        setCompany(CompanySettings::Col::GLPostByDate, c.rule);
        Clock::setToday(c.today);
        // The first round prints the checks that are there from the start. Once these are printed
        // or voided, later rounds need new ones.
        if (!first)
            addChecks();
        printConfirmed();
        const PayrollVoid::Outcome voided = PayrollVoid::VoidPayrollCheck(db(), {QStringLiteral("1010"), QStringLiteral("E2"),
                                                                                 QString::fromLatin1(c.checkNo), QDate(2026, 5, 15)});
        // The text is built only if the void failed, and a failure without notices must not be
        // read at index 0.
        EXPECT_TRUE(voided) << (voided.notices.isEmpty() ? std::string() : voided.notices[0].text.toStdString());
        expected << c.entries;
        EXPECT_EQ(texts(dates), expected);
    }
}

TEST_P(PayVoidsTest, AVoidThatCannotBeWrittenChangesNothing)
{
    printConfirmed();
    struct Case {
        const char* name;
        const char* sql;
        PayrollVoid::Check check;
        const char* message;
        const char* title;
    };
    // A check that can be voided. The cases change either one part of it or one thing in the data,
    // so the message can have one cause.
    const PayrollVoid::Check good{QStringLiteral("1010"), QStringLiteral("E1"), QStringLiteral("1000"), QDate(2026, 5, 15)};
    // The unknown check has a number that exists but belongs to E2, so number and employee must
    // fit together. With the date moved to 2026-05-16 the payment is found but no register row.
    // The ledger lines are those kept by the run, without which there is nothing to reverse.
    const Case cases[] = {
        {"unknown check",
         nullptr,
         {good.bankAccountId, good.employeeId, QStringLiteral("1001"), good.checkDate},
         " This check number may be invalid.",
         "Error"},
        {"closed period", "UPDATE [SYS Company] SET [SYS COM P5 Closed] = 1", good, "Unable to post transaction to a closed period.",
         "Post Payment Error"},
        {"no ledger lines", "DELETE FROM [Pyrl - GL Trans Detail Work]", good, "There are no data For GL Transaction Detail",
         "Post Payment Error"},
        {"no register row",
         nullptr,
         {good.bankAccountId, good.employeeId, good.checkNo, QDate(2026, 5, 16)},
         "Check not found in table 'Pyrl - Register'",
         ""},
        {"no employee row", "DELETE FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'", good,
         "Employee E1 could not be found in table 'Pyrl - Employee Data'.\nYear-to-Date Gross Pay could not be reduced.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNothingChanged(c.sql, [&] {
            // The engine returns its notices and shows nothing, so the window's closing words
            // about the transaction are absent here.
            const PayrollVoid::Outcome outcome = PayrollVoid::VoidPayrollCheck(db(), c.check);
            EXPECT_FALSE(outcome);
            // One notice exactly, checked before the first is read. The assertion ends this case's
            // function only, and the loop goes on with the next case.
            ASSERT_EQ(outcome.notices.size(), 1);
            EXPECT_EQ(outcome.notices[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(outcome.notices[0].title, QString::fromLatin1(c.title));
        });
    }
}

TORVIK_ON_EVERY_BACKEND(PayVoidsTest);

} // namespace
