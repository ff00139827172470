// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFixture.h"
#include "companydata/DocumentLeases.h"
#include "companydata/SessionValues.h"
#include "ledger/JournalMenuEntries.h"
#include "ledger/engine/GL_Module.h"
#include "ledger/frm_GL_Entry.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementWatch.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "posting/LedgerMessages.h"
#include "support/EnvironmentValue.h"
#include "support/GridTyping.h"
#include "support/MainWindowArea.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/RealMessageBoxes.h"
#include "support/TcpRelay.h"
#include "support/UiDriver.h"

#include "lookups/PickList.h"
#include "platform/ui/RecordsetModel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using UiDriver::child;
using UiDriver::click;
using UiDriver::textOf;

namespace {

const QString kPostedElsewhere = QStringLiteral("\n\nIt was posted at another workstation: the window shows it as stored.");

// Runs while a modal pick list is open: finds a row by its first column and selects it.
void whenPickListOpens(const QString& find)
{
    PickListDriver::whenOpens([find](PickList& list) { PickListDriver::findAndSelect(list, find); });
}
} // namespace

class GLEntryWindowTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The user making the entries: a new entry's reference names them, so that it is not empty.
        gCreatedByUser = QStringLiteral("ann");
    }
    void TearDown() override
    {
        form.reset();
        gCreatedByUser.clear();
        Clock::setToday(std::nullopt);
        JournalTest::TearDown();
    }
    frm_GL_Entry* open()
    {
        form = std::make_unique<frm_GL_Entry>();
        form->show();
        return form.get();
    }
    QPushButton* buttonOf(const char* name) { return child<QPushButton>(form.get(), QString::fromLatin1(name)); }
    QAbstractItemModel* grid() { return child<QTableView>(form.get(), QStringLiteral("grdDataGrid"))->model(); }
    // Types a line into the grid's new row: the account, then the amounts.
    void typeLine(const QString& account, const QString& debit, const QString& credit)
    {
        QAbstractItemModel* m = grid();
        const int row = m->rowCount() - 1;
        ASSERT_TRUE(m->setData(m->index(row, 0), account));
        if (!debit.isEmpty()) {
            ASSERT_TRUE(m->setData(m->index(row, 1), debit));
        }
        if (!credit.isEmpty()) {
            ASSERT_TRUE(m->setData(m->index(row, 2), credit));
        }
    }
    int shownEntry() { return textOf(form.get(), QStringLiteral("txtFields(1)")).toInt(); }
    static QString todayDigits() { return QDate::currentDate().toString(QStringLiteral("MMddyy")); }

    std::unique_ptr<frm_GL_Entry> form;
};

TEST_P(GLEntryWindowTest, AddSaveLinesPostReverseAndPostAgain)
{
    gCreatedByUser = QStringLiteral("ann");
    {
        MessageScript script;
        script.expect(QStringLiteral("GL Entry is empty. Creating new GL Entry."), QStringLiteral("Information"));
        open();
    }
    // An empty ledger opens adding its first entry.
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(2)")), QStringLiteral("GL 0") + todayDigits());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("cbfields(6)")), QStringLiteral("System"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(3)")), QStringLiteral("-Created by ann"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(0)")), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    for (const char* total : {"txtFields(4)", "txtFields(8)", "txtFields(9)"})
        EXPECT_EQ(textOf(form.get(), QString::fromLatin1(total)), QStringLiteral("$0.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("lblStatus")), QStringLiteral("Add record"));
    EXPECT_EQ(buttonOf("cmdAdd")->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(buttonOf("cmdPost")->isEnabled());
    EXPECT_FALSE(buttonOf("cmdReverse")->isEnabled());
    EXPECT_TRUE(buttonOf("cmdCancel")->isVisible());

    // Save: the description is required.
    {
        MessageScript script;
        script.expect(QStringLiteral("There is an empty data in Description:"), QStringLiteral("Empty Data"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        click(buttonOf("cmdAdd"));
    }
    EXPECT_TRUE(form->isAdding());
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Office supplies"));
    {
        MessageScript none;
        click(buttonOf("cmdAdd"));
    }
    EXPECT_FALSE(form->isAdding());
    const int entry = shownEntry();
    ASSERT_GT(entry, 0);
    EXPECT_EQ(headerValue(entry, QStringLiteral("GL TRANS Document #")).toString(), QStringLiteral("GL 0") + todayDigits());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("lblStatus")), QStringLiteral("Record: 1 of 1"));
    EXPECT_TRUE(buttonOf("cmdPost")->isEnabled());

    // Lines are stored as they are entered; the totals read the stored lines.
    {
        MessageScript none;
        typeLine(QStringLiteral("600000"), QStringLiteral("250"), {});
        typeLine(QStringLiteral("210000"), {}, QStringLiteral("250"));
    }
    EXPECT_EQ(linesOf(entry),
              (QStringList{QStringLiteral("600000 D250.00 C0.00 P<null>"), QStringLiteral("210000 D0.00 C250.00 P<null>")}));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$250.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(8)")), QStringLiteral("$250.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(4)")), QStringLiteral("$0.00"));
    EXPECT_FALSE(child<QComboBox>(form.get(), QStringLiteral("cbfields(6)"))->isEnabled());
    EXPECT_EQ(amount(QStringLiteral("600000")), Money());

    // Post.
    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString());
        click(buttonOf("cmdPost"));
    }
    EXPECT_EQ(amount(QStringLiteral("600000")), usd(250));
    EXPECT_EQ(amount(QStringLiteral("210000")), usd(-250));
    EXPECT_TRUE(posted(entry));
    EXPECT_EQ(headerValue(entry, QStringLiteral("GL TRANS Source")).toString(), QStringLiteral("GL GL 0") + todayDigits());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("cbfields(6)")), QStringLiteral("GL Entry"));
    EXPECT_TRUE(child<QCheckBox>(form.get(), QStringLiteral("chkFields(5)"))->isChecked());

    // A posted entry is locked.
    for (const char* b : {"cmdPost", "cmdUpdate", "cmdDelete", "cmdDate(20)"})
        EXPECT_FALSE(buttonOf(b)->isEnabled()) << b;
    EXPECT_TRUE(buttonOf("cmdRefresh")->isEnabled()); // read again as stored
    EXPECT_TRUE(buttonOf("cmdReverse")->isEnabled());
    EXPECT_FALSE(child<QTableView>(form.get(), QStringLiteral("grdDataGrid"))->isEnabled());
    EXPECT_TRUE(child<QPlainTextEdit>(form.get(), QStringLiteral("txtFields(5)"))->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(form.get(), QStringLiteral("txtFields(0)"))->isReadOnly());
    EXPECT_FALSE(grid()->setData(grid()->index(0, 1), QStringLiteral("1")));
    EXPECT_FALSE(grid()->flags(grid()->index(0, 1)) & Qt::ItemIsEditable);

    // Reverse: a new unposted entry at the end; the window stays on the reversed one.
    const QString reversal = QStringLiteral("GL 0") + todayDigits() + QStringLiteral("-1");
    {
        MessageScript script;
        script.expect(QStringLiteral("Your reverse transaction number is ") + reversal, QStringLiteral("Information"));
        script.expect(QStringLiteral("Reverse OK!"), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(buttonOf("cmdReverse"));
    }
    EXPECT_EQ(shownEntry(), entry);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("lblStatus")), QStringLiteral("Record: 1 of 2"));
    EXPECT_EQ(amount(QStringLiteral("600000")), usd(250));

    click(buttonOf("cmdLast"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(2)")), reversal);
    EXPECT_TRUE(buttonOf("cmdPost")->isEnabled());
    EXPECT_FALSE(buttonOf("cmdReverse")->isEnabled());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$250.00"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString());
        click(buttonOf("cmdPost"));
    }
    EXPECT_EQ(amount(QStringLiteral("600000")), Money());
    EXPECT_EQ(amount(QStringLiteral("210000")), Money());
    EXPECT_EQ(amount(QStringLiteral("600000"), thisPeriod()), Money());
}

