// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/CompanyCommands.h"
#include "common/CompanyCreator.h"
#include "common/MessageRecorder.h"
#include "common/Primary_SUB.h"
#include "companydata/OpeningNotices.h"
#include "frame/FrameHooks.h"
#include "frame/Main_About.h"
#include "frame/SQLLogin.h"
#include "frame/frmOpen.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/SqlScript.h"
#include "platform/ui/MenuDispatch.h"
#include "support/EnvironmentValue.h"
#include "support/TcpRelay.h"
#include "support/TestCompany.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The main window as the commands see it.
struct StubHooks : FrameHooks {
    // Zero shows that a command stopped before it touched the windows; calls that end in a refusal
    // are counted as well.
    int closeAllCalls = 0;
    // Set by a test to play a window that will not close, which makes CloseAllForms() report
    // failure.
    bool windowRefuses = false;
    // Three states: empty means that no command touched the menus, which the tests keep apart from
    // menus switched off. A refused Open must leave it empty, while CloseCompany() must set it to
    // false.
    std::optional<bool> menus;
    // A marker no command writes, so a test can tell a status left alone from one set to some
    // other text, even an empty one.
    QString company = QStringLiteral("(unchanged)");
    QString login = QStringLiteral("(unchanged)");
    bool CloseAllForms() override
    {
        ++closeAllCalls;
        return !windowRefuses;
    }
    void EnableCompanyMenus(bool enabled) override { menus = enabled; }
    void SetCompanyStatus(const QString& text) override { company = text; }
    void SetLoginStatus(const QString& text) override { login = text; }
    QWidget* FrameWindow() override { return nullptr; }
};

// Runs `act` on the dialog of type T once its modal loop runs.
template <typename T> void whenShown(std::function<void(T*)> act, int tries = 20)
{
    // The timer fires only once an event loop runs, so this has to be called before the command
    // that opens the dialog and blocks in it. With tries at 20 the dialog is looked for up to 21
    // times: each miss queues another look with one try less, and the look at 0 is the last.
    QTimer::singleShot(0, [act, tries] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                act(d);
                if (d->isVisible())
                    d->reject(); // a test that forgot to close the dialog must not hang
                // Leaves the loop at once: the list of widgets was taken before the action ran,
                // and the action may have destroyed some of them.
                return;
            }
        if (tries > 0)
            whenShown<T>(act, tries - 1);
    });
}

struct Login {
    QString server, user, password;
};

class CompanyCommandsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base class makes a company and leaves it open. Tests that need to start without one
        // close it themselves.
        CompanyTest::SetUp();
        // The global points into this fixture, so TearDown() clears it before the fixture is gone.
        gFrameHooks = &hooks;
        if (GetParam() == Backend::SQLite) {
            // The embedded store has no login, so user and password stay empty and the checks that
            // build on them must allow for that.
            login = {Server::kLocal, {}, {}};
        } else {
            const auto pg = ConnectionString::parse(qEnvironmentVariable("TORVIK_TEST_PG"));
            login = {pg.value(ConnKeys::DataSource), pg.value(ConnKeys::UserId), pg.value(ConnKeys::Password)};
        }
    }
    void TearDown() override
    {
        gFrameHooks = nullptr;
        // The script path outlives a test. Setting it back to empty keeps the broken or absent
        // script of one test out of the next.
        CompanyCommands::setScriptPath({});
        // A SetUp that failed (the server out of reach) made no company and no databases.
        if (!company_) {
            CompanyTest::TearDown();
            return;
        }
        // Copied rather than referenced, because it is used for dropping databases after the base
        // class has torn its company down.
        const Server server = company_->server();
        CompanyTest::TearDown();
        for (const QString& name : made)
            try {
                // Names are noted before their databases are made, and some tests drop them on
                // their own, so a drop may well fail here. Each name has its own try block, so one
                // failure does not keep the rest from being dropped.
                server.dropDatabase(name);
            } catch (...) {
            }
    }

    void fillOpen(frmOpen* d)
    {
        // Only types the login. The caller clicks Connect, so a test can change a field or break
        // the connection in between.
        d->Text1->setText(login.server);
        d->Text2->setText(login.user);
        d->Text3->setText(login.password);
    }
    void fillNew(SQLLogin* d, const QString& database)
    {
        d->Text1->setText(login.server);
        d->Text2->setText(login.user);
        d->Text3->setText(login.password);
        d->Text4->setText(database);
        // Unlike fillOpen(), this also presses the button that starts the work, so the dialog is
        // submitted when the helper returns.
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    }
    // Answers the warning with Yes and fills the dialog that follows, as long as answers say Yes.
    void fillNewOnEveryWarning(MessageRecorder& messages, const QString& database)
    {
        // Runs while a message is being shown, when the front of answers is still the reply to
        // that very message. With Yes, Ok, No the first warning sees Yes and queues the filling of
        // the dialog; the second sees No and queues nothing, as no dialog will follow. An empty
        // list counts as Yes. The recorder is captured by reference and so must outlive the
        // command.
        messages.onMessage = [this, &messages, database](const Messages::Message& m) {
            if (m.text.startsWith(QStringLiteral("Warning:"))
                && (messages.answers.empty() || messages.answers.front() == Messages::Answer::Yes))
                whenShown<SQLLogin>([this, database](SQLLogin* d) { fillNew(d, database); });
        };
    }
    // Open Company through its dialog: connects, chooses `database` when listed (with Open, after
    // `beforeOpen`) and tells whether it was listed.
    bool openThroughTheDialog(const QString& database, bool* opened = nullptr, const std::function<void()>& beforeOpen = {})
    {
        // The lambda below writes to this local by reference. That holds because OpenCompany()
        // returns only after the dialog has closed, while this function is still running.
        bool listed = false;
        whenShown<frmOpen>([&](frmOpen* d) {
            fillOpen(d);
            QTest::mouseClick(d->Command1, Qt::LeftButton);
            const auto found = d->cbCommands->findItems(database, Qt::MatchExactly);
            // Exactly one match is asked for, so a name listed twice counts as not listed, just
            // like one that is absent.
            listed = found.size() == 1;
            // Leaves the dialog open on purpose: whenShown() then rejects it, and OpenCompany()
            // ends as if cancelled.
            if (!listed)
                return;
            d->cbCommands->setCurrentItem(found.front());
            // The moment between reading the list and opening from it. A test uses it to cut the
            // server or drop the database after the entry was chosen.
            if (beforeOpen)
                beforeOpen();
            QTest::mouseClick(d->Command2[0], Qt::LeftButton);
        });
        const bool done = CompanyCommands::OpenCompany(nullptr);
        if (opened)
            *opened = done;
        return listed;
    }
    // Open was refused with that message: the company open before is open still, with its windows.
    void expectRefusedKeepingTheCompany(const MessageRecorder& messages, const QString& message, const QString& before)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers still
        // have to look whether a message exists before they read its text.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, message);
        EXPECT_TRUE(CompanyDb::isOpen());
        EXPECT_EQ(gConnectionString, before);
        // The refusal has to come before the windows are closed, or the user would lose them for a
        // company that never opened.
        EXPECT_EQ(hooks.closeAllCalls, 0);
        EXPECT_FALSE(hooks.menus.has_value());
        EXPECT_EQ(hooks.company, "(unchanged)");
        // A query goes further than isOpen(): it shows that the connection still answers and still
        // reaches a company with its four seeded rows.
        EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE]")).toInt(), 4);
    }
    // A New Company that failed: the company open before is open still, its menus and status as they were.
    void expectTheCompanyBeforeOpen(const QString& before)
    {
        // closeAllCalls is not checked here, as it is for a refused Open: New Company closes the
        // windows before its dialog is filled in, so they are gone even when it fails.
        EXPECT_TRUE(CompanyDb::isOpen());
        EXPECT_EQ(gConnectionString, before);
        EXPECT_FALSE(hooks.menus.has_value());
        EXPECT_EQ(hooks.company, "(unchanged)");
        // A failed check above does not stop the helper, so the query is made only when there is a
        // company to ask.
        if (CompanyDb::isOpen()) {
            EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE]")).toInt(), 4);
        }
    }
    // From here on the dialogs log in through a relay to the test server, which the test can cut.
    std::unique_ptr<TcpRelay> loginThroughARelay()
    {
        // The data source has the form host:port. Section 0 goes to the relay as the host and
        // section 1 as the port, so "db:5432" would give "db" and 5432.
        const QString server = ConnectionString::parse(qEnvironmentVariable("TORVIK_TEST_PG")).value(ConnKeys::DataSource);
        auto relay = std::make_unique<TcpRelay>(server.section(QLatin1Char(':'), 0, 0).toLatin1().constData(),
                                                server.section(QLatin1Char(':'), 1).toInt());
        // Only what the dialogs type is redirected. The fixture's own server object keeps its
        // direct path, so a test can still look at the server while the relay is cut. The caller
        // owns the relay and has to keep it for as long as the dialogs use it.
        login.server = QStringLiteral("127.0.0.1:%1").arg(relay->port());
        return relay;
    }
    QString newName()
    {
        // The counter is shared by the tests of one process and the process id tells processes
        // apart, so runs that share a server do not collide: process 4711 starts with
        // torvik_nc4711_0, then torvik_nc4711_1.
        static int counter = 0;
        // Noted for TearDown() before anything is made under the name, so it is cleaned up even if
        // the test stops halfway.
        made << QStringLiteral("torvik_nc%1_%2").arg(QCoreApplication::applicationPid()).arg(counter++);
        return made.back();
    }
    void expectNoSecret(const MessageRecorder& messages)
    {
        // An empty text is contained in every text, so without a password the checks below would
        // fail on any message.
        if (login.password.isEmpty())
            return;
        for (const auto& m : messages.shown)
            EXPECT_FALSE(m.text.contains(login.password));
        EXPECT_FALSE(hooks.company.contains(login.password));
        EXPECT_FALSE(hooks.login.contains(login.password));
    }
    QString setupMessage() const
    {
        // Compared as a whole, so spacing and punctuation have to match the program's message
        // exactly.
        return QStringLiteral("Setup Module is not completed in Chart Of Accounts , you have to complete the Module before "
                              "you could continue to the other module.Use the checklist to complete it.");
    }

    StubHooks hooks;
    Login login;
    // Databases that TearDown() drops once the base class is done, whether or not they were ever
    // created.
    QStringList made;
};

TEST_P(CompanyCommandsTest, ConnectListsTheDatabasesAndOpenMakesOneTheCompany)
{
    MessageRecorder messages;
    const QString name = company_->name();
    // The fixture's company is closed first, so the open company found at the end can only come
    // from the dialog.
    CompanyDb::close();
    bool listed = false;
    whenShown<frmOpen>([&](frmOpen* d) {
        EXPECT_EQ(d->windowTitle(), "Connect to server");
        EXPECT_EQ(d->Text3->echoMode(), QLineEdit::Password);
        // Until the login is done only Connect is offered, and Enter triggers it. Afterwards the
        // roles swap: Connect is disabled and Open becomes the enabled default button.
        EXPECT_FALSE(d->Command2[0]->isEnabled());
        EXPECT_TRUE(d->Command1->isDefault());
        fillOpen(d);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        EXPECT_FALSE(d->Command1->isEnabled());
        EXPECT_TRUE(d->Command2[0]->isEnabled());
        EXPECT_TRUE(d->Command2[0]->isDefault());
        // The first row is chosen as soon as the list is there, so Open has something to act on.
        // The test then moves to its own company, which need not be the first.
        EXPECT_EQ(d->cbCommands->currentRow(), 0);
        const auto found = d->cbCommands->findItems(name, Qt::MatchExactly);
        listed = found.size() == 1;
        // These are databases every PostgreSQL server has for itself, and they hold no company.
        // For the embedded store the check holds without effort.
        EXPECT_TRUE(d->cbCommands->findItems(QStringLiteral("postgres"), Qt::MatchExactly).isEmpty());
        EXPECT_TRUE(d->cbCommands->findItems(QStringLiteral("template1"), Qt::MatchExactly).isEmpty());
        if (listed)
            d->cbCommands->setCurrentItem(found.front());
        QTest::mouseClick(d->Command2[0], Qt::LeftButton);
    });
    EXPECT_TRUE(CompanyCommands::OpenCompany(nullptr));
    EXPECT_TRUE(listed);
    ASSERT_TRUE(CompanyDb::isOpen());
    // The string has to equal the one the server object builds for this name, so the login typed
    // in the dialog must have led to the same connection.
    EXPECT_EQ(gConnectionString, company_->server().connectionFor(name).toString());
    EXPECT_EQ(hooks.closeAllCalls, 1);
    EXPECT_EQ(hooks.company, QStringLiteral("Company database %1 on %2 server").arg(name, company_->server().name()));
    // With the embedded store the user is empty, and the text ends after "Logged as ".
    EXPECT_EQ(hooks.login, QStringLiteral("Logged as ") + login.user);
    EXPECT_EQ(hooks.menus, true);
    // One message and no more: the new company's setup is still incomplete, and nothing else is to
    // be said.
    EXPECT_EQ(messages.texts(), std::vector<QString>{setupMessage()});
    expectNoSecret(messages);
}

