// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"

#include "payroll/PayrollPrintChecks.h"
#include "payroll/frm_Check_Rsp.h"
#include "payroll/frm_Pay_Employees.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "support/MainWindowArea.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PrintChecksWindowTest : public PaychecksTest {
protected:
    void SetUp() override
    {
        PaychecksTest::SetUp();
        frm_Pay_Employees::setPrintRun([this](frm_Pay_Employees& screen) { PayrollPrintChecks::Run(screen, [this] { ++reportsShown; }); });
    }
    void TearDown() override
    {
        frm_Pay_Employees::setPrintRun({});
        PaychecksTest::TearDown();
    }

    frm_Pay_Employees* payRun()
    {
        auto* screen = Forms::get<frm_Pay_Employees>();
        screen->show();
        UiDriver::child<QRadioButton>(screen, QStringLiteral("optCheck(0)"))->setChecked(true);
        UiDriver::child<QLineEdit>(screen, QStringLiteral("txtFields"))->setText(QStringLiteral("1010"));
        UiDriver::child<QLineEdit>(screen, QStringLiteral("txtFieldsDate(0)"))->setText(QStringLiteral("05/15/2026"));
        return screen;
    }

    // Once the question is up, `answer` runs on it.
    void whenAsked(std::function<void(frm_Check_Rsp&)> answer)
    {
        QTimer::singleShot(0, [this, answer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* rsp = qobject_cast<frm_Check_Rsp*>(w); rsp && rsp->isVisible()) {
                    asked = true;
                    answer(*rsp);
                    return;
                }
            }
            ADD_FAILURE() << "The question is not shown";
        });
    }

    // Clicks Print Checks where the run must not get as far as its question; should it ask all the
    // same, No takes the checks back and the test goes on.
    void clickPrintChecksUnasked(frm_Pay_Employees* screen)
    {
        QTimer answerNo;
        answerNo.setInterval(0);
        QObject::connect(&answerNo, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* rsp = qobject_cast<frm_Check_Rsp*>(w); rsp && rsp->isVisible()) {
                    asked = true;
                    UiDriver::click(rsp, QStringLiteral("CancelButton"));
                }
        });
        answerNo.start();
        UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
        EXPECT_FALSE(asked);
    }

    int reportsShown = 0;
    bool asked = false;
};

TEST_P(PrintChecksWindowTest, PrintChecksAsksAndYesKeepsTheRun)
{
    frm_Pay_Employees* screen = payRun();
    whenAsked([screen](frm_Check_Rsp& rsp) {
        // A second run cannot start while this one waits for its answer.
        UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
        rsp.resize(460, 190);
        EXPECT_EQ(UiDriver::child<QPushButton>(&rsp, QStringLiteral("OKButton"))->text(), "&Yes");
        EXPECT_EQ(UiDriver::child<QPushButton>(&rsp, QStringLiteral("CancelButton"))->text(), "&No");
        // It tells how the report window prints (its Print button), not of a popup menu it has not.
        QStringList said;
        for (const QLabel* l : rsp.findChildren<QLabel*>())
            said << l->text();
        EXPECT_TRUE(said.join(' ').contains("print them with the Print button at the top of the report window (Alt+P)"))
            << said.join('|').toStdString();
        EXPECT_FALSE(said.join(' ').contains("right click"));
        UiDriver::click(&rsp, QStringLiteral("OKButton"));
    });
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
    UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(gCheckResponse, 1);
    EXPECT_EQ(reportsShown, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 1")), 2);
}

// While the question waits, Pay Employees and with it the company do not close: the run goes on with
// them once answered.
TEST_P(PrintChecksWindowTest, ThePayWindowDoesNotCloseWhileTheQuestionWaits)
{
    frm_Pay_Employees* screen = payRun();
    whenAsked([screen](frm_Check_Rsp& rsp) {
        EXPECT_FALSE(Forms::closeAll());
        EXPECT_TRUE(screen->isVisible());
        UiDriver::click(&rsp, QStringLiteral("OKButton"));
    });
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(frm_Pay_Employees::PrintingText(), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
    UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 1")), 2);
    EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("lblCheckPrints")), QStringLiteral("$0.00"));
    // Answered, it closes.
    EXPECT_TRUE(Forms::closeAll());
}