TEST_P(GLEntryWindowTest, PostRefusalsLeaveTheEntryUnposted)
{
    struct Case {
        const char* name;
        QList<std::tuple<const char*, double, double>> lines;
        bool closePeriod;
        QString message;
        QString title;
        bool linesTakenElsewhere = false; // after the window showed them
    };
    const QList<Case> cases{
        {"credits only", {{"210000", 0, 250}}, false, QStringLiteral("No Item to post!"), QStringLiteral("Unable To Post")},
        // What the window shows is what is posted: lines changed elsewhere since are said so, not posted.
        {"lines taken off at another workstation",
         {{"600000", 250, 0}, {"210000", 0, 250}},
         false,
         DocumentForm::changedElsewhere(DocumentForm::Pressed::Post),
         QStringLiteral("Error"),
         true},
        {"closed period",
         {{"600000", 250, 0}, {"210000", 0, 250}},
         true,
         QStringLiteral("Unable to post to a closed period!"),
         QStringLiteral("Unable To Post")},
        {"unbalanced",
         {{"600000", 250, 0}, {"210000", 0, 200}},
         false,
         LedgerMessages::unbalanced(usd(250), usd(200)),
         QStringLiteral("Unable To Post")},
        {"missing account", {{"600000", 250, 0}, {"999999", 0, 250}}, false, {}, QStringLiteral("Unable To Post")},
        {"heading account", {{"100000", 250, 0}, {"210000", 0, 250}}, false, {}, QStringLiteral("Unable To Post")},
        // Stored by an older file or another program: the books hold whole cents, whatever the lines say.
        {"a fraction of a cent",
         {{"600000", 1000.001, 0}, {"210000", 0, 1000.001}},
         false,
         LedgerMessages::fractionOfACent(QStringLiteral("600000"), Money::fromUnits(10000010)),
         QStringLiteral("Unable To Post")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openYear(c.closePeriod ? std::set<int>{thisPeriod()} : std::set<int>{});
        db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
        const int e = addEntry(QStringLiteral("GL 1"));
        for (const auto& [account, debit, credit] : c.lines)
            addLine(e, QString::fromLatin1(account), debit, credit);
        const QStringList before = balanceSnapshot();
        open();
        if (c.linesTakenElsewhere)
            company_->openSecondConnection()->exec(QStringLiteral("DELETE FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"), {e});
        messages.clear();
        click(buttonOf("cmdPost"));
        ASSERT_EQ(messages.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.first().text, c.message);
        }
        EXPECT_EQ(messages.first().title, c.title);
        EXPECT_FALSE(posted(e));
        EXPECT_EQ(balanceSnapshot(), before);
        EXPECT_TRUE(buttonOf("cmdPost")->isEnabled());
        form.reset();
    }
}

// A Debit or Credit cell stores the cent it shows: a fraction of one ("0.001" was stored and shown
// $0.00; "1,000,000.005" shown $1,000,000.01) or a comma out of place ("12,34" was 1,234) is refused
// naming the column, and the line keeps what it had.
TEST_P(GLEntryWindowTest, AmountCellsTakeWholeCentsOrRefuseNamingTheColumn)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    open();
    ASSERT_EQ(shownEntry(), e);
    typeLine(QStringLiteral("600000"), QStringLiteral("1,234.50"), QString());
    QAbstractItemModel* m = grid();
    EXPECT_EQ(Money::fromVariant(m->index(0, 1).data(RecordsetModel::ValueRole)), Money::fromCents(123450));
    messages.clear();
    const struct {
        int column;
        const char* typed;
        const char* why;
    } cases[] = {
        {1, "0.001", "has more decimals than an amount can hold (two)."},
        {1, "1,000,000.005", "has more decimals than an amount can hold (two)."},
        {1, "12,34", "is not a valid number."},
        {2, "0.005", "has more decimals than an amount can hold (two)."},
    };
    QStringList expected;
    for (const auto& c : cases) {
        EXPECT_FALSE(m->setData(m->index(0, c.column), QString::fromLatin1(c.typed))) << c.typed;
        expected << QStringLiteral("The number [%1] in \"%2\" %3")
                        .arg(QString::fromLatin1(c.typed), m->headerData(c.column, Qt::Horizontal).toString().trimmed(),
                             QString::fromLatin1(c.why));
    }
    EXPECT_EQ(messageTexts(), expected);
    EXPECT_EQ(Money::fromVariant(m->index(0, 1).data(RecordsetModel::ValueRole)), Money::fromCents(123450));
    EXPECT_TRUE(m->index(0, 2).data(RecordsetModel::ValueRole).isNull()
                || Money::fromVariant(m->index(0, 2).data(RecordsetModel::ValueRole)).isZero());
}

// The entry waited while the network cut the server's session (or the server restarted): Post connects
// again and posts it. With the server still out of reach it says so in the program's words, posts
// nothing and the window goes on; Post then posts once the server is back.
TEST_P(GLEntryWindowTest, PostAfterTheIdleSessionWasCutConnectsAgainOrSaysSo)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    const QString server = company_->connectionString().value(ConnKeys::DataSource);
    TcpRelay relay(server.section(QLatin1Char(':'), 0, 0).toLatin1().constData(), server.section(QLatin1Char(':'), 1).toInt());
    ConnectionString throughRelay = company_->connectionString();
    throughRelay.set(ConnKeys::DataSource, QStringLiteral("127.0.0.1:%1").arg(relay.port()));
    CompanyDb::open(throughRelay);
    const std::unique_ptr<Database> direct = company_->openSecondConnection();
    const auto postedNow = [&](int e) {
        return DbValue::toFlag(
            direct->scalar(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {e}));
    };
    for (const bool serverBack : {true, false}) {
        SCOPED_TRACE(serverBack ? "the server back at once" : "the server still out of reach");
        db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
        const int e = addEntry(QStringLiteral("GL CUT"));
        addLine(e, QStringLiteral("600000"), 250, 0);
        addLine(e, QStringLiteral("210000"), 0, 250);
        open();
        ASSERT_EQ(shownEntry(), e);
        messages.clear();
        const QVariant session = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        relay.cut();
        while (direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {session}).toInt() > 0)
            std::this_thread::yield();
        if (serverBack)
            relay.resume();
        click(buttonOf("cmdPost"));
        if (!serverBack) {
            ASSERT_EQ(messages.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("The server 127.0.0.1:%1 cannot be reached.").arg(relay.port())))
                << messages.first().text.toStdString();
            EXPECT_EQ(messages.first().title, QStringLiteral("Error"));
            EXPECT_FALSE(postedNow(e));
            EXPECT_TRUE(buttonOf("cmdPost")->isEnabled());
            relay.resume();
            messages.clear();
            click(buttonOf("cmdPost"));
        }
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Transaction Posted.")});
        EXPECT_TRUE(postedNow(e));
        form.reset();
    }
    CompanyDb::open(company_->connectionString());
}

