#include "PaychecksFixture.h"

#include "payroll/PayrollPrintChecks.h"
#include "payroll/frm_Check_Rsp.h"
#include "payroll/frm_Pay_Employees.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

TORVIK_ON_EVERY_BACKEND(PrintChecksWindowTest);

} // namespace
