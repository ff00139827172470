// The payroll settings, tax table, allowance, payroll item and year end windows, driven by their
// controls.
#include "PayrollFixture.h"

#include "payroll/PayrollWordList.h"
#include "payroll/frm_Allowances.h"
#include "payroll/frm_Payroll_Setup.h"
#include "payroll/frm_PayrollItems.h"
#include "payroll/frm_Pyrl_Withholding.h"
#include "payroll/frm_Pyrl_Year_End.h"

#include "platform/db/Money.h"
#include "platform/ui/RecordsetModel.h"
#include "support/MessageScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>

class PayrollWindowsTest : public PayrollTest {
protected:
    void TearDown() override
    {
        frm_Payroll_Setup::setAccountLookup({});
        frm_Pyrl_Withholding::setPeriodPicker({});
        frm_Pyrl_Withholding::setStatusPicker({});
        frm_PayrollItems::setItemLookup({});
        frm_PayrollItems::setAccountLookup({});
        PayrollWordList::setDriver({});
        PayrollTest::TearDown();
    }
    template <class T>
    T* open()
    {
        auto* form = Forms::get<T>();
        form->show();
        return form;
    }
    QVariant setting(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT [%1] FROM [Pyrl - Setup]").arg(QLatin1String(column)));
    }
};

TEST_P(PayrollWindowsTest, SettingsAreSavedByUpdateAndReadBack)
{
    addAccount(QStringLiteral("112000"), QStringLiteral("FIT Payable"));
    addAccount(QStringLiteral("200000"), QStringLiteral("LIABILITIES"), QStringLiteral("Report Title"));
    addAccount(QStringLiteral("241500"), QStringLiteral("Wages payable"));
    auto* form = open<frm_Payroll_Setup>();
    EXPECT_EQ(UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->tabText(2), QStringLiteral("  Rates/Other  "));
    EXPECT_EQ(form->txtLookup(14)->text(), QStringLiteral("FIT Payable"));
    EXPECT_EQ(form->txtLookup(19)->text(), QStringLiteral(" ")); // 110000 is no account
    EXPECT_TRUE(UiDriver::child<QCheckBox>(form, QStringLiteral("chkCheck"))->isChecked());

    frm_Payroll_Setup::setAccountLookup([](frm_Payroll_Setup&) { return std::optional<QString>(QStringLiteral("241500")); });
    form->btItemID_Click(3);
    EXPECT_EQ(form->txtFields(17)->text(), QStringLiteral("241500"));
    EXPECT_EQ(form->txtLookup(17)->text(), QStringLiteral("Wages payable"));
    frm_Payroll_Setup::setAccountLookup([](frm_Payroll_Setup&) { return std::nullopt; });
    form->btItemID_Click(0);
    EXPECT_EQ(form->txtFields(14)->text(), QStringLiteral("112000"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Not a valid GL Account!  Asset  Type is 'Report Title'"), QStringLiteral("Exclamation"),
                      Messages::Icon::Warning, Messages::Buttons::Ok);
        UiDriver::setText(form, QStringLiteral("txtFields(18)"), QStringLiteral("200000"));
    }
    EXPECT_EQ(form->txtLookup(18)->text(), QStringLiteral(" "));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("12.4"));
    UiDriver::setText(form, QStringLiteral("txtFields(4)"), QStringLiteral("168600"));
    UiDriver::setText(form, QStringLiteral("txtFields(12)"), QStringLiteral("Austin"));
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(setting("WAGES PAY ACCT").toString(), QStringLiteral("241500"));
    EXPECT_EQ(setting("SUI PAY ACCT").toString(), QStringLiteral("200000"));
    EXPECT_DOUBLE_EQ(setting("FICASS").toDouble(), 12.4);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SSWAGEBASE] FROM [Pyrl - Setup]")), Money::fromWhole(168600));
    EXPECT_EQ(setting("LocalityName").toString(), QStringLiteral("Austin"));

    // The commission box saves at once, with the other pending edits; unsaved edits go with the window.
    UiDriver::setText(form, QStringLiteral("txtFields(11)"), QStringLiteral("OK"));
    UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->setCurrentIndex(2); // the box is on the third tab
    ASSERT_TRUE(UiDriver::click(form, QStringLiteral("chkCheck")));
    EXPECT_EQ(setting("PAYALLCOMMISSIONS").toInt(), 0);
    EXPECT_EQ(setting("State").toString(), QStringLiteral("OK"));
    UiDriver::setText(form, QStringLiteral("txtFields(11)"), QStringLiteral("NM"));
    UiDriver::click(form, QStringLiteral("cmdClose"));
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setting("State").toString(), QStringLiteral("OK"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup]")), 1);
}