// A Post refused by a server lost midway or by a company busy elsewhere: the window has saved what it
// showed before posting, so the message says that nothing was posted, not that nothing was saved.
TEST_P(GLEntryWindowTest, APostRefusedByTheSurroundingsSaysNothingWasPosted)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session and its lock bound";
    // A short bound on waiting for a row held elsewhere, for the connection opened from here on.
    const EnvironmentValue shortBound("TORVIK_PG_TIMEOUT_MS", "300");
    CompanyDb::open(company_->connectionString());
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    std::optional<Transaction> held;
    const struct {
        const char* name;
        QString begins;
        std::function<void(int)> before; // given the entry
    } cases[] = {
        {"the server lost midway", QStringLiteral("The connection to the server"),
         [&](int) {
             const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
             FaultSeam::arm(GL_Entry_Module::kFaultPoint, [&other, pid](Database& company, int) {
                 other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
                 company.scalar(QStringLiteral("SELECT 1"));
             });
         }},
        {"the entry held at another workstation", QStringLiteral("The company is busy"),
         [&](int e) {
             held.emplace(*other);
             other->exec(QStringLiteral(
                             "UPDATE [GL Transaction] SET [GL TRANS Description] = [GL TRANS Description] WHERE [GL TRANS Number] = ?"),
                         {e});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
        const int e = addEntry(QStringLiteral("GL REFUSED"));
        addLine(e, QStringLiteral("600000"), 250, 0);
        addLine(e, QStringLiteral("210000"), 0, 250);
        open();
        ASSERT_EQ(shownEntry(), e);
        c.before(e);
        messages.clear();
        click(buttonOf("cmdPost"));
        FaultSeam::disarm();
        held.reset();
        ASSERT_FALSE(messages.isEmpty());
        const QString said = messages.last().text;
        EXPECT_TRUE(said.startsWith(c.begins)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Nothing was posted;"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Nothing was saved"))) << said.toStdString();
        EXPECT_FALSE(DbValue::toFlag(
            other->scalar(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {e})));
        form.reset();
    }
}

// The company file deleted while the entry is open (another program, a user in the file manager): the
// Post writes nothing into the file no path names any more, says so once and never that it posted.
TEST_P(GLEntryWindowTest, APostIntoADeletedCompanyFileIsRefusedInWords)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "a company file";
    const int e = addEntry(QStringLiteral("GL GONE"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    open();
    ASSERT_EQ(shownEntry(), e);
    const QString path = db().location();
    ASSERT_TRUE(QFile::copy(path, path + QStringLiteral(".kept")));
    ASSERT_TRUE(QFile::remove(path));
    messages.clear();
    click(buttonOf("cmdPost"));
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString said = messages.first().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("The company file \"%1\" is no longer there:").arg(path))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("what you typed is still here."))) << said.toStdString();
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Transaction Posted.")));
    EXPECT_FALSE(
        DbValue::toFlag(db().scalar(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {e})));
    EXPECT_TRUE(buttonOf("cmdPost")->isEnabled());
    form.reset();
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".kept"), path));
}

// The window renews its hold on the entry by a timer while the user does other work: a renewal that
// waits (the hold's row held at another workstation) puts up no wait notice nobody asked for.
TEST_P(GLEntryWindowTest, TheHoldsRenewalWaitsWithoutANotice)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's lock bound";
    const EnvironmentValue shortBound("TORVIK_PG_TIMEOUT_MS", "300");
    CompanyDb::open(company_->connectionString());
    const int e = addEntry(QStringLiteral("GL HELD"));
    open();
    ASSERT_EQ(shownEntry(), e);
    QTimer* renewal = nullptr;
    for (QTimer* t : form->findChildren<QTimer*>())
        if (t->interval() == DocumentLeases::kRenewSeconds * 1000)
            renewal = t;
    ASSERT_NE(renewal, nullptr);
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    Transaction held(*other);
    ASSERT_GT(other->exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed]")), 0);
    std::atomic<int> shown{0};
    StatementWatch::observe({[&shown](const QString&) { ++shown; }, [] {}}, std::chrono::milliseconds(50));
    messages.clear();
    QMetaObject::invokeMethod(renewal, "timeout");
    StatementWatch::observe({}, std::chrono::milliseconds(50));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_P(GLEntryWindowTest, AnEntryPostedElsewhereCannotBeChangedFromAStaleWindow)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    open();
    ASSERT_TRUE(buttonOf("cmdUpdate")->isEnabled());
    ASSERT_TRUE(GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("GL 1")));

    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("changed after posting"));
    {
        MessageScript script;
        script.expect(GL_Entry_Module::kLocked + kPostedElsewhere, QString());
        click(buttonOf("cmdUpdate"));
    }
    EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Description")).toString(), QStringLiteral("Office supplies"));
}

// A new entry stored by Update (hidden while adding, but run by code) rather than Save takes its lines
// as they are typed, with its totals.
TEST_P(GLEntryWindowTest, ANewEntryStoredByUpdateTakesItsLines)
{
    addEntry(QStringLiteral("GL 1"));
    open();
    click(buttonOf("cmdAdd"));
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Bank fees"));
    {
        MessageScript none;
        form->cmdUpdate_Click();
    }
    EXPECT_FALSE(form->isAdding());
    const int entry = shownEntry();
    ASSERT_GT(entry, 0);
    {
        MessageScript none;
        typeLine(QStringLiteral("600000"), QStringLiteral("12"), {});
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D12.00 C0.00 P<null>")});
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$12.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(4)")), QStringLiteral("$12.00"));
}

// A posted entry shows the totals of its own lines, not those of the entry shown before it.
TEST_P(GLEntryWindowTest, APostedEntryShowsItsOwnTotals)
{
    const int unposted = addEntry(QStringLiteral("GL 1"));
    addLine(unposted, QStringLiteral("600000"), 5, 0);
    addLine(unposted, QStringLiteral("210000"), 0, 5);
    const int done = addEntry(QStringLiteral("GL 2"));
    addLine(done, QStringLiteral("600000"), 250, 0);
    addLine(done, QStringLiteral("210000"), 0, 200);
    db().exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Posted YN] = 1 WHERE [GL TRANS Number] = ?"), {done});
    open();
    ASSERT_EQ(shownEntry(), unposted);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$5.00"));
    click(buttonOf("cmdNext"));
    ASSERT_EQ(shownEntry(), done);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$250.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(8)")), QStringLiteral("$200.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(4)")), QStringLiteral("$50.00"));
    EXPECT_FALSE(child<QComboBox>(form.get(), QStringLiteral("cbfields(6)"))->isEnabled());
}