// "Use the checklist to complete it.": once it is answered the checklist opens; a company whose setup is
// complete opens without it.
TEST_P(CompanyCommandsTest, ACompanyWithItsSetupIncompleteOpensTheChecklist)
{
    std::vector<QString> order;
    MessageRecorder messages;
    // Puts a recorder in place of the real checklist window. It notes how many messages had been
    // shown when it ran, so "after 1 message(s)" proves that the message came before the
    // checklist. It captures locals by reference, which is why it is removed at the end of the
    // test.
    MenuDispatch::set(QStringLiteral("mnuDataSYS_Setup_Checklist"), MenuAction::form([&] {
                          order.push_back(QStringLiteral("checklist after %1 message(s)").arg(messages.shown.size()));
                      }));
    const QString name = company_->name();
    CompanyDb::close();
    EXPECT_TRUE(openThroughTheDialog(name));
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("checklist after 1 message(s)")});

    order.clear();
    // The table is brought down to a single fresh row and then every setup column is set to 1,
    // which makes the setup complete. The company opened through the dialog just above is the one
    // changed here; it is closed again so that the next opening reads the new state.
    CompanyDb::db().exec(QStringLiteral("DELETE FROM [SYS Setup]"));
    CompanyDb::db().exec(QStringLiteral("INSERT INTO [SYS Setup] DEFAULT VALUES"));
    for (const QString& column : Primary_SUB::SetupColumns())
        CompanyDb::db().exec(QStringLiteral("UPDATE [SYS Setup] SET [%1] = 1").arg(column));
    CompanyDb::close();
    EXPECT_TRUE(openThroughTheDialog(name));
    // The list was cleared before, so an empty one means that the second opening did not call the
    // checklist.
    EXPECT_TRUE(order.empty());
    MenuDispatch::remove(QStringLiteral("mnuDataSYS_Setup_Checklist"));
}

TEST_P(CompanyCommandsTest, OpenSaysWhatTheAreasHaveToTellOfTheCompany)
{
    // Both flags are static because the source stays registered after the test has ended. The test
    // runs once for each backend, so sourceGiven keeps it from being added twice, and telling
    // keeps it quiet while other tests open companies.
    static bool telling = false;
    static bool sourceGiven = false;
    if (!sourceGiven) {
        OpeningNotices::add([](Database&) {
            Notices n;
            if (telling)
                n.add(QStringLiteral("Work left unfinished."), QStringLiteral("Information"), Notice::Severity::Information);
            return n;
        });
        sourceGiven = true;
    }
    telling = true;
    MessageRecorder messages;
    const QString name = company_->name();
    CompanyDb::close();
    EXPECT_TRUE(openThroughTheDialog(name));
    telling = false;
    // The order counts too: the message on the setup comes first, then what the source had to
    // tell.
    EXPECT_EQ(messages.texts(), (std::vector<QString>{setupMessage(), QStringLiteral("Work left unfinished.")}));
}

TEST_P(CompanyCommandsTest, CompanyOfANewerProgramIsRefusedWithItsReason)
{
    MessageRecorder messages;
    const QString name = company_->name();
    // Raising the stored version by one makes the company look as if a later program had written
    // it. This has to happen before the close, while the database can still be reached.
    db().exec(QStringLiteral("UPDATE [SYS Schema Version] SET [SYS SCH Version] = [SYS SCH Version] + 1"));
    CompanyDb::close();
    whenShown<frmOpen>([&](frmOpen* d) {
        fillOpen(d);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        const auto found = d->cbCommands->findItems(name, Qt::MatchExactly);
        // A failure here leaves only the lambda. The dialog is still visible then, and whenShown()
        // rejects it, so the test goes on instead of waiting.
        ASSERT_EQ(found.size(), 1);
        d->cbCommands->setCurrentItem(found.front());
        QTest::mouseClick(d->Command2[0], Qt::LeftButton);
    });
    EXPECT_FALSE(CompanyCommands::OpenCompany(nullptr));
    EXPECT_FALSE(CompanyDb::isOpen());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("made by a newer version of the program")))
        << messages.shown[0].text.toStdString();
    // The menus may have been left alone or switched off; what must not happen is that they are
    // enabled with no company open.
    EXPECT_NE(hooks.menus, true);
}