TEST_P(PayrollWindowsTest, TheTaxTableShowsTheRowsOfAPeriodAndStatus)
{
    for (const auto& [period, status] : {std::pair{"Weekly", "Married"}, std::pair{"Weekly", "Single"}, std::pair{"Monthly", "Single"}})
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Status], [Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                                 "VALUES (?, ?, 0, 10000000, 0.1, 0, '2026')"),
                  {QString::fromLatin1(period), QString::fromLatin1(status)});
    auto* form = open<frm_Pyrl_Withholding>();
    EXPECT_EQ(form->rsWithholding()->recordCount(), 3);
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Weekly")));
    EXPECT_EQ(form->rsWithholding()->recordCount(), 2);
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(1)"), QStringLiteral("Married")));
    EXPECT_EQ(form->rsWithholding()->recordCount(), 1);
    EXPECT_EQ(form->gridModel()->index(0, 2).data().toString(), QStringLiteral("$1,000.00"));

    // A row of its own: the cell buttons write the chosen words without a list.
    frm_Pyrl_Withholding::setPeriodPicker([] {
        ADD_FAILURE() << "no period list while a period is chosen";
        return std::optional<QString>();
    });
    RecordsetModel* m = form->gridModel();
    ASSERT_TRUE(m->setData(m->index(m->newRow(), 1), QStringLiteral("500")));
    EXPECT_TRUE(form->newRowPending());
    EXPECT_EQ(form->rsWithholding()->text(QStringLiteral("Period")), QStringLiteral("Weekly"));
    EXPECT_EQ(form->rsWithholding()->text(QStringLiteral("Status")), QStringLiteral("Married"));
    form->grdDataGrid_ButtonClick(0);
    EXPECT_FALSE(form->newRowPending());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [Period] = 'Weekly' AND [Status] = 'Married'")), 2);
}

TEST_P(PayrollWindowsTest, ClosingTheTaxTableKeepsAnEditOfTheRowNotYetLeft)
{
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Status], [Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                             "VALUES ('Weekly', 'Single', 0, 10000000, 0.1, 0, '2026')"));
    auto* form = open<frm_Pyrl_Withholding>();
    QTableView* grid = form->findChild<QTableView*>(QStringLiteral("grdDataGrid"));
    ASSERT_TRUE(grid);
    RecordsetModel* m = form->gridModel();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == QLatin1String("Weekly") && m->index(r, 5).data().toString() == QLatin1String("Single"))
            row = r;
    ASSERT_GE(row, 0);

    // A cell still being edited, and a cell edited in a row the user has not left: both are kept.
    ASSERT_TRUE(m->setData(m->index(row, 2), QStringLiteral("2000")));
    grid->setCurrentIndex(m->index(row, 3));
    grid->edit(m->index(row, 3));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("25"));
    MessageScript script; // closing asks nothing
    EXPECT_TRUE(form->close());
    UiDriver::processDeferredDeletes();
    const QSqlRecord stored = db().recordOf(QStringLiteral("SELECT [NotOver], [Cumulative] FROM [Pyrl - Withholding] WHERE [Status] = 'Single' AND [Period] = 'Weekly'"));
    EXPECT_EQ(Money::fromVariant(stored.value(0)), Money::fromWhole(2000));
    EXPECT_EQ(Money::fromVariant(stored.value(1)), Money::fromWhole(25));
}

TEST_P(PayrollWindowsTest, TheFirstTaxTableAndAllowancesStartWithTheirDefaults)
{
    auto* form = open<frm_Pyrl_Withholding>();
    EXPECT_EQ(form->rsWithholding()->recordCount(), 1);
    EXPECT_EQ(form->rsWithholding()->text(QStringLiteral("Year")), QStringLiteral("2026"));
    // The period list's Cancel leaves the cell and saves nothing.
    frm_Pyrl_Withholding::setPeriodPicker([] { return std::optional<QString>(); });
    form->grdDataGrid_ButtonClick(0);
    EXPECT_TRUE(form->rsWithholding()->text(QStringLiteral("Period")).isEmpty());

    frm_Allowances allowances;
    EXPECT_EQ(allowances.rsAllowances()->recordCount(), 8);
    EXPECT_EQ(allowances.gridModel()->index(1, 1).data().toString(), QStringLiteral("$103.85"));
    // An allowance set to 0 turns into a bracket row.
    RecordsetModel* m = allowances.gridModel();
    ASSERT_TRUE(m->setData(m->index(7, 1), QStringLiteral("0")));
    allowances.accept();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0")), 7);
    frm_Allowances again;
    EXPECT_EQ(again.rsAllowances()->recordCount(), 7);
}

TEST_P(PayrollWindowsTest, TheWordListsHandBackTheChosenWord)
{
    PayrollWordList::setDriver([](PayrollWordList& list) {
        list.list()->setCurrentRow(1);
        list.cmdOk_Click();
    });
    frm_Payroll_Period period;
    frm_Filing_Status status;
    EXPECT_EQ(period.windowTitle(), QStringLiteral("Payroll Period"));
    EXPECT_EQ(period.list()->count(), 8);
    EXPECT_EQ(period.choose(), QStringLiteral("Biweekly"));
    EXPECT_EQ(status.choose(), QStringLiteral("Single"));
    PayrollWordList::setDriver([](PayrollWordList& list) { list.cmdCancel_Click(); });
    EXPECT_FALSE(period.choose());
    // Ok with nothing selected hands back an empty word.
    PayrollWordList::setDriver([](PayrollWordList& list) {
        list.list()->clearSelection();
        list.cmdOk_Click();
    });
    EXPECT_EQ(status.choose(), QString());
}