TEST_P(PrintChecksWindowTest, ClosingTheQuestionCountsAsNo)
{
    frm_Pay_Employees* screen = payRun();
    whenAsked([](frm_Check_Rsp& rsp) { rsp.close(); });
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral("Your Checks have been Voided"), {});
    UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(gCheckResponse, 2);
    // The run is undone; the numbers it printed are spent.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 0 AND [CHECKNUMBER] IS NULL")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Void] = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts]")), 1002);
}

// A change another workstation made to the checks to print after this window showed them: Print Checks
// prints and writes nothing, says so and shows the checks to print as they are.
TEST_P(PrintChecksWindowTest, ChecksChangedElsewhereSinceShownPrintNothing)
{
    frm_Pay_Employees* screen = payRun();
    auto* total = UiDriver::child<QLabel>(screen, QStringLiteral("lblCheckPrints"));
    auto other = company_->openSecondConnection();
    qlonglong added = 0;
    struct Case {
        const char* name;
        std::function<void()> change; // at the other workstation
        std::function<void()> back;
        QString total; // shown afterwards
    };
    const Case cases[] = {
        {"a check created",
         [&] {
             added = addCheck(*other, QStringLiteral("E1"), QStringLiteral("Ann Lee"), {{"GROSS", "100.00"}, {"NETPAY", "100.00"}});
         },
         [&] { db().exec(QStringLiteral("DELETE FROM [Pyrl - Register] WHERE [ID] = ?"), {added}); }, QStringLiteral("$1,322.72")},
        {"a check printed", [&] { other->exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1 WHERE [ID] = ?"), {check2}); },
         [&] { db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 0 WHERE [ID] = ?"), {check2}); },
         QStringLiteral("$791.85")},
        {"a net pay changed",
         [&] {
             other->exec(QStringLiteral("UPDATE [Pyrl - Register] SET [NETPAY] = ? WHERE [ID] = ?"), {m("800.00"), check1});
         },
         [&] {
             db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [NETPAY] = ? WHERE [ID] = ?"), {m("791.85"), check1});
         },
         QStringLiteral("$1,230.87")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->showStored();
        ASSERT_EQ(total->text(), QStringLiteral("$1,222.72"));
        c.change();
        const QStringList before = world();
        {
            MessageScript s;
            s.expect(PayrollCheckRun::ChangedSinceShownText(), Messages::programTitle(), Messages::Icon::Warning, Messages::Buttons::Ok);
            clickPrintChecksUnasked(screen);
        }
        EXPECT_EQ(reportsShown, 0);
        EXPECT_EQ(world(), before);
        EXPECT_EQ(total->text(), c.total);
        c.back();
    }
}

// Once the window shows the checks another workstation created, Print Checks prints them with its own.
TEST_P(PrintChecksWindowTest, TheChecksShownAgainPrint)
{
    frm_Pay_Employees* screen = payRun();
    const qlonglong added = addCheck(*company_->openSecondConnection(), QStringLiteral("E1"), QStringLiteral("Ann Lee"),
                                     {{"GROSS", "100.00"}, {"NETPAY", "100.00"}});
    {
        MessageScript s;
        s.expect(PayrollCheckRun::ChangedSinceShownText(), Messages::programTitle());
        clickPrintChecksUnasked(screen);
    }
    whenAsked([](frm_Check_Rsp& rsp) { UiDriver::click(&rsp, QStringLiteral("OKButton")); });
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
    UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(texts(QStringLiteral("SELECT [ID], [CHECKNUMBER], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{QStringLiteral("%1 1000 1").arg(check1), QStringLiteral("%1 1001 1").arg(check2),
                           QStringLiteral("%1 1002 1").arg(added)}));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT SUM([AP PAY Amount]) FROM [AP Payment Header]")), $("1322.72"));
    EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("lblCheckPrints")), QStringLiteral("$0.00"));
}

// The server lost while Print Checks writes the run, or while it undoes the run after No: the window says
// so in the program's words, keeps what was typed in it, shows the checks to print as stored, and the next
// Print Checks works.
TEST_P(PrintChecksWindowTest, ALostServerIsToldAndTheWindowKeepsWhatWasTyped)
{
    const DbError error = DbError::withDetail(DbError::Kind::ConnectionLost, DbError::environmentalText(DbError::Kind::ConnectionLost),
                                              QStringLiteral("server closed the connection unexpectedly"));
    // A posting says that nothing was posted.
    const QString lost = QStringLiteral(
        "The connection to the server of the company was lost. Nothing was posted; what you typed is still here. "
        "The next action connects again.");
    frm_Pay_Employees* screen = payRun();
    UiDriver::child<QLineEdit>(screen, QStringLiteral("txtFieldsDate(1)"))->setText(QStringLiteral("05/08/2026"));
    struct Case {
        const char* name;
        QString point;
        int write;
        QStringList told;   // after "Make sure checks ..." when the run gets as far as its question
        QString toPrint;    // shown afterwards
        QStringList checks; // stored afterwards
    };
    const Case cases[] = {
        {"while the run is written", PayrollCheckRun::kRunFaultPoint, 7, {lost}, QStringLiteral("$1,222.72"), {"0 0", "0 0"}},
        {"while No is undone",
         PayrollCheckRun::kVoidFaultPoint,
         3,
         {lost, PayrollCheckRun::NotVoidedText()},
         QStringLiteral("$0.00"),
         {"1000 1", "1001 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultSeam::failAt(c.point, c.write, error);
        asked = false;
        {
            MessageScript s;
            if (c.point == PayrollCheckRun::kVoidFaultPoint) {
                s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
                whenAsked([](frm_Check_Rsp& rsp) { UiDriver::click(&rsp, QStringLiteral("CancelButton")); });
            }
            for (const QString& t : c.told)
                s.expect(t, QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
            if (c.point == PayrollCheckRun::kVoidFaultPoint)
                UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
            else
                clickPrintChecksUnasked(screen);
        }
        FaultSeam::disarm();
        EXPECT_EQ(texts(QStringLiteral("SELECT COALESCE([CHECKNUMBER], 0), [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")), c.checks);
        EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("lblCheckPrints")), c.toPrint);
        EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("txtFields")), QStringLiteral("1010"));
        EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("txtFieldsDate(0)")), QStringLiteral("05/15/2026"));
        EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("txtFieldsDate(1)")), QStringLiteral("05/08/2026"));
        EXPECT_TRUE(UiDriver::child<QRadioButton>(screen, QStringLiteral("optCheck(0)"))->isChecked());
    }
    // The next run prints the checks written since.
    addChecks();
    screen->showStored();
    whenAsked([](frm_Check_Rsp& rsp) { UiDriver::click(&rsp, QStringLiteral("OKButton")); });
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
    UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 1")), 4);
}