TEST_P(CompanyCommandsTest, DoubleClickOpensLikeOpen)
{
    MessageRecorder messages;
    const QString name = company_->name();
    whenShown<frmOpen>([&](frmOpen* d) {
        fillOpen(d);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        const auto found = d->cbCommands->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // The rectangle of an item is given in viewport coordinates, so an item scrolled out of
        // view would lie outside it and the clicks would miss.
        d->cbCommands->scrollToItem(found.front());
        d->cbCommands->setCurrentItem(found.front());
        const QRect r = d->cbCommands->visualItemRect(found.front());
        // Item views take mouse events on their viewport, not on the list itself. A plain click
        // comes first, as it does when a user double-clicks.
        QTest::mouseClick(d->cbCommands->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(d->cbCommands->viewport(), Qt::LeftButton, {}, r.center());
    });
    EXPECT_TRUE(CompanyCommands::OpenCompany(nullptr));
    EXPECT_EQ(gConnectionString, company_->server().connectionFor(name).toString());
    EXPECT_EQ(hooks.menus, true);
}

TEST_P(CompanyCommandsTest, CancelAndOpenWithoutChoiceChangeNothing)
{
    MessageRecorder messages;
    const QString before = gConnectionString;
    bool stayed = false;
    whenShown<frmOpen>([&](frmOpen* d) {
        fillOpen(d);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        // Connecting has chosen the first row by itself, so both the selection and the current
        // item are taken away to reach a state with no choice.
        d->cbCommands->clearSelection();
        d->cbCommands->setCurrentItem(nullptr);
        QTest::mouseClick(d->Command2[0], Qt::LeftButton);
        // Noted before Cancel is pressed, since after that the dialog is hidden in any case.
        stayed = d->isVisible();
        QTest::mouseClick(d->Command2[1], Qt::LeftButton);
    });
    EXPECT_FALSE(CompanyCommands::OpenCompany(nullptr));
    EXPECT_TRUE(stayed) << "Open with no database chosen does nothing";
    EXPECT_EQ(gConnectionString, before);
    EXPECT_TRUE(CompanyDb::isOpen());
    EXPECT_EQ(hooks.closeAllCalls, 0);
    EXPECT_EQ(hooks.company, "(unchanged)");
    EXPECT_FALSE(hooks.menus.has_value());
    EXPECT_TRUE(messages.shown.empty());

    whenShown<frmOpen>([](frmOpen* d) { d->close(); });
    EXPECT_FALSE(CompanyCommands::OpenCompany(nullptr)) << "the close box counts as Cancel";
    EXPECT_EQ(hooks.closeAllCalls, 0);
}

// A file of the store that holds no company is listed (it has a company's name) but refused on Open,
// and left exactly as it was: the database driver would have made an empty file a database.
TEST_P(CompanyCommandsTest, StoreFileWithoutACompanyIsRefusedUntouched)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "company files are the embedded store's";
    const Server& server = company_->server();
    // The third case needs a genuine SQLite file that lacks only the company's tables. It is built
    // through the store, read as bytes, and its database is dropped so that only the copy remains.
    QByteArray sqliteWithoutCompany;
    {
        const QString name = newName();
        auto other = Database::open(server.connectionFor(name), true);
        other->execDdl(QStringLiteral("CREATE TABLE [Other] ([X] INTEGER)"));
        // Turns off the write-ahead log, so that the whole content is in the main file and not
        // partly in a file beside it.
        other->query(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // The connection has to be closed before the bytes are read, or the file might still be in
        // use.
        other.reset();
        QFile f(server.companyFile(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sqliteWithoutCompany = f.readAll();
        server.dropDatabase(name);
    }
    struct Case {
        const char* what;
        QByteArray content;
        // Compared with the detail of the error, which tells the three cases apart although the
        // message shown to the user is the same for each.
        const char* detail;
    } cases[] = {
        {"an empty file", QByteArray(), "an empty file"},
        {"a text file", QByteArray("Company: Acme\nBooks: none\n"), "not an SQLite database"},
        {"another program's database", sqliteWithoutCompany, "no table \"SYS Company\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = newName();
        const QString file = server.companyFile(name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QString before = gConnectionString;
        MessageRecorder messages;
        bool opened = true;
        // The file is listed because the list goes by its name; its content is looked at only on
        // Open, which is why listed is true and opened is false.
        EXPECT_TRUE(openThroughTheDialog(name, &opened));
        EXPECT_FALSE(opened);
        expectRefusedKeepingTheCompany(messages, QStringLiteral("\"%1\" holds no company: it is not a company database.").arg(file),
                                       before);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.content) << "the file is left as it was";
        // These are the files SQLite puts beside a database it works on. None of them may be
        // there, as a refused file must not gain neighbours.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(file + QLatin1String(suffix))) << suffix;
        try {
            // Asked directly as well, because the dialog shows only the text, while the kind and
            // the detail are in the exception.
            server.checkCompany(name);
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotACompany);
            EXPECT_EQ(e.detail(), QString::fromLatin1(c.detail));
        }
    }
}

// A company file that cannot be written to is said to be read-only, not to be no company, and is not
// opened: every window would fail on its first save.
TEST_P(CompanyCommandsTest, ReadOnlyCompanyFileIsRefusedAsReadOnly)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "company files are the embedded store's";
    const Server& server = company_->server();
    const QString name = newName();
    {
        CompanyCreator().create(server, name);
        CompanyDb::close();
    }
    // The company made above is the one to be refused. The fixture's own company is opened again,
    // so that there is one open before whose state can be checked afterwards.
    CompanyDb::open(company_->connectionString());
    const QString file = server.companyFile(name);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The superuser writes to any file the system lets it: mark the file unchangeable then.
    bool immutable = false;
    // Still writable after the permissions were taken away means that they do not bind this user.
    // Only an exit code of 0 sets the flag, so it is undone later just when it was really set.
    if (QFileInfo(file).isWritable())
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
    const auto writable = [&] {
        QFileInfo info(file);
        // QFileInfo keeps what it has read, so it is told to look at the file again.
        info.refresh();
        return info.isWritable();
    };
    if (writable()) {
        // The permissions are given back before skipping, so that TearDown() can remove the file.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        GTEST_SKIP() << "no way to make a file read-only here";
    }
    const QString before = gConnectionString;
    MessageRecorder messages;
    bool opened = true;
    EXPECT_TRUE(openThroughTheDialog(name, &opened));
    EXPECT_FALSE(opened);
    expectRefusedKeepingTheCompany(messages,
                                   QStringLiteral("The company file \"%1\" is read-only, so the company cannot be opened: the program "
                                                  "saves to it as it works. Allow writing to the file and its folder, then open it again.")
                                       .arg(file),
                                   before);
    // The mark has to go first: while a file is unchangeable, its permissions cannot be changed
    // either.
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    // Writable again, it opens.
    MessageRecorder again;
    // Opening the same file now succeeds, which shows that the refusal came from the write
    // protection and not from the content.
    EXPECT_TRUE(openThroughTheDialog(name, &opened));
    EXPECT_TRUE(opened);
    EXPECT_EQ(gConnectionString, server.connectionFor(name).toString());
}

// On a server only databases that hold a company are listed; one without (another program's, or left
// by a New Company that did not end) is refused by Open all the same.
TEST_P(CompanyCommandsTest, ServerDatabaseWithoutACompanyIsNotListedAndRefused)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's databases";
    const Server& server = company_->server();
    const QString empty = newName();
    // A database with no tables at all: the plain case of one that holds no company.
    server.createDatabase(empty);
    const QString building = Server::buildingName();
    made << building;
    // Held as a build in progress is, so that no other program's build on this server removes it.
    const auto held = server.holdBuilding(building);
    server.createDatabase(building);
    {
        auto b = Database::open(server.connectionFor(building));
        // It has the table that would make it look like a company, so a missing table cannot be
        // what keeps it off the list.
        b->execDdl(QStringLiteral("CREATE TABLE [SYS Company] ([X] INTEGER)"));
    }

    // A company that takes no connections now cannot be chosen, and does not keep the others from the list.
    const QString closed = newName();
    server.createDatabase(closed);
    {
        auto c = Database::open(server.connectionFor(closed));
        // This one has the table as well, so what keeps it off the list is that it cannot be
        // connected to.
        c->execDdl(QStringLiteral("CREATE TABLE [SYS Company] ([X] INTEGER)"));
    }
    // Sent from the postgres database, as a server does not let a session shut the very database
    // it is connected to. The connection that made the table has ended with its block.
    Database::open(server.connectionFor(QStringLiteral("postgres")))
        ->execRaw(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(closed));

    const QStringList listed = server.databases();
    EXPECT_FALSE(listed.contains(closed));
    EXPECT_FALSE(listed.contains(empty));
    EXPECT_FALSE(listed.contains(building));
    EXPECT_TRUE(listed.contains(company_->name()));

    const QString before = gConnectionString;
    MessageRecorder messages;
    // The name is not in the list, so nothing gets chosen and the dialog is rejected. That is why
    // no message appears here.
    EXPECT_FALSE(openThroughTheDialog(empty));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(gConnectionString, before);
    try {
        // The dialog offers no way to choose this database, so the check that Open relies on is
        // called directly.
        server.checkCompany(empty);
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotACompany);
        EXPECT_EQ(e.text(), QStringLiteral("\"%1\" holds no company: it is not a company database.").arg(empty));
    }
    auto check = Database::open(server.connectionFor(empty));
    EXPECT_FALSE(check->relationExists(QStringLiteral("SYS Company"))) << "nothing was written to it";
}

