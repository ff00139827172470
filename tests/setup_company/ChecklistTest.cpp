// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The setup checklist shows the 17 flags the module windows record as they close.
#include "setup/SetupFixture.h"

#include "common/CompanyCreator.h"
#include "common/Primary_SUB.h"
#include "platform/db/Clock.h"
#include "setup/frm_SYS_Setup_Checklist.h"
#include "setup/frm_SYS_Setup_Tax_Authorities.h"

#include "frame/MenuTree.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

class ChecklistTest : public SetupFormTest {
protected:
    QStringList ticked(frm_SYS_Setup_Checklist* f)
    {
        QStringList out;
        for (int i = 0; i < 17; ++i)
            if (f->chkFields(i)->isChecked())
                out << frm_SYS_Setup_Checklist::Items()[i].column;
        return out;
    }
    QString buttons(frm_SYS_Setup_Checklist* f)
    {
        QString out;
        for (int i = 0; i < 17; ++i)
            out += f->cmdCheckList(i)->text();
        return out;
    }
};

TEST_P(ChecklistTest, ANewCompanyHasNothingTicked)
{
    auto* f = open<frm_SYS_Setup_Checklist>();
    EXPECT_EQ(ticked(f), QStringList{});
    EXPECT_EQ(buttons(f), QString(17, QLatin1Char('>')));
    EXPECT_EQ(usable(f), (QStringList{"cmdRefresh", "cmdClose"}));
    // Every column of [SYS Setup] has its box.
    QStringList columns;
    for (const auto& item : frm_SYS_Setup_Checklist::Items())
        columns << item.column;
    QStringList stored = Primary_SUB::SetupColumns();
    columns.sort();
    stored.sort();
    EXPECT_EQ(columns, stored);
    // The two items another window ticks than the one their button opens, or that need more than rows,
    // say what ticks them.
    EXPECT_EQ(UiDriver::child<QLabel>(f, QStringLiteral("lblCompletedBy"))->text(),
              Primary_SUB::ChecklistCompletedBy("Items") + "\n" + Primary_SUB::ChecklistCompletedBy("Payroll"));
    EXPECT_FALSE(Primary_SUB::ChecklistCompletedBy("Payroll").isEmpty());
    EXPECT_EQ(f->chkFields(7)->toolTip(), Primary_SUB::ChecklistCompletedBy("Items"));
    closeForm(f);
}

TEST_P(ChecklistTest, ShowsTheSeventeenFlagsTheWindowsRecorded)
{
    // The tax authority window records its own flag as it closes.
    db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Percent]) VALUES ('CA', 7.25)");
    closeForm(open<frm_SYS_Setup_Tax_Authorities>());
    // The other module windows record theirs through the same routine, each with rows in its table.
    for (const QString& column : Primary_SUB::SetupColumns())
        if (column != QLatin1String("Tax Authorities"))
            Primary_SUB::SetChecklistFlag(db(), column, true, 1);

    auto* f = open<frm_SYS_Setup_Checklist>();
    EXPECT_EQ(ticked(f).size(), 17);
    EXPECT_EQ(buttons(f), QString(17, QLatin1Char('=')));
    EXPECT_EQ(f->chkFields(14)->text(), "3.   Tax Authorities:");
    EXPECT_TRUE(f->chkFields(14)->isChecked());

    // A flag cleared meanwhile shows again on Refresh; the button keeps the state of the load.
    db().exec("DELETE FROM [SYS Tax]");
    {
        MessageScript script;
        script.expect("Tax Authorities is empty. Creating new Tax Authorities.", "Information");
        closeForm(open<frm_SYS_Setup_Tax_Authorities>());
    }
    EXPECT_EQ(setupFlag("Tax Authorities"), false);
    click(f, "cmdRefresh");
    EXPECT_FALSE(f->chkFields(14)->isChecked());
    EXPECT_EQ(ticked(f).size(), 16);
    EXPECT_EQ(f->cmdCheckList(14)->text(), "=");
    QPointer<QWidget> alive(f);
    UiDriver::press(f, Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(alive);
}