// The server gone while Print Checks writes the run (its connection ended by the server): the window
// tells it once, in the program's words, even when it cannot read the checks to print afterwards
// either, keeps what was typed in it, and its next action works.
TEST_P(PrintChecksWindowTest, AServerGoneDuringPrintChecksIsToldOnce)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    frm_Pay_Employees* screen = payRun();
    auto other = company_->openSecondConnection();
    const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    // The server's own database, whence the company's connections can be stopped.
    const std::unique_ptr<Database> server = Database::open(company_->server().connectionFor(QStringLiteral("postgres")));
    const QString company = server->dialect().quoteIdentifier(company_->name());
    // The server takes no new connection to the company either, until the test lets it.
    FaultSeam::arm(PayrollCheckRun::kRunFaultPoint, [&](Database&, int n) {
        if (n != 7)
            return;
        server->exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(company));
        other->scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 10000)"), {pid});
    });
    QList<Messages::Message> shown;
    const Messages::Handler before = Messages::setHandler([&](const Messages::Message& m) {
        shown << m;
        return Messages::Answer::Ok;
    });
    UiDriver::click(screen, QStringLiteral("cmdPrintChecks"));
    Messages::setHandler(before);
    EXPECT_EQ(reportsShown, 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QLatin1String("The connection to the server"))
                && shown[0].text.contains(QLatin1String("was lost")))
        << shown[0].text.toStdString();
    EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("lblCheckPrints")), QStringLiteral("$1,222.72"));
    EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("txtFields")), QStringLiteral("1010"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 1")).toInt(), 0);
    // Once the server takes connections again, the next action connects: the window closes with its
    // last writes.
    server->exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(company));
    EXPECT_TRUE(Forms::closeAll());
}