TEST_P(CompanyCommandsTest, RefusedLoginKeepsTheDialogOpen)
{
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "the embedded store has no login";
    MessageRecorder messages;
    // Holds a semicolon, an equals sign and quotes, which have a meaning in a connection string.
    // It must reach the server as one password and be refused as a login, and it must not show up
    // in the message.
    const QString wrong = QStringLiteral("not-the-password;x='1'");
    bool stayed = false;
    whenShown<frmOpen>([&](frmOpen* d) {
        fillOpen(d);
        d->Text3->setText(wrong);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        // After the refusal the dialog is back where it started: Connect can be pressed again,
        // Open cannot, and the list is empty.
        stayed = d->isVisible() && d->Command1->isEnabled() && !d->Command2[0]->isEnabled() && d->cbCommands->count() == 0;
        QTest::mouseClick(d->Command2[1], Qt::LeftButton);
    });
    EXPECT_FALSE(CompanyCommands::OpenCompany(nullptr));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Login failed"))) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(messages.shown[0].text.contains(wrong));
}

// What a bookkeeper is told of a server that failed is the program's own words, never the driver's.
void expectOwnWords(const QString& text)
{
    EXPECT_TRUE(text.startsWith(QStringLiteral("The server ")) || text.startsWith(QStringLiteral("The connection to the server ")))
        << text.toStdString();
    // Pieces of the wording the database driver and its client library use. Case is ignored, so a
    // capital at the start of a sentence does not hide one.
    for (const char* driver : {"QPSQL", "could not", "timeout expired", "Connection refused", "server closed"})
        EXPECT_FALSE(text.contains(QLatin1String(driver), Qt::CaseInsensitive)) << text.toStdString();
}

// A server lost at the login, or while the list is read (after the login and the server's list of
// databases, before the companies among them are told): no list passes for the server's, it is said
// once, and Connect lists the companies once the server is back.
TEST_P(CompanyCommandsTest, AServerLostAtTheLoginOrWhileTheListIsReadIsSaidAndConnectListsAgain)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's network path";
    const QString name = company_->name();
    // Brings the time limit down to 1000 milliseconds, so the cases where the server merely stops
    // answering end after a short wait.
    const EnvironmentValue shortBound("TORVIK_PG_TIMEOUT_MS", "1000");
    struct Case {
        const char* what;
        // Handed to failAfter(): with 0 the login itself is lost, while with 2 the login gets
        // through and the failure falls into the reading of the list.
        int carried;
        TcpRelay::Failure how;
    };
    const Case cases[] = {{"gone at the login", 0, TcpRelay::Failure::Cut},
                          {"stopped answering at the login", 0, TcpRelay::Failure::Hang},
                          {"gone while the list is read", 2, TcpRelay::Failure::Cut},
                          {"stopped answering while the list is read", 2, TcpRelay::Failure::Hang}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list looks into a database that holds a company without the server's note of one (made by
        // an earlier version): the server is lost as the list connects to it.
        if (c.carried > 0) {
            // Made anew for each such case, as its name has to be unique; TearDown() drops them.
            const QString unmarked = newName();
            company_->server().createDatabase(unmarked);
            Database::open(company_->server().connectionFor(unmarked))
                ->execDdl(QStringLiteral("CREATE TABLE [SYS Company] ([SYS COM ID] VARCHAR(20))"));
        }
        const auto relay = loginThroughARelay();
        MessageRecorder messages;
        bool saidAndEmpty = false, listedAgain = false;
        whenShown<frmOpen>([&](frmOpen* d) {
            fillOpen(d);
            // Armed once the fields are filled and just before the click, so the count starts with
            // the connection that Connect makes.
            relay->failAfter(c.carried, c.how);
            QTest::mouseClick(d->Command1, Qt::LeftButton);
            // Said exactly once, with nothing listed, Connect ready for another try and Open
            // disabled. The results go into flags and are checked after the dialog has closed.
            saidAndEmpty = messages.shown.size() == 1 && d->cbCommands->count() == 0 && d->Command1->isEnabled()
                           && !d->Command2[0]->isEnabled();
            relay->resume();
            // The same dialog is used with the same login still in its fields, so the user need
            // not type it again once the server answers.
            QTest::mouseClick(d->Command1, Qt::LeftButton);
            const auto found = d->cbCommands->findItems(name, Qt::MatchExactly);
            listedAgain = found.size() == 1;
            if (listedAgain)
                d->cbCommands->setCurrentItem(found.front());
            QTest::mouseClick(d->Command2[0], Qt::LeftButton);
        });
        EXPECT_TRUE(CompanyCommands::OpenCompany(nullptr));
        EXPECT_TRUE(saidAndEmpty);
        EXPECT_TRUE(listedAgain);
        // One message for the lost server and one for the incomplete setup after the company
        // opened; a second report of the same loss would make three.
        ASSERT_EQ(messages.shown.size(), 2u);
        expectOwnWords(messages.shown[0].text);
        EXPECT_EQ(messages.shown[1].text, setupMessage());
        expectNoSecret(messages);
        // The company was opened through this round's relay, so it is closed before the relay goes
        // at the end of the round.
        CompanyDb::close();
    }
}

