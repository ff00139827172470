// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include "platform/db/Money.h"
#include "platform/ui/Forms.h"
#include "receivables/engine/CustomerStatements.h"
#include "receivables/engine/MonthEnd.h"
#include "receivables/frm_MonthEnd.h"
#include "support/MenuPaths.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <optional>

using namespace UiDriver;

namespace {

const QString kQuestion = QStringLiteral(
    "Close Month marks the paid sales and purchase documents and the fully applied customer receipts and vendor payments "
    "cleared, so that customer statements no longer list them.\n\n"
    "It does not lock the month: documents dated in it can still be posted until its period is marked closed in "
    "Setup > Accounting > Periods.\n\nMark them cleared now?");
const QString kNotLocked = QStringLiteral(
    "The month is not locked: to stop postings dated in it, mark its period closed in Setup > Accounting > Periods.");

// The captions from the menu bar down to the item, as a user follows them.
QString menuPathOf(const char* item)
{
    return menuItemPaths().value(QString::fromLatin1(item));
}

// Documents and payment records on both sides with what is left on them; the close marks those with
// less than one cent left, and nothing else.
class MonthEndTest : public CompanyTest {
protected:
    void TearDown() override
    {
        if (form_)
            form_->close();
        processDeferredDeletes();
        unexpected_.reset();
        CompanyTest::TearDown();
    }

    static constexpr qint64 kNull = -999999;

    // Posted rows, but for one named "entering": a header saved while it is still being typed.
    void addRows(const QString& table, const QString& label, const QString& amount, const QString& cleared, const QString& posted,
                 std::initializer_list<std::pair<const char*, qint64>> rows)
    {
        for (const auto& [name, units] : rows)
            db().exec(
                QStringLiteral("INSERT INTO [%1] ([%2], [%3], [%4], [%5]) VALUES (?, ?, 0, ?)").arg(table, label, amount, cleared, posted),
                {QString::fromLatin1(name),
                 units == kNull ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant::fromValue(Money::fromUnits(units)),
                 qstrcmp(name, "entering") == 0 ? 0 : 1});
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        unexpected_.emplace(); // a message no test expects fails it instead of waiting for an answer
        // Amounts in ten-thousandths: 90 is $0.009, 100 is $0.01.
        addRows("AR Sales", "AR SALE Ext Document #", "AR SALE Balance Due", "AR SALE Cleared", "AR SALE Posted YN",
                {{"paid", 0}, {"fraction", 90}, {"cent", 100}, {"overpaid", -5000}, {"empty", kNull}, {"open", 250000}, {"entering", 0}});
        addRows("AR Payment Header", "AR PAY Check No", "AR PAY UnApplied Amount", "AR PAY Cleared", "AR PAY Posted YN",
                {{"applied", 0}, {"cent", 100}, {"entering", 0}});
        addRows("AP Purchase", "AP PO Vendor Invoice No", "AP PO Balance Due", "AP PO Cleared YN", "AP PO Posted YN",
                {{"paid", 0}, {"open", 100}, {"entering", 0}});
        addRows("AP Payment Header", "AP PAY Check No", "AP PAY UnApplied Amount", "AP PAY Cleared", "AP PAY Posted YN",
                {{"applied", 0}, {"open", 500}, {"entering", 0}});
    }

    QStringList cleared(const QString& table, const QString& label, const QString& flag)
    {
        QStringList out;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = 1 ORDER BY [%1]").arg(label, table, flag)))
            out << r.value(0).toString();
        return out;
    }
    QStringList world()
    {
        return cleared("AR Sales", "AR SALE Ext Document #", "AR SALE Cleared") + QStringList{"|"}
               + cleared("AR Payment Header", "AR PAY Check No", "AR PAY Cleared") + QStringList{"|"}
               + cleared("AP Purchase", "AP PO Vendor Invoice No", "AP PO Cleared YN") + QStringList{"|"}
               + cleared("AP Payment Header", "AP PAY Check No", "AP PAY Cleared");
    }

    frm_MonthEnd* open()
    {
        form_ = Forms::get<frm_MonthEnd>();
        form_->show();
        return form_;
    }
    void closeMonth(Messages::Answer answer, const QString& outcome = {}, Messages::Icon icon = Messages::Icon::None)
    {
        MessageScript script;
        script.expect(kQuestion, QStringLiteral("Close Month"), Messages::Icon::Question, Messages::Buttons::YesNo, answer);
        if (!outcome.isEmpty())
            script.expect(outcome, QStringLiteral("Month End Processing"), icon, Messages::Buttons::Ok);
        click(form_, QStringLiteral("Command4"));
    }