// The checks are shown in a window of their own inside the main window, which takes the keys (the report
// viewer gives them to its page), and the question whether they printed comes and goes beside it: once
// answered, the keys are in Pay Employees again, in the control that had them as the run began, so that its next access key (Alt+C) reaches
// it and not the checks.
TEST_P(PrintChecksWindowTest, OnceAnsweredTheKeysAreBackInPayEmployees)
{
    MainWindowArea main;
    ASSERT_TRUE(main.shown());
    QPointer<QWidget> checks;
    frm_Pay_Employees::setPrintRun([&checks, &main](frm_Pay_Employees& screen) {
        PayrollPrintChecks::Run(screen, [&checks, &main] { checks = main.openKeyTaker(); });
    });
    frm_Pay_Employees* screen = payRun();
    QMdiSubWindow* own = Forms::subWindowOf(screen);
    ASSERT_NE(own, nullptr);
    main.area()->setActiveSubWindow(own);
    auto* date = UiDriver::child<QLineEdit>(screen, QStringLiteral("txtFieldsDate(0)"));
    date->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), date);
    whenAsked([&checks](frm_Check_Rsp& rsp) {
        EXPECT_TRUE(checks && checks->isVisible()) << "the checks are shown before the question";
        UiDriver::click(&rsp, QStringLiteral("OKButton"));
    });
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
    ASSERT_TRUE(UiDriver::pressFocused(Qt::Key_H, Qt::AltModifier));
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(main.area()->activeSubWindow(), own);
    // Its access key gave the button the focus, as a click does.
    EXPECT_EQ(UiDriver::focusName().toStdString(), "cmdPrintChecks");
    EXPECT_TRUE(checks && checks->isVisible()) << "the checks stay open";
    if (checks)
        checks->parentWidget()->close();
}

// Dates typed into Pay Employees are its own work: however the window is closed, they are asked about
// once; No keeps the window with them, Yes closes it. Nothing typed, it closes without a word.
TEST_P(PrintChecksWindowTest, ClosingAsksOverTypedDatesHoweverTheWindowIsClosed)
{
    MainWindowArea main;
    ASSERT_TRUE(main.shown());
    const struct {
        const char* way;
        std::function<void(frm_Pay_Employees*)> close;
    } ways[] = {
        {"Esc", [](frm_Pay_Employees*) { UiDriver::pressFocused(Qt::Key_Escape); }},
        {"Ctrl+W", [](frm_Pay_Employees*) { UiDriver::pressFocused(Qt::Key_W, Qt::ControlModifier); }},
        {"its Close button", [](frm_Pay_Employees* w) { UiDriver::click(w, QStringLiteral("Close")); }},
        // As Window > Close All and Close Active Form close it.
        {"its child window closed", [](frm_Pay_Employees* w) { Forms::subWindowOf(w)->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        QPointer<frm_Pay_Employees> screen = Forms::get<frm_Pay_Employees>();
        ASSERT_TRUE(UiDriver::showActive(screen));
        ASSERT_TRUE(
            UiDriver::typeInto(screen, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("12/01/2026"), UiDriver::Typing::Replace));
        {
            MessageScript s;
            s.expect(frm_Pay_Employees::ClosingQuestion(), QStringLiteral("Confirmation"), Messages::Icon::Question,
                     Messages::Buttons::YesNo, Messages::Answer::No);
            way.close(screen);
            s.verify();
        }
        ASSERT_TRUE(screen && screen->isVisible()) << "No keeps the window";
        EXPECT_EQ(UiDriver::textOf(screen, QStringLiteral("txtFieldsDate(1)")), QStringLiteral("12/01/2026"));
        {
            MessageScript s;
            s.expect(frm_Pay_Employees::ClosingQuestion(), QStringLiteral("Confirmation"), Messages::Answer::Yes);
            way.close(screen);
            s.verify();
        }
        UiDriver::processDeferredDeletes();
        EXPECT_TRUE(!screen || !screen->isVisible()) << "Yes closes it";
    }
    // Opened and closed with nothing typed: no question.
    QPointer<frm_Pay_Employees> screen = Forms::get<frm_Pay_Employees>();
    ASSERT_TRUE(UiDriver::showActive(screen));
    MessageScript none;
    UiDriver::pressFocused(Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(!screen || !screen->isVisible());
}

TORVIK_ON_EVERY_BACKEND(PrintChecksWindowTest);

} // namespace

// The check run's question answers to Y and N as a message box does.
TEST(CheckQuestion, YAndNAnswerIt)
{
    for (const auto& [key, yes] : {std::pair{Qt::Key_Y, true}, std::pair{Qt::Key_N, false}}) {
        QTimer::singleShot(0, [key] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* rsp = qobject_cast<frm_Check_Rsp*>(w); rsp && rsp->isVisible())
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rsp, key);
        });
        EXPECT_EQ(frm_Check_Rsp::Ask(), yes);
    }
}