// Between the list and Open the server is lost, or the company is removed at another workstation: Open
// says so once and keeps the company open before; the next Open works once the server is back.
TEST_P(CompanyCommandsTest, WhatChangedBetweenTheListAndOpenIsSaidAndTheCompanyBeforeStays)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's network path";
    const EnvironmentValue shortBound("TORVIK_PG_TIMEOUT_MS", "1000");
    const Server& server = company_->server();
    const QString other = newName();
    // The second company is the one the dialog tries to open. The fixture's own is opened after it
    // and is the company before, which has to survive each refusal.
    CompanyCreator().create(server, other);
    CompanyDb::open(company_->connectionString());
    const QString before = gConnectionString;
    enum class Change { Cut, Hang, Removed };
    // Removed comes last because it drops the database that the two other rounds need.
    for (const Change change : {Change::Cut, Change::Hang, Change::Removed}) {
        SCOPED_TRACE(int(change));
        const auto relay = loginThroughARelay();
        MessageRecorder messages;
        // Runs after the entry was chosen and before Open is clicked, so the list is still right
        // when it is read and wrong when it is used.
        const bool listed = openThroughTheDialog(other, nullptr, [&] {
            if (change == Change::Cut)
                relay->cut();
            else if (change == Change::Hang)
                relay->hang();
            else
                server.dropDatabase(other);
        });
        EXPECT_TRUE(listed);
        // The message is passed as its own expectation, so the helper only settles that there is
        // exactly one and that the company before is untouched. The wording is checked below,
        // where it differs by case. With no message an empty text is passed, as there is no first
        // entry to read.
        expectRefusedKeepingTheCompany(messages, messages.shown.empty() ? QString() : messages.shown[0].text, before);
        if (change == Change::Removed) {
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("Database \"%1\" does not exist.").arg(other));
        } else if (!messages.shown.empty()) {
            expectOwnWords(messages.shown[0].text);
        }
        relay->resume();
        if (change != Change::Removed) {
            bool opened = false;
            EXPECT_TRUE(openThroughTheDialog(other, &opened));
            EXPECT_TRUE(opened);
            // The retry made the other company the open one. The fixture's company and a fresh set
            // of hooks are put back, so that the next round starts with the state the helper
            // compares with.
            CompanyDb::open(company_->connectionString());
            hooks = StubHooks();
        } else {
            // Connect reads the list anew, so the dropped database is no longer in it.
            EXPECT_FALSE(openThroughTheDialog(other));
        }
    }
}

TEST_P(CompanyCommandsTest, CloseCompanyKeepsTheLoginPanelAndTheString)
{
    // Given a value of its own, so the check below can see that closing leaves the login text as
    // it is.
    hooks.login = QStringLiteral("Logged as someone");
    const QString before = gConnectionString;
    CompanyCommands::CloseCompany();
    EXPECT_FALSE(CompanyDb::isOpen());
    EXPECT_EQ(hooks.closeAllCalls, 1);
    EXPECT_EQ(hooks.company, "No Connection");
    EXPECT_EQ(hooks.login, "Logged as someone");
    EXPECT_EQ(hooks.menus, false);
    // The string stays after closing, so it does not tell whether a company is open;
    // CompanyDb::isOpen() does.
    EXPECT_EQ(gConnectionString, before);
}

// Closing a company whose file was deleted while it was open says so: what the windows refused since
// was said by each, and the company is gone from where it was opened.
TEST_P(CompanyCommandsTest, CloseCompanyWhoseFileWasDeletedSaysSo)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "a company file";
    const QString file = CompanyDb::db().location();
    // A copy is kept aside and the original removed, so the company's file is gone from its place
    // while the connection is still open.
    ASSERT_TRUE(QFile::copy(file, file + QStringLiteral(".kept")));
    ASSERT_TRUE(QFile::remove(file));
    {
        MessageRecorder messages;
        CompanyCommands::CloseCompany();
        EXPECT_EQ(messages.texts(),
                  std::vector<QString>{QStringLiteral("The company file \"%1\" was deleted, moved or replaced by another file "
                                                      "while the company was open; nothing was saved into it since. Open the "
                                                      "company where it is now, or restore it from a backup.")
                                           .arg(file)});
    }
    EXPECT_FALSE(CompanyDb::isOpen());
    // With the file back in its place the same company is opened and closed once more. The second
    // close must be silent, which ties the message to the lost file and not to closing as such.
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".kept"), file));
    CompanyDb::open(company_->connectionString());
    MessageRecorder messages;
    CompanyCommands::CloseCompany();
    EXPECT_TRUE(messages.texts().empty());
}

TEST_P(CompanyCommandsTest, AWindowRefusingToCloseKeepsTheCompanyOpen)
{
    hooks.windowRefuses = true;
    // The windows are asked first, and a single refusal ends the command: the database stays open
    // and neither status nor menus change.
    CompanyCommands::CloseCompany();
    EXPECT_TRUE(CompanyDb::isOpen());
    EXPECT_EQ(hooks.company, "(unchanged)");
    EXPECT_FALSE(hooks.menus.has_value());
}

TEST_P(CompanyCommandsTest, CommandsWorkWithoutAMainWindow)
{
    // The commands have to test the global before they use it; the company must be closed even
    // when there is nothing to report to.
    gFrameHooks = nullptr;
    CompanyCommands::CloseCompany();
    EXPECT_FALSE(CompanyDb::isOpen());
}