// Totals past the largest amount show as such, never as a wrapped sum, and Post refuses them as too large.
TEST_P(GLEntryWindowTest, TotalsPastTheRangeOfAnAmountShowAsSuchAndAreNotPosted)
{
    const Money most = *Money::parse(QStringLiteral("99999999999999.99"));
    struct Case {
        const char* name;
        int debitLines;
        int creditLines;
        QString debitTotal;
        QString creditTotal;
    };
    const QList<Case> cases{
        {"credits past the range", 1, 10, most.toCurrencyString(), Money::kOutOfRangeText},
        {"both sides past the range", 10, 10, Money::kOutOfRangeText, Money::kOutOfRangeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int e = addEntry(QStringLiteral("GL %1").arg(c.debitLines));
        for (int i = 0; i < c.debitLines + c.creditLines; ++i)
            db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                     "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount]) VALUES (?, ?, ?, ?)"),
                      {e, QStringLiteral("600000"), (i < c.debitLines ? most : Money()).toVariant(),
                       (i < c.debitLines ? Money() : most).toVariant()});
        open();
        ASSERT_EQ(shownEntry(), e);
        EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), c.debitTotal);
        EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(8)")), c.creditTotal);
        EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(4)")), Money::kOutOfRangeText);
        messages.clear();
        click(buttonOf("cmdPost"));
        EXPECT_EQ(messageTexts(), QStringList{LedgerMessages::kAmountOutOfRange});
        EXPECT_FALSE(posted(e));
        form.reset();
        db().exec(QStringLiteral("DELETE FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {e});
    }
}

// An Update refused because the entry was posted elsewhere leaves Save and Cancel to the user, and
// Cancel drops the edit and shows the entry as it is stored: posted.
// Refused because it was posted elsewhere, the Update leaves no edit held: the entry is shown as stored.
TEST_P(GLEntryWindowTest, AnUpdateRefusedForAPostingElsewhereShowsTheEntryAsStored)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    open();
    ASSERT_TRUE(GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("GL 1")));
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("changed after posting"));
    {
        MessageScript script;
        script.expect(GL_Entry_Module::kLocked + kPostedElsewhere, QString());
        click(buttonOf("cmdUpdate"));
    }
    {
        MessageScript none;
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(buttonOf("cmdAdd")->isVisible());
    EXPECT_EQ(buttonOf("cmdAdd")->text(), QStringLiteral("&Add"));
    EXPECT_FALSE(buttonOf("cmdCancel")->isVisible());
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(5)")), QStringLiteral("Office supplies"));
    EXPECT_TRUE(buttonOf("cmdReverse")->isEnabled());
    EXPECT_FALSE(buttonOf("cmdUpdate")->isEnabled());
    EXPECT_TRUE(buttonOf("cmdClose")->isVisible());
}

TEST_P(GLEntryWindowTest, DeleteTakesTheLinesAlongAndNavigationStopsAtTheEnds)
{
    const int first = addEntry(QStringLiteral("GL 1"));
    const int second = addEntry(QStringLiteral("GL 2"));
    addLine(second, QStringLiteral("600000"), 5, 0);
    addLine(second, QStringLiteral("210000"), 0, 5);
    open();
    EXPECT_EQ(shownEntry(), first);
    click(buttonOf("cmdPrevious")); // beeps, stays
    EXPECT_EQ(shownEntry(), first);
    {
        MessageScript script;
        script.expect(QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled"),
                      QStringLiteral("Information"));
        click(buttonOf("cmdDelete"));
    }
    click(buttonOf("cmdNext"));
    click(buttonOf("cmdNext"));
    EXPECT_EQ(shownEntry(), second);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$5.00"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure that you want delete current GL Entry?"), QString(), Messages::Icon::None,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(buttonOf("cmdDelete"));
    }
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    EXPECT_EQ(lineCount(second), 0);
    EXPECT_EQ(shownEntry(), first);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("lblStatus")), QStringLiteral("Record: 1 of 1"));
}

TEST_P(GLEntryWindowTest, CancelDropsTheNewEntry)
{
    const int first = addEntry(QStringLiteral("GL 1"));
    open();
    click(buttonOf("cmdAdd"));
    ASSERT_TRUE(form->isAdding());
    click(buttonOf("cmdCancel"));
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    EXPECT_EQ(shownEntry(), first);
    EXPECT_EQ(buttonOf("cmdAdd")->text(), QStringLiteral("&Add"));
}

// Two desks add an entry at once and are given one number; the other desk saves first. The second save
// takes the next number and says so: no two entries carry one number. A posting's entries, which carry
// their documents' numbers, are not held to it.
TEST_P(GLEntryWindowTest, TwoDesksAddingAtOnceGetTwoNumbersAndTheSecondIsTold)
{
    const int first = addEntry(QStringLiteral("GL 1"));
    open();
    ASSERT_EQ(shownEntry(), first);
    click(buttonOf("cmdAdd"));
    ASSERT_TRUE(form->isAdding());
    const QString given = textOf(form.get(), QStringLiteral("txtFields(2)"));
    ASSERT_EQ(given, QStringLiteral("GL 2") + todayDigits());
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Office supplies"));

    // The other desk saves its entry, given the same number, first.
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    other->exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                               "[GL TRANS Reference], [GL TRANS Description]) VALUES (?, 'System', ?, '-Created by bob', 'Rent')"),
                {given, QDate::currentDate()});
    // The same entry number once more, from its desk, is refused.
    EXPECT_THROW(other->exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES (?, 'System')"),
                             {given}),
                 DbError);

    const QString stored = QStringLiteral("GL 3") + todayDigits();
    {
        MessageScript script;
        script.expect(
            QStringLiteral("The number %1 was taken by another document meanwhile. This document is saved as %2.").arg(given, stored),
            QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        click(buttonOf("cmdAdd"));
        script.verify();
    }
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(2)")), stored);
    EXPECT_EQ(headerValue(shownEntry(), QStringLiteral("GL TRANS Document #")).toString(), stored);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {given}).toInt(), 1);

    // Stored by Update instead of Save: the same.
    click(buttonOf("cmdAdd"));
    const QString next = textOf(form.get(), QStringLiteral("txtFields(2)"));
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Postage"));
    other->exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES (?, 'System')"), {next});
    messages.clear();
    form->cmdUpdate_Click(); // Update while adding
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("The number %1 was taken by another document meanwhile.").arg(next)))
        << messages.first().text.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {next}).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Description] = 'Postage'")).toInt(), 1);

    // Two postings of one document number (an invoice posted, undone and posted again) stay possible.
    for (int i = 0; i < 2; ++i)
        other->exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES ('INV 7', 'Invoice')"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = 'INV 7'")).toInt(), 2);
}