    frm_MonthEnd* form_ = nullptr;
    std::optional<MessageScript> unexpected_;
};

// The three step buttons read ">" alike: each is named by its step, so that keys and screen readers
// can tell them apart.
TEST_P(MonthEndTest, EachStepButtonIsNamedByItsStep)
{
    open();
    const std::pair<const char*, const char*> steps[] = {{"Command1", "Assess Finance Charges"},
                                                         {"Command2", "Print Statements"},
                                                         {"Command4", "Close Month"}};
    for (const auto& [button, step] : steps) {
        QPushButton* b = child<QPushButton>(form_, QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        EXPECT_EQ(b->text(), QStringLiteral(">"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(a, nullptr) << button;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(step)) << button;
    }
}

// The question and the answer say what the close marks and that the month stays open to postings until
// its period is closed, where the menu has that window.
TEST_P(MonthEndTest, CloseMarksWhatIsSettledOnBothSidesAndSaysTheMonthStaysOpen)
{
    open();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Month End Procedures"));
    for (const char* label : {"Label1", "Label2", "Label4"})
        EXPECT_NE(child<QLabel>(form_, QString::fromLatin1(label)), nullptr) << label;
    EXPECT_EQ(menuPathOf("mnuDataSYS_Setup_Periods"), frm_MonthEnd::kPeriodsMenuPath);

    closeMonth(Messages::Answer::No);
    EXPECT_EQ(world(), (QStringList{"|", "|", "|"}));

    const QStringList expected{"fraction", "overpaid", "paid", "|", "applied", "|", "paid", "|", "applied"};
    closeMonth(Messages::Answer::Yes,
               QStringLiteral("Marked cleared: 3 sales documents and 1 customer receipt, 1 purchase document and 1 vendor payment. "
                              "Customer statements no longer list them.\n\n")
                   + kNotLocked);
    EXPECT_EQ(world(), expected);
    // A second close right after changes nothing, and says so.
    closeMonth(Messages::Answer::Yes,
               QStringLiteral("Marked cleared: 0 sales documents and 0 customer receipts, 0 purchase documents and 0 vendor payments. "
                              "Customer statements no longer list them.\n\n")
                   + kNotLocked);
    EXPECT_EQ(world(), expected);
}

// A step that fails is named instead of the count; the steps before it stand, the one after it on the
// same side does not run, and the other side still closes.
TEST_P(MonthEndTest, AFailingStepIsReportedInsteadOfTheClose)
{
    db().exec(QStringLiteral("ALTER TABLE [AP Purchase] RENAME COLUMN [AP PO Balance Due] TO [AP PO Balance Gone]"));
    db().forgetCatalog();
    open();
    closeMonth(Messages::Answer::Yes,
               QStringLiteral("Marking cleared stopped: clearing the settled purchase documents failed; what was marked before it stays "
                              "marked. The error log has the details.\n\n"
                              "Marked cleared: 3 sales documents and 1 customer receipt, 0 purchase documents and 0 vendor payments.\n\n")
                   + kNotLocked,
               Messages::Icon::Critical);
    EXPECT_EQ(world().mid(0, 6), (QStringList{"fraction", "overpaid", "paid", "|", "applied", "|"}));
    EXPECT_EQ(cleared("AP Payment Header", "AP PAY Check No", "AP PAY Cleared"), QStringList{});
    EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Error Log]")).toInt(), 0);
}

// The company takes no writes (here a connection made read-only, as a read-only company file or server
// makes it): the close says which step stopped and why in the program's words, and marks nothing.
TEST_P(MonthEndTest, ACompanyThatTakesNoWritesIsNamedAsTheReason)
{
    const bool sqlite = GetParam() == Backend::SQLite;
    db().exec(sqlite ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("SET default_transaction_read_only = on"));
    open();
    closeMonth(Messages::Answer::Yes,
               QStringLiteral("Marking cleared stopped: clearing the settled sales documents failed; what was marked before it stays "
                              "marked. The company file \"%1\" is read-only, so nothing can be saved in it.\n\n"
                              "Marked cleared: 0 sales documents and 0 customer receipts, 0 purchase documents and 0 vendor payments.\n\n")
                       .arg(db().location())
                   + kNotLocked,
               Messages::Icon::Critical);
    db().exec(sqlite ? QStringLiteral("PRAGMA query_only = OFF") : QStringLiteral("SET default_transaction_read_only = off"));
    EXPECT_EQ(world(), (QStringList{"|", "|", "|"}));
}

// One workstation closes the month while the other has saved an invoice header at $0.00 and is still
// typing its lines: the close leaves it open, and once finished and posted it is on the statement.
TEST_P(MonthEndTest, CloseLeavesADocumentBeingEnteredAtAnotherWorkstation)
{
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C1', 'First')"));
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    const int typed = other
                          ->insertReturning(
                              QStringLiteral(
                                  "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Customer ID], [AR SALE Document Type], "
                                  "[AR SALE Date], [AR SALE Total], [AR SALE Balance Due], [AR SALE Posted YN]) "
                                  "VALUES ('typed', 'C1', 'Invoice', ?, 0, 0, 0) RETURNING [AR SALE Document #]"),
                              {QDate(2024, 3, 1)})
                          .toInt();
    ASSERT_TRUE(MonthEnd::MonthEndSales(db()).ok());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT [AR SALE Cleared] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {typed}).toInt(), 0);

    // Finished and posted at the other desk: $70 left open.
    other->exec(
        QStringLiteral(
            "UPDATE [AR Sales] SET [AR SALE Total] = ?, [AR SALE Balance Due] = ?, [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"),
        {QVariant::fromValue(Money::fromCents(7000)), QVariant::fromValue(Money::fromCents(7000)), typed});
    CustomerStatements::EnsureTables(db());
    CustomerStatements::BuildStatement(db(), QStringLiteral("C1"), QDate(2024, 3, 31));
    QStringList ids;
    for (const CustomerStatements::Line& l : CustomerStatements::Lines(db(), QStringLiteral("C1")))
        ids << l.id;
    EXPECT_TRUE(ids.contains(QStringLiteral("typed"))) << ids.join(QLatin1Char(',')).toStdString();
}

TORVIK_ON_EVERY_BACKEND(MonthEndTest);

} // namespace