TEST_P(CompanyCommandsTest, NewCompanyCreatesSeedsAndOpensIt)
{
    MessageRecorder messages;
    const QString name = newName();
    // No answers are scripted, so the warning is taken as answered with Yes and the dialog gets
    // filled.
    fillNewOnEveryWarning(messages, name);
    EXPECT_TRUE(CompanyCommands::NewCompany(nullptr));
    // Exactly three: the warning, the success, and the message on the incomplete setup that
    // opening any fresh company brings.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, "Warning: this process may take a long time. Are you sure you want to continue?");
    EXPECT_EQ(messages.shown[0].title, "Warning");
    EXPECT_EQ(messages.shown[0].icon, Messages::Icon::Warning);
    EXPECT_EQ(messages.shown[0].buttons, Messages::Buttons::YesNo);
    // Ctrl+N pressed by mistake, then Enter, starts nothing.
    EXPECT_EQ(messages.shown[0].defaultAnswer, Messages::Answer::No);
    EXPECT_EQ(messages.shown[1].text, "Company database was successfully created!");
    EXPECT_EQ(messages.shown[1].title, Messages::programTitle());
    EXPECT_EQ(messages.shown[2].text, setupMessage());

    EXPECT_EQ(gConnectionString, company_->server().connectionFor(name).toString());
    EXPECT_EQ(hooks.company, QStringLiteral("Company database %1 on %2 server").arg(name, company_->server().name()));
    EXPECT_EQ(hooks.login, QStringLiteral("Logged as ") + login.user);
    EXPECT_EQ(hooks.menus, true);
    EXPECT_EQ(hooks.closeAllCalls, 1);
    // The counts show that the script's rows arrived and not only its tables: four, six and one in
    // three different tables.
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE]")).toInt(), 4);
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Payroll Items]")).toInt(), 6);
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup]")).toInt(), 1);
    EXPECT_TRUE(company_->server().databases().contains(name));
    expectNoSecret(messages);
}

TEST_P(CompanyCommandsTest, NoAtTheWarningDoesNothing)
{
    MessageRecorder messages;
    messages.answers = {Messages::Answer::No};
    EXPECT_FALSE(CompanyCommands::NewCompany(nullptr));
    // The warning comes before anything else is done, so after No the windows are still open.
    // Cancel in the dialog comes later and finds them closed already.
    EXPECT_EQ(hooks.closeAllCalls, 0);
    EXPECT_FALSE(hooks.menus.has_value());
    EXPECT_TRUE(CompanyDb::isOpen());
}