// Leaving the date box keeps a valid date (the entry stays in its period), fills an empty box with
// today's date and refuses a date that does not exist, keeping the focus in the box.
TEST_P(GLEntryWindowTest, LeavingTheDateBoxKeepsAValidDateAndRefusesAnInvalidOne)
{
    const int e = addEntry(QStringLiteral("GL 1"), QStringLiteral("Rent"), QDate::currentDate().addDays(-20));
    open();
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    auto* date = child<QLineEdit>(form.get(), QStringLiteral("txtFields(0)"));
    const QString stored = QDate::currentDate().addDays(-20).toString(QStringLiteral("MM/dd/yyyy"));
    // The program's one clock, fixed to a day that is not the computer's.
    const QDate fixed(QDate::currentDate().year(), QDate::currentDate().month() == 6 ? 7 : 6, 15);
    Clock::setToday(fixed);
    const QString today = fixed.toString(QStringLiteral("MM/dd/yyyy"));
    struct Case {
        const char* name;
        QString typed;
        QString shown;
        QString message;
    };
    const QList<Case> cases{
        {"tabbing through", stored, stored, {}},
        {"another valid date", QStringLiteral("1/2/2020"), QStringLiteral("01/02/2020"), {}},
        {"empty", QString(), today, {}},
        {"no such day", QStringLiteral("02/30/2026"), QStringLiteral("02/30/2026"),
         QStringLiteral("The date [02/30/2026] in \"Date\" is not a valid date.")},
        {"no date at all", QStringLiteral("soon"), QStringLiteral("soon"),
         QStringLiteral("The date [soon] in \"Date\" is not a valid date.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        date->setFocus();
        date->setText(c.typed);
        {
            MessageScript script;
            if (!c.message.isEmpty())
                script.expect(c.message, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            UiDriver::leave(date);
        }
        EXPECT_EQ(date->text(), c.shown);
        EXPECT_EQ(date->hasFocus(), !c.message.isEmpty());
    }
    // Nothing was written by leaving the box.
    EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Date")).toDate(), QDate::currentDate().addDays(-20));
}

// A date that cannot be, typed into a new entry and tabbed out of, is refused once (not again and again,
// and no other box's message follows), the focus stays in the box, and Save stores nothing while it is
// there: neither no date nor the date the box had.
TEST_P(GLEntryWindowTest, AnImpossibleDateIsRefusedOnceAndNothingIsStored)
{
    open();
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    const int before = count(QStringLiteral("GL Transaction"));
    click(buttonOf("cmdAdd"));
    ASSERT_EQ(buttonOf("cmdAdd")->text(), QStringLiteral("&Save"));
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Rent"));
    auto* date = child<QLineEdit>(form.get(), QStringLiteral("txtFields(0)"));
    for (const QString& typed : {QStringLiteral("13/01/2026"), QStringLiteral("00/00/0000"), QStringLiteral("02/30/2026")}) {
        SCOPED_TRACE(typed.toStdString());
        UiDriver::typeInto(date, typed, UiDriver::Typing::Replace);
        EXPECT_TRUE(UiDriver::tabOutRefused(date, QStringLiteral("The date [%1] in \"Date\" is not a valid date.").arg(typed)));
        messages.clear();
        // Saved as a keyboard user saves (the focus stays in the box).
        buttonOf("cmdAdd")->click();
        EXPECT_EQ(messageTexts().join(QLatin1Char('|')).toStdString(),
                  QStringLiteral("The date [%1] in \"Date\" is not a valid date. Nothing was saved.").arg(typed).toStdString());
        EXPECT_EQ(count(QStringLiteral("GL Transaction")), before);
        EXPECT_EQ(buttonOf("cmdAdd")->text(), QStringLiteral("&Save"));
        EXPECT_EQ(date->text(), typed);
        EXPECT_TRUE(date->hasFocus());
    }
    // Mended, the entry saves with its date.
    UiDriver::typeInto(date, QStringLiteral("01/13/2026"), UiDriver::Typing::Replace);
    messages.clear();
    buttonOf("cmdAdd")->click();
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), before + 1);
    EXPECT_EQ(headerValue(shownEntry(), QStringLiteral("GL TRANS Date")).toDate(), QDate(2026, 1, 13));
}

// In the main window, the date refused by its real message box: once the box is answered and the main
// window is active again, the focus is in the date box, not on the calendar button the Tab went to.
TEST_P(GLEntryWindowTest, AfterTheDateRefusalTheFocusIsBackInTheDateBox)
{
    addEntry(QStringLiteral("GL 1"), QStringLiteral("Rent"), QDate::currentDate());
    MainWindowArea window(QSize(1200, 800));
    QMainWindow& main = window.main();
    ASSERT_TRUE(window.shown());
    const std::shared_ptr<void> formFirst(nullptr, [this](void*) { form.reset(); });
    form = std::make_unique<frm_GL_Entry>();
    window.area()->addSubWindow(form.get())->showMaximized();
    QCoreApplication::processEvents();
    auto* date = child<QLineEdit>(form.get(), QStringLiteral("txtFields(0)"));
    date->setFocus();
    UiDriver::typeInto(date, QStringLiteral("02/30/2026"), UiDriver::Typing::Replace);

    // The program's own message box, answered with OK as it comes up.
    const Messages::Handler scripted = Messages::setHandler({});
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(20);
    QTest::keyClick(date, Qt::Key_Tab);
    const bool active = QTest::qWaitFor([&] { return main.isActiveWindow(); }, 3000);
    QTest::qWait(100);
    answer.stop();
    Messages::setHandler(scripted);
    Forms::setMdiArea(nullptr);
    ASSERT_TRUE(active);
    EXPECT_EQ(shown, QStringList{QStringLiteral("The date [02/30/2026] in \"Date\" is not a valid date.")});
    EXPECT_EQ(QApplication::focusWidget(), date)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    form.reset();
}

// A reference too long for the books is refused naming its box as the window labels it.
TEST_P(GLEntryWindowTest, ATooLongReferenceIsRefusedByItsLabel)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    open();
    UiDriver::setText(form.get(), QStringLiteral("txtFields(3)"), QString(101, QLatin1Char('r')));
    messages.clear();
    click(buttonOf("cmdUpdate"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The value of \"Reference\" is too long: at most 100 characters.")});
    EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Reference")).toString(), QStringLiteral("-Created by "));
}

// A date that does not exist is refused by the period test alone: no second, misleading refusal.
TEST_P(GLEntryWindowTest, PostingWithADateThatDoesNotExistStopsAtTheDateMessage)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    open();
    UiDriver::setText(form.get(), QStringLiteral("txtFields(0)"), QStringLiteral("02/30/2026"));
    messages.clear();
    click(buttonOf("cmdPost"));
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.first().text, QStringLiteral("The date [02/30/2026] is not a valid date."));
    EXPECT_FALSE(posted(e));
}

// Closing with pending changes asks; Yes saves as Update does, No drops, Cancel stays open. Closing all
// windows at once drops without a question, and a posted entry is never saved.
TEST_P(GLEntryWindowTest, ClosingWithChangesAsksToSaveThem)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    struct Case {
        const char* name;
        std::optional<Messages::Answer> answer; // none: no question
        bool closingAll;
        bool stays;
        QString stored;
    };
    const QList<Case> cases{
        {"yes", Messages::Answer::Yes, false, false, QStringLiteral("Rent for March")},
        {"no", Messages::Answer::No, false, false, QStringLiteral("Office supplies")},
        {"cancel", Messages::Answer::Cancel, false, true, QStringLiteral("Office supplies")},
        {"closing all", std::nullopt, true, false, QStringLiteral("Office supplies")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Description] = 'Office supplies'"));
        open();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Rent for March"));
        bool closed = false;
        {
            MessageScript script;
            if (c.answer)
                script.expect(QStringLiteral("Save changes?"), QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                              *c.answer);
            gClosingAllForms = c.closingAll;
            closed = form->close();
            gClosingAllForms = false;
        }
        EXPECT_EQ(closed, !c.stays);
        EXPECT_EQ(form->isVisible(), c.stays);
        EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Description")).toString(), c.stored);
        form.reset();
    }
    {
        SCOPED_TRACE("nothing changed");
        open();
        MessageScript none;
        EXPECT_TRUE(form->close());
        form.reset();
    }
    {
        SCOPED_TRACE("posted elsewhere");
        addLine(e, QStringLiteral("600000"), 5, 0);
        addLine(e, QStringLiteral("210000"), 0, 5);
        db().exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Description] = 'Office supplies'"));
        open();
        UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Changed after posting"));
        ASSERT_TRUE(GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("GL 1")));
        MessageScript none;
        EXPECT_TRUE(form->close());
        form.reset();
        EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Description")).toString(), QStringLiteral("Office supplies"));
    }
}

