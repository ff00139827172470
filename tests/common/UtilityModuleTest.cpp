// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MessageRecorder.h"
#include "common/PostingShown.h"
#include "companydata/ErrorLog.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/Utility_Module.h"
#include "support/TestCompany.h"

#include <QSqlRecord>
#include <cmath>

namespace {

// Rounding needs no company: a plain table of cases.
struct RoundCase {
    // Both fields are decimal text, so the table can hold amounts such as 2.345 that have no exact
    // binary form.
    const char* amount;
    const char* rounded;
};

class UtilityRoundTest : public ::testing::TestWithParam<RoundCase> {};

// The rule is that half a cent moves towards positive infinity, not away from zero: 0.125 becomes
// 0.13 but -0.125 becomes -0.12. A value past the half goes to the nearer cent, so -0.005 gives 0
// while -0.0051 gives -0.01.
TEST_P(UtilityRoundTest, HalfCentGoesUpForBothSigns)
{
    // The parse result is dereferenced with no test first, so every string in the table has to be
    // a valid amount.
    const Money amount = *Money::parse(QString::fromLatin1(GetParam().amount));
    const Money expected = *Money::parse(QString::fromLatin1(GetParam().rounded));
    EXPECT_EQ(Utility_Module::Round(amount), expected) << GetParam().amount;
    // The double overload must agree with the Money one even where the input is inexact in binary,
    // as with 2.345. EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place.
    EXPECT_DOUBLE_EQ(Utility_Module::Round(amount.toDouble()), expected.toDouble()) << GetParam().amount;
}

// The last cases exceed what a 32-bit count of cents could hold: 30000000.005 is over
// 3,000,000,000 cents.
INSTANTIATE_TEST_SUITE_P(Cases, UtilityRoundTest,
                         ::testing::Values(RoundCase{"0.125", "0.13"}, RoundCase{"-0.125", "-0.12"}, RoundCase{"0.375", "0.38"},
                                           RoundCase{"-0.375", "-0.37"}, RoundCase{"2.344", "2.34"}, RoundCase{"2.346", "2.35"},
                                           RoundCase{"2.345", "2.35"}, RoundCase{"-2.345", "-2.34"}, RoundCase{"-2.346", "-2.35"},
                                           RoundCase{"12.5", "12.5"}, RoundCase{"0.005", "0.01"}, RoundCase{"-0.005", "0"},
                                           RoundCase{"-0.0051", "-0.01"}, RoundCase{"0", "0"}, RoundCase{"21474836.47", "21474836.47"},
                                           RoundCase{"30000000.005", "30000000.01"}, RoundCase{"-30000000.015", "-30000000.01"},
                                           RoundCase{"900000000000.125", "900000000000.13"}));

class UtilityModuleTest : public CompanyTest {
protected:
    // Sorted by ID, so index 0 is the row with the lowest ID and later calls are checked at higher
    // indexes. The tests read columns by position: 0 form, 1 module, 2 time, 3 code, 4 text.
    QList<QSqlRecord> logRows()
    {
        return db().rows(QStringLiteral(
            "SELECT [Form Name], [Module Name], [When], [Error Code], [Error String] FROM [Error Log] ORDER BY [Error Log ID]"));
    }
};

TEST_P(UtilityModuleTest, SilentLogWritesOneRowWithTheTextCutTo255)
{
    MessageRecorder messages;
    // Whole seconds, because the stored time is compared for exact equality below.
    const QDateTime when(QDate(2004, 1, 25), QTime(13, 45, 10));
    // 300 characters whose letter changes at 250, so a cut at 255 must leave 250 a's and 5 b's.
    // Losing the wrong end would show.
    const QString text = QString(250, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    // As a signed int this is -2147217887, so the code column has to keep the sign.
    const int providerCode = int(0x80040E21u); // the provider's 32-bit codes are negative
    Utility_Module::LogError(QStringLiteral("GL Entry"), QStringLiteral("AR_SALE_Customer_ID_AfterUpdate"), when, providerCode, text, true);
    EXPECT_TRUE(messages.shown.empty());
    const auto rows = logRows();
    // ASSERT rather than EXPECT: the checks below index rows[0], which must exist.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(0).toString(), "GL Entry");
    EXPECT_EQ(rows[0].value(1).toString(), "AR_SALE_Customer_ID_AfterUpdate");
    EXPECT_EQ(DbValue::toDateTime(rows[0].value(2)), when);
    EXPECT_EQ(rows[0].value(3).toInt(), providerCode);
    EXPECT_EQ(rows[0].value(4).toString(), text.left(255));
}

// The last argument is the silent flag. With false, the user sees all 300 characters while the
// table keeps only the first 255.
TEST_P(UtilityModuleTest, ShownLogGivesTheFullTextThenWrites)
{
    MessageRecorder messages;
    const QString text = QString(300, QLatin1Char('x'));
    Utility_Module::LogError(QStringLiteral("Sales Module"), QStringLiteral("PostInvoice"), QDateTime::currentDateTime(), 5, text, false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("The following unexpected error has occurred:\n") + text
                                          + QStringLiteral("\n\nPlease check data and setup parameters."));
    EXPECT_EQ(messages.shown[0].title, "Error");
    EXPECT_EQ(messages.shown[0].icon, Messages::Icon::None);
    EXPECT_EQ(messages.shown[0].buttons, Messages::Buttons::Ok);
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_EQ(logRows()[0].value(4).toString().size(), 255);

    messages.shown.clear();
    // An empty error text still produces the message and a row. The heading's newline and the two
    // before the closing sentence then stand together, giving three in a row.
    Utility_Module::LogError(QStringLiteral("Sales Module"), QStringLiteral("PostInvoice"), QDateTime::currentDateTime(), 5, QString(),
                             false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("The following unexpected error has occurred:\n\n\nPlease check data and setup parameters."));
    EXPECT_EQ(logRows()[1].value(4).toString(), "");
}

// A failure logged inside the failing work's transaction is written once that transaction has ended: the
// rollback that undoes the work keeps the row, and a commit writes it once.
TEST_P(UtilityModuleTest, ALogRowWrittenInsideATransactionOutlivesItsRollback)
{
    const QDateTime when = QDateTime::currentDateTime();
    {
        // Neither transaction in this block is committed, so each rolls back when its scope ends.
        Transaction outer(db(), Transaction::Mode::Immediate);
        {
            Transaction inner(db());
            db().exec(
                QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name]) VALUES ('999', 'x')"));
            // Called directly rather than through LogError, so only the log writing is exercised,
            // with no message box involved.
            ErrorLog::record(QStringLiteral("Cash Payments"), QStringLiteral("cmdPost_Click"), when, 7, QStringLiteral("refused"), true);
            EXPECT_TRUE(logRows().isEmpty()); // not inside the work that is about to roll back
        }
        // The inner scope has ended but the outer transaction is still open. The row must keep
        // waiting, since writing it now would let the outer rollback remove it.
        EXPECT_TRUE(logRows().isEmpty());
    }
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_EQ(logRows()[0].value(4).toString(), "refused");
    // An invalid value means no row was found, which proves that the account insert was undone
    // while the log row stayed.
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT 1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '999'")).isValid());

    {
        Transaction tx(db());
        ErrorLog::record(QStringLiteral("Cash Payments"), QStringLiteral("cmdPost_Click"), when, 8, QStringLiteral("kept"), true);
        tx.commit();
    }
    // Two rows in total: one from the rolled-back block and exactly one from this commit.
    ASSERT_EQ(logRows().size(), 2);
    EXPECT_EQ(logRows()[1].value(4).toString(), "kept");
}

TEST_P(UtilityModuleTest, WithoutACompanyTheLoggerSaysSoAndReturns)
{
    MessageRecorder messages;
    // Closed before logging, so the log row has nowhere to go. From here on the test can check
    // only messages, not logRows().
    CompanyDb::close();
    EXPECT_NO_THROW(Utility_Module::LogError(QStringLiteral("GL Module"), QStringLiteral("Reverse"), QDateTime::currentDateTime(), 1,
                                             QStringLiteral("boom"), false));
    // The first message is the error itself; the second reports that logging it failed.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("boom")));
    EXPECT_EQ(messages.shown[1].text, "An unexpected error has occurred.");
    EXPECT_EQ(messages.shown[1].title, "Error");

    messages.shown.clear();
    Utility_Module::LogError(QStringLiteral("GL Module"), QStringLiteral("Reverse"), QDateTime::currentDateTime(), 1,
                             QStringLiteral("boom"), true);
    // Silent mode drops only the first message. A failure to write the log is still shown.
    EXPECT_EQ(messages.texts(), std::vector<QString>{"An unexpected error has occurred."});
}

TEST_P(UtilityModuleTest, PasswordNeverReachesTheLog)
{
    MessageRecorder messages;
    const QString saved = gConnectionString;
    ConnectionString cs = ConnectionString::parse(gConnectionString);
    // A backend without a password gets one here, because contains() is true for an empty string
    // and the checks below would then fail. The semicolon in it tests that a password with such a
    // character is removed whole.
    if (cs.value(ConnKeys::Password).isEmpty())
        cs.set(ConnKeys::Password, QStringLiteral("s3cret;pw"));
    const QString password = cs.value(ConnKeys::Password);
    gConnectionString = cs.toString();
    Utility_Module::LogError(QStringLiteral("Cash Receipts"), QStringLiteral("cmdPost_Click"), QDateTime::currentDateTime(), 3,
                             QStringLiteral("cannot connect with ") + gConnectionString, false);
    // The global is put back before the first ASSERT, which could otherwise leave the test early
    // and pass the altered string on to later tests.
    gConnectionString = saved;
    ASSERT_EQ(messages.shown.size(), 1u);
    // Not silent, so both outlets are checked: the message box here and the stored row next.
    EXPECT_FALSE(messages.shown[0].text.contains(password));
    EXPECT_FALSE(logRows()[0].value(4).toString().contains(password));
}

TEST_P(UtilityModuleTest, LongLabelsAreCutNotLost)
{
    MessageRecorder messages;
    // Both labels are 80 characters long. No message and one row together show that the insert
    // succeeded; the exact length kept is not fixed by this test.
    Utility_Module::LogError(QString(80, QLatin1Char('L')), QString(80, QLatin1Char('P')), QDateTime::currentDateTime(), 1,
                             QStringLiteral("t"), true);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_TRUE(logRows()[0].value(0).toString().startsWith(QStringLiteral("LLLL")));
}

TEST_P(UtilityModuleTest, RoundBeyondTheMoneyRangeIsLoggedSilently)
{
    MessageRecorder messages;
    // A value that cannot be rounded as money comes back unchanged instead of throwing.
    EXPECT_EQ(Utility_Module::Round(1e300), 1e300);
    // NaN compares unequal even to itself, so isnan is needed here.
    EXPECT_TRUE(std::isnan(Utility_Module::Round(std::nan(""))));
    EXPECT_TRUE(messages.shown.empty());
    const auto rows = logRows();
    // One row for each of the two calls above, written without a message.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toString(), "AAccess");
    EXPECT_EQ(rows[0].value(1).toString(), "Round");
}

TEST_P(UtilityModuleTest, BreakQuantityOfTheLinesUnit)
{
    // Created only if the company's schema lacks it, so the test works either way.
    if (!db().relationExists(QStringLiteral("INV Items Break")))
        db().execDdl(QStringLiteral("CREATE TABLE [INV Items Break] ([INV BREAK ID] VARCHAR(30), [INV BREAK Unit] VARCHAR(20), "
                                    "[INV Break Qty] DOUBLE PRECISION)"));
    const QString insert = QStringLiteral(
        "INSERT INTO [INV Items Break] ([INV BREAK ID], [INV BREAK Unit], [INV Break Qty]) VALUES (?, ?, ?)");
    // Has to run before the inserts below, as it covers the table with no rows at all.
    EXPECT_DOUBLE_EQ(Utility_Module::GetBreakQty(QStringLiteral("WIDGET"), QStringLiteral("Case")), 1) << "empty table";
    db().exec(insert, {QStringLiteral("WIDGET"), QStringLiteral("Each"), 1.0});
    db().exec(insert, {QStringLiteral("WIDGET"), QStringLiteral("Case"), 12.0});
    db().exec(insert, {QStringLiteral("ZERO"), QStringLiteral("Box"), 0.0});
    // A typed null, so the quantity is stored as NULL and not as 0; the ZERO row covers that other
    // case.
    db().exec(insert, {QStringLiteral("NONE"), QStringLiteral("Box"), QVariant(QMetaType::fromType<double>())});
    db().exec(insert, {QStringLiteral("O'Brien's"), QStringLiteral("Pack"), 6.0});

    // Only a match on both item and unit with a usable quantity gives the stored number, as in
    // WIDGET/Case giving 12. An unknown, blank or null key, or a zero or null quantity, falls back
    // to 1. The apostrophe in O'Brien's checks that the item survives the lookup's SQL.
    struct Case {
        QVariant item, unit;
        double qty;
    } cases[] = {
        {QStringLiteral("WIDGET"), QStringLiteral("Case"), 12},
        {QStringLiteral("WIDGET"), QStringLiteral("Each"), 1},
        {QStringLiteral("WIDGET"), QStringLiteral("Pallet"), 1},
        {QStringLiteral("WIDGET"), QStringLiteral("  "), 1},
        {QStringLiteral("WIDGET"), QVariant(), 1},
        {QVariant(QMetaType::fromType<QString>()), QStringLiteral("Case"), 1},
        {QStringLiteral("ZERO"), QStringLiteral("Box"), 1},
        {QStringLiteral("NONE"), QStringLiteral("Box"), 1},
        {QStringLiteral("O'Brien's"), QStringLiteral("Pack"), 6},
        {QStringLiteral("GADGET"), QStringLiteral("Case"), 1},
    };
    // The item and unit are printed on failure, since all cases share this one line.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Utility_Module::GetBreakQty(c.item, c.unit), c.qty)
            << c.item.toString().toStdString() << "/" << c.unit.toString().toStdString();
}

} // namespace

// TEST_P bodies run only for an instantiated suite. UtilityRoundTest has its own value list above;
// the parameters of UtilityModuleTest have to come from this macro.
TORVIK_ON_EVERY_BACKEND(UtilityModuleTest);