TEST_P(CompanyCommandsTest, CancelInTheDialogOnlyClosesTheWindows)
{
    MessageRecorder messages;
    const QString before = gConnectionString;
    whenShown<SQLLogin>([](SQLLogin* d) {
        EXPECT_EQ(d->windowTitle(), "Select Server");
        EXPECT_EQ(d->Text3->echoMode(), QLineEdit::Password);
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    EXPECT_FALSE(CompanyCommands::NewCompany(nullptr));
    // The windows are closed between the warning and the dialog, so Cancel cannot bring them back.
    // The company itself stays open, with its string, menus and status as before.
    EXPECT_EQ(hooks.closeAllCalls, 1);
    EXPECT_FALSE(hooks.menus.has_value());
    EXPECT_EQ(hooks.company, "(unchanged)");
    EXPECT_EQ(gConnectionString, before);
    EXPECT_TRUE(CompanyDb::isOpen());
}

// A refused attempt reports why and starts again with the warning; No there ends the command.
TEST_P(CompanyCommandsTest, RefusedNamesRestartWithTheWarning)
{
    struct Case {
        QString name;
        // Looked for as a part of the message shown, so the two invalid names need only the end of
        // the sentence.
        QString message;
    } cases[] = {
        {company_->name(), QStringLiteral("Database \"%1\" already exists.").arg(company_->name())},
        {QStringLiteral("O'Hara"), QStringLiteral("is not a valid database name")},
        {QStringLiteral("x\"; DROP DATABASE y; --"), QStringLiteral("is not a valid database name")},
    };
    const QString before = gConnectionString;
    for (const Case& c : cases) {
        MessageRecorder messages;
        // One answer for each message in turn: Yes to the warning, Ok to the refusal, and No to
        // the warning that starts the next attempt. Without the No the same name would be tried
        // again.
        messages.answers = {Messages::Answer::Yes, Messages::Answer::Ok, Messages::Answer::No};
        fillNewOnEveryWarning(messages, c.name);
        EXPECT_FALSE(CompanyCommands::NewCompany(nullptr)) << c.name.toStdString();
        ASSERT_EQ(messages.shown.size(), 3u) << c.name.toStdString();
        EXPECT_TRUE(messages.shown[1].text.contains(c.message)) << messages.shown[1].text.toStdString();
        EXPECT_TRUE(messages.shown[2].text.startsWith(QStringLiteral("Warning:")));
        expectTheCompanyBeforeOpen(before);
        expectNoSecret(messages);
    }
}

// The folder of the company files takes no new file: New Company names the folder and why, makes
// nothing, keeps the company open before, and does not start again by itself.
TEST_P(CompanyCommandsTest, NewCompanyInAFolderThatTakesNoFileNamesItAndStartsNothingAgain)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "company files are the embedded store's";
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    // Points the store at a folder of its own, so that taking its write permission away does not
    // touch the folder of the fixture's company.
    const EnvironmentValue storeFolder("TORVIK_STORE_DIR", store.path().toUtf8());
    // Reading and entering stay allowed, so the folder can still be listed; only making files in
    // it is refused.
    QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::ExeOwner);
    // The superuser writes into any folder the system lets it: mark the folder unchangeable then.
    bool immutable = false;
    if (QFileInfo(store.path()).isWritable())
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), store.path()}) == 0;
    // Undoes the mark before the permissions, as they cannot be changed while it is set. Both have
    // to be undone, or the temporary folder could not be removed.
    const auto restore = [&] {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), store.path()});
        QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    if (!immutable && QFileInfo(store.path()).isWritable()) {
        restore();
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    const QString before = gConnectionString;
    MessageRecorder messages;
    // The last answer is there only in case the command did start again: it would then end with
    // No, and the count of messages below would be three instead of two.
    messages.answers = {Messages::Answer::Yes, Messages::Answer::Ok, Messages::Answer::No};
    fillNewOnEveryWarning(messages, QStringLiteral("Acme"));
    EXPECT_FALSE(CompanyCommands::NewCompany(nullptr));
    // Called before the first ASSERT, so the folder is writable again even if the test stops
    // there.
    restore();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              QStringLiteral("No company can be made in the folder \"%1\": the folder is read-only, so the company file cannot be "
                             "written there. Nothing was made. Allow writing to the folder, then choose New Company again.")
                  .arg(QDir::toNativeSeparators(store.path())));
    // Hidden files are included, so a leftover under a dotted name would be found too.
    EXPECT_TRUE(QDir(store.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    expectTheCompanyBeforeOpen(before);
}

TEST_P(CompanyCommandsTest, FailedScriptLeavesNoCompanyBehind)
{
    QTemporaryDir dir;
    QStringList batches = SqlScript::splitBatches(SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql"))));
    ASSERT_GE(batches.size(), 3);
    // Only the third batch is broken, by a parenthesis that is never closed. The first two still
    // run, so there is a half-built database that has to disappear again.
    batches[2] = QStringLiteral("CREATE TABLE [Broken] (\n");
    const QString path = dir.filePath(QStringLiteral("new.sql"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Puts the batches back into the form the script reader splits: a GO line between them and
        // one after the last.
        f.write((batches.join(QStringLiteral("GO\n")) + QStringLiteral("GO\n")).toUtf8());
    }
    CompanyCommands::setScriptPath(path);

    MessageRecorder messages;
    messages.answers = {Messages::Answer::Yes, Messages::Answer::Ok, Messages::Answer::No};
    const QString name = newName();
    const QString before = gConnectionString;
    fillNewOnEveryWarning(messages, name);
    EXPECT_FALSE(CompanyCommands::NewCompany(nullptr));
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_FALSE(messages.shown[1].text.isEmpty());
    EXPECT_TRUE(messages.shown[2].text.startsWith(QStringLiteral("Warning:"))) << "a failing statement restarts";
    // The name must be free again, so that the user can try once more with the same one.
    EXPECT_FALSE(company_->server().exists(name));
    expectTheCompanyBeforeOpen(before);

    // A missing script ends the command without the warning again.
    CompanyCommands::setScriptPath(dir.filePath(QStringLiteral("gone.sql")));
    MessageRecorder again;
    fillNewOnEveryWarning(again, name);
    EXPECT_FALSE(CompanyCommands::NewCompany(nullptr));
    // The warning and the failure, and no second warning: with no script to run, another attempt
    // could not end differently. In the run above the failing statement did lead back to the
    // warning.
    ASSERT_EQ(again.shown.size(), 2u);
    EXPECT_FALSE(company_->server().exists(name));
    expectTheCompanyBeforeOpen(before);
}

// The server lost while the new company is built, with another company open: nothing of the new one
// stays, the company open before stays open with its menus and status, and the message does not claim
// that what was typed is still there (the dialog has gone). What the cut build left on the server goes
// at the next build.
TEST_P(CompanyCommandsTest, ANewCompanyCutOffByTheServerKeepsTheCompanyOpenBefore)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    const QString before = gConnectionString;
    const Server& server = company_->server();
    const auto relay = loginThroughARelay();
    // Cut once the build is complete and before it takes its name: neither the rename nor the drop of the
    // building database gets through.
    QString building;
    FaultSeam::arm(CompanyCreator::kFaultPoint, [&relay, &building](Database& db, int) {
        // The building database has a name of its own, different from the one typed. It is noted
        // here because this is where the test can learn it, and it is needed for the checks after
        // the cut.
        building = db.databaseName();
        relay->cut();
    });
    const QString name = newName();
    {
        MessageRecorder messages;
        fillNewOnEveryWarning(messages, name);
        EXPECT_FALSE(CompanyCommands::NewCompany(nullptr));
        // Two messages, so a lost server ends the command, whereas a refused name leads back to
        // the warning.
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_TRUE(messages.shown[1].text.startsWith(
            QStringLiteral("The server 127.0.0.1:%1 cannot be reached. Nothing was saved. ").arg(relay->port())))
            << messages.shown[1].text.toStdString();
        EXPECT_FALSE(messages.shown[1].text.contains(QStringLiteral("typed"))) << messages.shown[1].text.toStdString();
    }
    // Taken off before the build further down, which would otherwise be cut at the same point. The
    // handler also holds references to locals of this test.
    FaultSeam::disarm();
    expectTheCompanyBeforeOpen(before);
    // The login still points at the relay, so the later build can only reach the server once the
    // relay carries again.
    relay->resume();
    EXPECT_FALSE(server.exists(name));
    // The cut build's database is left behind; a build of another program sharing this server may
    // already have removed it once its sessions ended, so only its end is checked, below.
    ASSERT_FALSE(building.isEmpty()) << "the build was cut";
    // The cut build's sessions end at the server a moment after their connections went.
    {
        auto db = Database::open(server.connectionFor(QStringLiteral("postgres")));
        // Adds up the sessions still connected to the building database and the advisory locks
        // held under the hash of its name. While either is left, the server takes the build to be
        // in progress, and the next one would not remove it. The loop ends when the sum is 0.
        while (
            db->scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?) + (SELECT COUNT(*) FROM pg_locks "
                                      "WHERE locktype = 'advisory' AND objid = hashtext(?)::oid)"),
                       {building, building})
                .toInt()
            > 0)
            std::this_thread::yield();
    }

    MessageRecorder messages;
    // Uses another name, so the old database has to be removed as a leftover and not because the
    // new company takes its place.
    fillNewOnEveryWarning(messages, newName());
    EXPECT_TRUE(CompanyCommands::NewCompany(nullptr));
    EXPECT_FALSE(server.exists(building)) << "removed by the next build";
}

// Help > About names the database the company is kept in, with its version.
TEST_P(CompanyCommandsTest, AboutNamesTheCompanysDatabaseAndItsVersion)
{
    ASSERT_TRUE(CompanyDb::isOpen());
    const Main_About about;
    const QString shown = about.findChild<QLabel*>(QStringLiteral("Label1(6)"))->text();
    // The version is asked of the database in use, so the test holds no number that would have to
    // follow an upgrade.
    const QString version = db().scalar(GetParam() == Backend::PostgreSQL ? QStringLiteral("SELECT current_setting('server_version')")
                                                                          : QStringLiteral("SELECT sqlite_version()"))
                                .toString();
    ASSERT_FALSE(version.isEmpty());
    // simplified() trims the expected text and turns runs of blanks into one, so a version text
    // with odd spacing still compares equal.
    EXPECT_EQ(shown, (GetParam() == Backend::PostgreSQL ? QStringLiteral("PostgreSQL %1 database server")
                                                        : QStringLiteral("SQLite %1 company file"))
                         .arg(version)
                         .simplified());
}

} // namespace

// Runs the tests above with each backend as GetParam(). Those that make sense for one kind of
// store only skip themselves on the other.
TORVIK_ON_EVERY_BACKEND(CompanyCommandsTest);