// Several empty boxes are named in one message by their captions, the first of them given the focus; one
// empty box gets its own message; an empty type becomes "System"; nothing is stored or posted.
TEST_P(GLEntryWindowTest, SaveAndPostNameEveryEmptyBoxInOneMessage)
{
    addEntry(QStringLiteral("GL 1"));
    open();
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    click(buttonOf("cmdAdd"));
    ASSERT_TRUE(form->isAdding());
    struct Case {
        const char* name;
        QStringList emptied;
        QString message;
    };
    const QList<Case> cases{
        {"three boxes",
         {"txtFields(5)", "txtFields(3)", "txtFields(0)"},
         QStringLiteral("There is an empty data in Date, Reference and Description")},
        {"with the type",
         {"cbfields(6)", "txtFields(3)", "txtFields(5)"},
         QStringLiteral("There is an empty data in Reference, Description and GL Type")},
        {"the reference", {"txtFields(3)"}, QStringLiteral("There is an empty data in Reference:")},
        {"the type", {"cbfields(6)"}, QStringLiteral("There is an empty data in GL Type:")},
    };
    const QStringList order{"txtFields(0)", "txtFields(3)", "txtFields(5)", "cbfields(6)"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString day = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        for (const auto& [box, filled] :
             {std::pair{"txtFields(0)", day}, std::pair{"txtFields(3)", QStringLiteral("Lease")},
              std::pair{"txtFields(5)", QStringLiteral("Rent")}, std::pair{"cbfields(6)", QStringLiteral("Assembly")}})
            ASSERT_TRUE(
                UiDriver::setText(form.get(), QString::fromLatin1(box), c.emptied.contains(QString::fromLatin1(box)) ? QString() : filled));
        {
            MessageScript script;
            script.expect(c.message, QStringLiteral("Empty Data"), Messages::Icon::Information, Messages::Buttons::Ok);
            click(buttonOf("cmdAdd"));
        }
        EXPECT_TRUE(form->isAdding());
        const auto first = std::find_if(order.begin(), order.end(), [&](const QString& box) { return c.emptied.contains(box); });
        EXPECT_TRUE(form->control(*first)->hasFocus()) << first->toStdString();
        EXPECT_EQ(textOf(form.get(), QStringLiteral("cbfields(6)")),
                  c.emptied.contains(QStringLiteral("cbfields(6)")) ? QStringLiteral("System") : QStringLiteral("Assembly"));
        EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    }

    // Post of a stored entry whose boxes were emptied: the same message, and the entry stays as stored.
    click(buttonOf("cmdCancel"));
    ASSERT_FALSE(form->isAdding());
    const int entry = shownEntry();
    ASSERT_TRUE(UiDriver::setText(form.get(), QStringLiteral("txtFields(3)"), QString()));
    ASSERT_TRUE(UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QString()));
    {
        MessageScript script;
        script.expect(QStringLiteral("There is an empty data in Reference and Description"), QStringLiteral("Empty Data"));
        click(buttonOf("cmdPost"));
    }
    EXPECT_TRUE(form->control(QStringLiteral("txtFields(3)"))->hasFocus());
    EXPECT_FALSE(posted(entry));
    EXPECT_EQ(headerValue(entry, QStringLiteral("GL TRANS Description")).toString(), QStringLiteral("Office supplies"));
}

// A new entry typed into and closed with Yes is saved with the checks of its Save button.
TEST_P(GLEntryWindowTest, ANewEntryClosedWithYesIsCheckedAndSaved)
{
    addEntry(QStringLiteral("GL 1"));
    open();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    click(buttonOf("cmdAdd"));
    UiDriver::setText(form.get(), QStringLiteral("txtFields(3)"), QStringLiteral("Typed reference"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Save changes?"), QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Yes);
        script.expect(QStringLiteral("There is an empty data in Description:"), QStringLiteral("Empty Data"));
        EXPECT_FALSE(form->close());
    }
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Bank fees"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Save changes?"), QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Yes);
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2);
}

TEST_P(GLEntryWindowTest, PickListsFillTheLineAndFindTheEntry)
{
    const int first = addEntry(QStringLiteral("GL 1"));
    const int second = addEntry(QStringLiteral("GL 2"));
    open();
    auto* view = child<QTableView>(form.get(), QStringLiteral("grdDataGrid"));
    auto* lines = qobject_cast<RecordsetModel*>(view->model());
    ASSERT_TRUE(lines);
    {
        MessageScript none;
        view->setCurrentIndex(lines->index(lines->newRow(), 0));
        whenPickListOpens(QStringLiteral("600000"));
        lines->pressButton(lines->index(lines->newRow(), 0));
        UiDriver::processDeferredDeletes();
    }
    // The chosen account starts a stored line of the shown entry.
    EXPECT_EQ(linesOf(first), QStringList{QStringLiteral("600000 D0.00 C0.00 P<null>")});
    EXPECT_EQ(lines->index(0, 0).data().toString(), QStringLiteral("600000"));

    // Find moves the window to the chosen entry.
    {
        MessageScript none;
        whenPickListOpens(QStringLiteral("GL 2"));
        click(buttonOf("cmdLookupGL"));
        UiDriver::processDeferredDeletes();
    }
    EXPECT_EQ(shownEntry(), second);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("lblStatus")), QStringLiteral("Record: 2 of 2"));
}

// The account's and the project's cell buttons open their own lists; closed unchosen, the line stays as it was.
TEST_P(GLEntryWindowTest, EachCellButtonOpensItsColumnsPickList)
{
    db().exec(QStringLiteral("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name]) VALUES ('P1', 'Bridge')"));
    const int entry = addEntry(QStringLiteral("GL 1"));
    addLine(entry, QStringLiteral("600000"), 25, 0, QStringLiteral("P1"));
    open();
    auto* lines = qobject_cast<RecordsetModel*>(child<QTableView>(form.get(), QStringLiteral("grdDataGrid"))->model());
    ASSERT_TRUE(lines);
    for (const auto& [column, list] : {std::pair{0, "frm_LookupCOA GL Accounts"}, std::pair{3, "frm_LookupProject Project"}}) {
        MessageScript none;
        const QString shown = PickListDriver::listShownBy([&] { lines->pressButton(lines->index(0, column)); });
        UiDriver::processDeferredDeletes();
        EXPECT_EQ(shown.toStdString(), list) << "column " << column;
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D25.00 C0.00 PP1")});
}

TEST_P(GLEntryWindowTest, DeletingALineAsksAndTheTotalsFollowTheStoredLines)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    open();
    auto* view = child<QTableView>(form.get(), QStringLiteral("grdDataGrid"));
    auto* lines = qobject_cast<RecordsetModel*>(view->model());
    ASSERT_TRUE(lines);
    view->setCurrentIndex(lines->index(1, 1));
    const QString question = QStringLiteral("Attempting to delete the data. \rAre you sure?");
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Deleting Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo,
                      Messages::Answer::No);
        EXPECT_FALSE(lines->deleteCurrentRow());
    }
    EXPECT_EQ(lineCount(e), 2);
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Deleting Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo,
                      Messages::Answer::Yes);
        EXPECT_TRUE(lines->deleteCurrentRow());
    }
    EXPECT_EQ(linesOf(e), QStringList{QStringLiteral("600000 D250.00 C0.00 P<null>")});
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(8)")), QStringLiteral("$0.00"));
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(4)")), QStringLiteral("$250.00"));
}