TEST_P(PayrollWindowsTest, APayrollItemIsCreatedAndFound)
{
    addAccount(QStringLiteral("241700"), QStringLiteral("Dental payable"));
    auto* form = open<frm_PayrollItems>();
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdPyrlUpdate"))->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such item ID. Would you like create a new item"), QStringLiteral("Payroll Items"),
                      Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        UiDriver::setText(form, QStringLiteral("txtPyrllItems(0)"), QStringLiteral("Dental"));
        UiDriver::leave(form, QStringLiteral("txtPyrllItems(0)"));
    }
    EXPECT_TRUE(form->txtPyrllItems(0)->text().isEmpty());
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdPyrlUpdate"))->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such item ID. Would you like create a new item"), QStringLiteral("Payroll Items"),
                      Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::setText(form, QStringLiteral("txtPyrllItems(0)"), QStringLiteral("Dental"));
        UiDriver::leave(form, QStringLiteral("txtPyrllItems(0)"));
    }
    EXPECT_EQ(form->txtPyrllItems(0)->text(), QStringLiteral("Dental"));
    {
        MessageScript script;
        script.expect(QStringLiteral("There is an empty data in Account"), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdPyrlUpdate"));
    }
    frm_PayrollItems::setAccountLookup([](frm_PayrollItems& f, int index) { f.txtPyrllItems(index)->setText(QStringLiteral("241700")); });
    form->cmdAcct_Click(20);
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("lblAccts(0)")), QStringLiteral("Dental payable"));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbPyrllItems(0)"), QStringLiteral("Deduction")));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbPyrllItems(1)"), QStringLiteral("Gross")));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("lblPyrllItems(20)")), QStringLiteral("Credit Account"));
    EXPECT_EQ(form->txtPyrllItems(5)->text(), QStringLiteral("NonTaxable Deduction"));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbPyrllItems(2)"), QStringLiteral("Other")));
    UiDriver::setText(form, QStringLiteral("txtPyrllItems(1)"), QStringLiteral("Dental plan"));
    UiDriver::setText(form, QStringLiteral("txtPyrllItems(6)"), QStringLiteral("12.50"));
    UiDriver::click(form, QStringLiteral("cmdPyrlUpdate"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [ItemAmount] FROM [Pyrl - Payroll Items] WHERE [PyrlItemID] = 'Dental'")), Money::fromCents(1250));

    // Found again by its id in any case, through the lookup.
    frm_PayrollItems::setItemLookup([](frm_PayrollItems& f) { f.txtPyrllItems(0)->setText(QStringLiteral("dental")); });
    UiDriver::setText(form, QStringLiteral("txtPyrllItems(0)"), QString());
    form->cmdItemID_Click();
    EXPECT_EQ(form->txtPyrllItems(0)->text(), QStringLiteral("Dental"));
    EXPECT_EQ(form->txtPyrllItems(1)->text(), QStringLiteral("Dental plan"));
    // The employer part's controls follow the Employer box.
    auto* employer = UiDriver::child<QCheckBox>(form, QStringLiteral("chkPyrllItem"));
    EXPECT_TRUE(employer->isEnabled());
    EXPECT_FALSE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtPyrllItems(9)"))->isEnabled());
    employer->click();
    EXPECT_TRUE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtPyrllItems(9)"))->isEnabled());

    // A shortened list word is replaced by the list's first entry when the box is left.
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such selection"), QStringLiteral("Information"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        auto* type = UiDriver::child<QComboBox>(form, QStringLiteral("cbPyrllItems(0)"));
        type->setEditText(QStringLiteral("Deduct"));
        UiDriver::leave(type);
        EXPECT_EQ(type->currentText(), QStringLiteral("Addition"));
        EXPECT_TRUE(script.waitForAll());
    }
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("lblPyrllItems(20)")), QStringLiteral("Debit Account"));
}

TEST_P(PayrollWindowsTest, YearEndAsksAndThenResetsEveryEmployee)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 100, [YTDOTHOURS] = 3"));
    auto* form = open<frm_Pyrl_Year_End>();
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdResetPyrl"));
    }
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdResetPyrl")), QStringLiteral(">"));
    EXPECT_EQ(count(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data]")), 100);
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdResetPyrl"));
    }
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdResetPyrl")), QStringLiteral("<>"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [YTDGROSS] = 0 AND [YTDOTHOURS] = 0")), 1);
}

TORVIK_ON_EVERY_BACKEND(PayrollWindowsTest);