TEST_P(ChecklistTest, ListsWhatAFirstInvoiceAndPayRunNeedAndWhereItIsSet)
{
    auto* f = open<frm_SYS_Setup_Checklist>();
    const auto& needs = frm_SYS_Setup_Checklist::Needs();
    ASSERT_EQ(needs.size(), 7);
    QStringList items;
    for (const MenuTree::Node& n : MenuTree::nodes())
        items << QString::fromLatin1(n.name);
    for (const auto& n : needs)
        EXPECT_TRUE(items.contains(n.menuItem)) << n.menuItem.toStdString();
    const QList<bool> before = f->needsMet();
    EXPECT_FALSE(before.value(0)); // no payment method in a new company
    EXPECT_EQ(f->lblNeed(0)->text(), "Missing");

    // What other windows add shows when the checklist is come back to.
    db().exec("INSERT INTO [LIST Payment Methods] ([LIST PAY Method]) VALUES ('Check')");
    db().exec("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('E1', 'Ann')");
    db().exec("INSERT INTO [Pyrl - Employee Data] ([EMP ID]) VALUES ('E1')");
    f->showStored();
    EXPECT_TRUE(f->needsMet().value(0));
    EXPECT_EQ(f->lblNeed(0)->text(), "Done");
    EXPECT_EQ(f->cmdNeed(0)->text(), "=");
    EXPECT_TRUE(f->needsMet().value(1));
    EXPECT_FALSE(f->needsMet().value(3)); // Ann has no department
    db().exec("UPDATE [Pyrl - Employee Data] SET [DEPARTMENT] = 'Office'");
    f->showStored();
    EXPECT_TRUE(f->needsMet().value(3));

    // The Refresh button reads them again too.
    db().exec("DELETE FROM [LIST Payment Methods]");
    click(f, "cmdRefresh");
    EXPECT_EQ(f->lblNeed(0)->text(), "Missing");

    // The payroll figures a new company ships, or last year's, are no year's: done once Payroll Setup
    // confirmed them for this year, however many were typed.
    EXPECT_EQ(f->lblNeed(5)->text(), "Missing");
    const QByteArray thisYear = QByteArray::number(Clock::today().year());
    const struct {
        QByteArray set;
        bool done;
    } steps[] = {{"[FICASS] = 12.4, [SSWAGEBASE] = 1684000000, [FUTARATE] = 0.6, [SUIRATE] = 2.7", false},
                 {"[FICAMED] = 2.95, [FICA EMPL PERCENT] = 40, [MEDIWAGEBASE] = NULL, [FUTAWAGEBASE] = 70010000", false},
                 {"[SUIWAGEBASE] = 95000000, [State] = 'OR'", false},
                 {"[RATES SET YEAR] = " + QByteArray::number(Clock::today().year() - 1), false},
                 {"[RATES SET YEAR] = " + thisYear, true}};
    for (const auto& step : steps) {
        db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET ") + QString::fromLatin1(step.set));
        click(f, "cmdRefresh");
        EXPECT_EQ(f->needsMet().value(5), step.done) << step.set.toStdString();
    }

    // A tax authority without an account is named: a taxed sale cannot post its tax.
    EXPECT_EQ(f->lblNeed(6)->text(), "Done");
    db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent], [SYS TAX Account]) VALUES "
              "('CITY', 'City tax', 1.75, NULL), ('ILST', 'State tax', 6.25, '2300'), ('CNTY', 'County tax', 1, ' ')");
    click(f, "cmdRefresh");
    EXPECT_FALSE(f->needsMet().value(6));
    EXPECT_EQ(f->lblNeed(6)->text(), "Missing: CITY, CNTY");
    db().exec("UPDATE [SYS Tax] SET [SYS TAX Account] = '2300'");
    click(f, "cmdRefresh");
    EXPECT_EQ(f->lblNeed(6)->text(), "Done");
    closeForm(f);
}

TEST_P(ChecklistTest, TheStandInPayrollRatesAreTheOnesANewCompanyGets)
{
    QStringList all;
    for (const auto& p : CompanyCreator::payrollPlaceholders())
        all << QStringLiteral("%1 %2 (a new company's stand-in)").arg(QLatin1String(p.caption), p.shown);
    const int year = Clock::today().year();
    EXPECT_EQ(CompanyCreator::payrollRatesUnconfirmed(db(), year), all);
    EXPECT_EQ(db().scalar(CompanyCreator::payrollRatesSetSql(), {year}).toInt(), 0);
    // Every figure of the settings row a pay run computes with, and the state it files for.
    for (const char* column : {"FICASS", "FICAMED", "FICA EMPL PERCENT", "MEDIWAGEBASE", "SSWAGEBASE", "FUTARATE", "FUTAWAGEBASE",
                               "SUIRATE", "SUIWAGEBASE", "State"})
        EXPECT_TRUE(std::any_of(CompanyCreator::payrollPlaceholders().begin(), CompanyCreator::payrollPlaceholders().end(),
                                [column](const auto& p) { return qstrcmp(p.column, column) == 0; }))
            << column;
    db().exec("UPDATE [Pyrl - Setup] SET [FICASS] = 12.4");
    all[0] = QStringLiteral("FICA Social Sec Rate 12.4%");
    EXPECT_EQ(CompanyCreator::payrollRatesUnconfirmed(db(), year), all);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(ChecklistTest);