TEST_P(GLEntryWindowTest, TheGridOfANewEntryAsksToSaveItFirst)
{
    addEntry(QStringLiteral("GL 1"));
    open();
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    click(buttonOf("cmdAdd"));
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Rent"));
    auto* view = child<QTableView>(form.get(), QStringLiteral("grdDataGrid"));
    {
        MessageScript script;
        script.expect(QStringLiteral("This Request will save the data to the database? Are sure to continue"),
                      QStringLiteral("Save GL Entry"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        QTest::mouseClick(view->viewport(), Qt::LeftButton);
    }
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    {
        MessageScript script;
        script.expect(QStringLiteral("This Request will save the data to the database? Are sure to continue"),
                      QStringLiteral("Save GL Entry"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        QTest::mouseClick(view->viewport(), Qt::LeftButton);
    }
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2);
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(5)")), QStringLiteral("Rent"));
}

// A new entry opened from the menu (the company has none yet) is wide enough for every line column and
// the record label.
TEST_P(GLEntryWindowTest, ANewEntryOpensWideEnoughForItsColumnsAndRecordLabel)
{
    QMdiArea area;
    area.resize(1280, 720);
    area.show();
    Forms::setMdiArea(&area);
    JournalMenuEntries::Install();
    {
        MessageScript script;
        script.expect(QStringLiteral("GL Entry is empty. Creating new GL Entry."), QStringLiteral("Information"));
        ASSERT_TRUE(MenuDispatch::run(QStringLiteral("mnuAccountingGLEntry")));
    }
    QApplication::processEvents();
    frm_GL_Entry* shown = Forms::find<frm_GL_Entry>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isAdding());
    auto* view = child<QTableView>(shown, QStringLiteral("grdDataGrid"));
    // Each column as wide as the window sets it (the last, Project, at least 120), and all of them inside the grid.
    const int last = view->model()->columnCount() - 1;
    for (int c = 0; c <= last; ++c)
        EXPECT_GE(view->columnWidth(c), std::max(view->horizontalHeader()->sectionSizeHint(c), c == last ? 120 : 95)) << c;
    EXPECT_LE(view->columnViewportPosition(last) + view->columnWidth(last), view->viewport()->width()) << "every line column shows";
    auto* status = child<QLabel>(shown, QStringLiteral("lblStatus"));
    EXPECT_GE(status->width(), status->sizeHint().width()) << "the record label shows whole";
    Forms::closeAll();
    UiDriver::processDeferredDeletes();
    Forms::setMdiArea(nullptr);
}

TEST_P(GLEntryWindowTest, TheAccountingMenuShowsTheOneWindow)
{
    addEntry(QStringLiteral("GL 1"));
    JournalMenuEntries::Install();
    ASSERT_TRUE(MenuDispatch::available(QStringLiteral("mnuAccountingGLEntry")));
    ASSERT_TRUE(MenuDispatch::run(QStringLiteral("mnuAccountingGLEntry")));
    frm_GL_Entry* shown = Forms::find<frm_GL_Entry>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("GL Entry"));
    ASSERT_TRUE(MenuDispatch::run(QStringLiteral("mnuAccountingGLEntry")));
    EXPECT_EQ(Forms::find<frm_GL_Entry>(), shown);
    shown->close();
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(Forms::find<frm_GL_Entry>());
}

TORVIK_ON_EVERY_BACKEND(GLEntryWindowTest);

// Typing into the grid as the user does: a click on the cell, the keys, and Tab (or Return) to leave it.
class GLEntryTypingTest : public GLEntryWindowTest {
protected:
    QTableView* view() { return child<QTableView>(form.get(), QStringLiteral("grdDataGrid")); }
    RecordsetModel* lines() { return qobject_cast<RecordsetModel*>(view()->model()); }
    void openActive()
    {
        open();
        form->resize(1280, 800);
        ASSERT_TRUE(UiDriver::showActive(form.get()));
    }
    void clickCell(int row, int column) { GridTyping::clickCell(view(), row, column); }
    // Types into the current cell and leaves it with the key.
    void typeKeys(const QString& text, Qt::Key leave = Qt::Key_Tab) { GridTyping::typeKeys(view(), text, leave); }
    int newRow() { return view()->model()->rowCount() - 1; }
    QString cellText(int row, int column) { return view()->model()->index(row, column).data().toString(); }
};

// The grid of a new entry saves the entry when it is entered; the keys typed next make its first line.
TEST_P(GLEntryTypingTest, TheFirstLineOfANewEntryIsTypedAndKept)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("GL Entry is empty. Creating new GL Entry."), QStringLiteral("Information"));
        openActive();
    }
    UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Rent"));
    {
        MessageScript script;
        script.expect(QStringLiteral("This Request will save the data to the database? Are sure to continue"),
                      QStringLiteral("Save GL Entry"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        clickCell(newRow(), 0);
    }
    ASSERT_FALSE(form->isAdding());
    const int entry = shownEntry();
    ASSERT_GT(entry, 0);
    {
        MessageScript none;
        typeKeys(QStringLiteral("600000"));
        typeKeys(QStringLiteral("250"), Qt::Key_Return);
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D250.00 C0.00 P<null>")});
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(9)")), QStringLiteral("$250.00"));
}

// Tabbing into the lines of a new entry: a header that could not be saved names its empty box and puts
// the focus there, with no question; a complete one is offered for saving. A line is told it lacks its
// account when it is left, not when one of its cells is entered.
TEST_P(GLEntryTypingTest, TabbingIntoTheLinesAsksOnlyForAHeaderThatCanBeSaved)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("GL Entry is empty. Creating new GL Entry."), QStringLiteral("Information"));
        openActive();
    }
    // The box the Tab key leaves for the grid.
    QWidget* before = view()->previousInFocusChain();
    while (before != view()
           && (view()->isAncestorOf(before) || !(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled()
               || before->focusProxy()))
        before = before->previousInFocusChain();
    ASSERT_NE(before, view());
    const auto tabIntoTheGrid = [&] {
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    {
        MessageScript script;
        script.expect(QStringLiteral("There is an empty data in Description:"), QStringLiteral("Empty Data"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        tabIntoTheGrid();
    }
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtFields(5)"));
    EXPECT_TRUE(form->isAdding());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rent"));
    {
        MessageScript script;
        script.expect(QStringLiteral("This Request will save the data to the database? Are sure to continue"),
                      QStringLiteral("Save GL Entry"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        tabIntoTheGrid();
    }
    ASSERT_FALSE(form->isAdding());
    EXPECT_TRUE(view()->hasFocus());
    const int entry = shownEntry();
    // An amount typed before the account: nothing said on the way in.
    {
        MessageScript none;
        clickCell(newRow(), 1);
        typeKeys(QStringLiteral("250"));
    }
    // Leaving the line for another one: it goes back to its account.
    {
        MessageScript script;
        script.expect(QStringLiteral("Please choose the account of this line first."), QStringLiteral("Error Selection"),
                      Messages::Icon::Information, Messages::Buttons::Ok);
        clickCell(newRow(), 0);
    }
    EXPECT_EQ(view()->currentIndex().row(), 0);
    EXPECT_EQ(view()->currentIndex().column(), 0);
    {
        MessageScript none;
        typeKeys(QStringLiteral("600000"), Qt::Key_Return);
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D250.00 C0.00 P<null>")});
}

// A refusal on the way into the lines, met in a real message box: said once, by a click or by Tab, and
// the focus stays in the box it names, though the box gives the focus back to the lines as it closes.
TEST_P(GLEntryTypingTest, ARefusalOnTheWayIntoTheLinesIsSaidOnceAndTheFocusStaysInItsBox)
{
    MainWindowArea main;
    ASSERT_TRUE(main.shown());
    const std::shared_ptr<void> formFirst(nullptr, [this](void*) { form.reset(); });
    {
        MessageScript script;
        script.expect(QStringLiteral("GL Entry is empty. Creating new GL Entry."), QStringLiteral("Information"));
        form = std::make_unique<frm_GL_Entry>();
        main.area()->addSubWindow(form.get())->showMaximized();
        QCoreApplication::processEvents();
    }
    UiDriver::setText(form.get(), QStringLiteral("txtFields(3)"), QStringLiteral("Rent for May"));
    const QStringList once{QStringLiteral("There is an empty data in Description:")};
    {
        RealMessageBoxes boxes;
        clickCell(newRow(), 0);
        boxes.settle();
        EXPECT_EQ(boxes.shown(), once) << "by a click";
    }
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtFields(5)"));
    {
        RealMessageBoxes boxes;
        QWidget* before = view()->previousInFocusChain();
        while (before != view()
               && (view()->isAncestorOf(before) || !(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled()
                   || before->focusProxy()))
            before = before->previousInFocusChain();
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        boxes.settle();
        EXPECT_EQ(boxes.shown(), once) << "by Tab";
    }
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtFields(5)"));
    // What was typed is kept, and the window goes on: the description typed, the lines are entered.
    EXPECT_EQ(UiDriver::textOf(form.get(), QStringLiteral("txtFields(3)")), QStringLiteral("Rent for May"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("May"));
    {
        MessageScript script;
        script.expect(QStringLiteral("This Request will save the data to the database? Are sure to continue"),
                      QStringLiteral("Save GL Entry"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        clickCell(newRow(), 0);
    }
    EXPECT_FALSE(form->isAdding());
    EXPECT_TRUE(view()->hasFocus());
}

// Two lines without their account: going from one to the other sends the grid back to the line left,
// told once, and does not bounce between them.
TEST_P(GLEntryTypingTest, TwoLinesWithoutTheirAccountAreToldOnceWithoutBouncing)
{
    const int entry = addEntry(QStringLiteral("GL 1"));
    addLine(entry, QString(), 20, 0);
    addLine(entry, QString(), 0, 20);
    openActive();
    {
        RealMessageBoxes boxes;
        clickCell(1, 0);
        boxes.settle();
        EXPECT_EQ(boxes.shown(), QStringList{QStringLiteral("Please choose the account of this line first.")});
    }
    EXPECT_EQ(view()->currentIndex().row(), 0);
    EXPECT_EQ(view()->currentIndex().column(), 0);
    // Answered at once, as a test answers it: once too, with no end of going back and forth.
    {
        MessageScript script;
        script.expect(QStringLiteral("Please choose the account of this line first."), QStringLiteral("Error Selection"),
                      Messages::Icon::Information, Messages::Buttons::Ok);
        clickCell(1, 0);
    }
    EXPECT_EQ(view()->currentIndex().row(), 0);
}

TEST_P(GLEntryTypingTest, TypedOrPickedAccountsAreCheckedAgainstTheChart)
{
    const int entry = addEntry(QStringLiteral("GL 1"));
    openActive();
    const QString notInChart = QStringLiteral("Account \"999999\" is not in the chart of accounts.");
    const QString heading = QStringLiteral("Account \"100000\" is a heading (Report Title) and takes no postings.");

    // Refused on a new line: the message, and no line.
    for (const auto& [typed, message] : {std::pair{QStringLiteral("999999"), notInChart}, std::pair{QStringLiteral("100000"), heading}}) {
        SCOPED_TRACE(typed.toStdString());
        MessageScript script;
        script.expect(message, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        clickCell(newRow(), 0);
        typeKeys(typed);
        script.verify();
        EXPECT_EQ(lineCount(entry), 0);
        EXPECT_EQ(view()->model()->rowCount(), 1); // the new row alone
    }

    // Taken (blanks around it dropped), and the amounts typed after it.
    {
        MessageScript none;
        clickCell(newRow(), 0);
        typeKeys(QStringLiteral("600000 "));
        typeKeys(QStringLiteral("75"), Qt::Key_Return);
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D75.00 C0.00 P<null>")});

    // Refused on a stored line: the line keeps its account.
    {
        MessageScript script;
        script.expect(heading, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        clickCell(0, 0);
        typeKeys(QStringLiteral("100000"));
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D75.00 C0.00 P<null>")});
    EXPECT_EQ(cellText(0, 0), QStringLiteral("600000"));

    // The pick list shows the headings too: a heading picked is refused the same way.
    {
        MessageScript script;
        script.expect(heading, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        view()->setCurrentIndex(lines()->index(lines()->newRow(), 0));
        whenPickListOpens(QStringLiteral("100000"));
        lines()->pressButton(lines()->index(lines()->newRow(), 0));
        UiDriver::processDeferredDeletes();
    }
    EXPECT_EQ(linesOf(entry), QStringList{QStringLiteral("600000 D75.00 C0.00 P<null>")});
    // A picked account of the chart is taken.
    {
        MessageScript none;
        view()->setCurrentIndex(lines()->index(lines()->newRow(), 0));
        whenPickListOpens(QStringLiteral("210000"));
        lines()->pressButton(lines()->index(lines()->newRow(), 0));
        UiDriver::processDeferredDeletes();
    }
    EXPECT_EQ(linesOf(entry), (QStringList{QStringLiteral("600000 D75.00 C0.00 P<null>"), QStringLiteral("210000 D0.00 C0.00 P<null>")}));
}

// A new entry's reference names the user who made it, and nobody when there is no name; so does
// leaving the reference box of a stored entry.
TEST_P(GLEntryTypingTest, TheReferenceNamesOnlyAUserThereIs)
{
    addEntry(QStringLiteral("GL 1"));
    struct Case {
        QString user, added, typedAndLeft;
    } cases[] = {
        {QString(), QString(), QStringLiteral("Lease 12")},
        {QStringLiteral("ann"), QStringLiteral("-Created by ann"), QStringLiteral("Lease 12-Created by ann")},
    };
    openActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        gCreatedByUser = c.user;
        click(buttonOf("cmdAdd"));
        EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(3)")), c.added);
        click(buttonOf("cmdCancel"));
        UiDriver::typeInto(form.get(), QStringLiteral("txtFields(3)"), QStringLiteral("Lease 12"), UiDriver::Typing::Replace);
        UiDriver::leave(form.get(), QStringLiteral("txtFields(3)"));
        EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(3)")), c.typedAndLeft);
    }
}

TORVIK_ON_EVERY_BACKEND(GLEntryTypingTest);
