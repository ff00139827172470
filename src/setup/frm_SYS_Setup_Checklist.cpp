// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Checklist.h"

#include "common/CompanyCreator.h"
#include "common/Primary_SUB.h"
#include "common/SetupControls.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/ui/MenuDispatch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

// Shows how far a company's setup has come, in two columns: the stored flags as check boxes, and
// needs that are worked out by querying the data. Two static tables, Items() and Needs(), drive
// everything: the constructor builds the controls from them in list order, and the same index
// later finds the check box, button, label and query. The flags are bound in beforeOpen() and come
// through the recordset; the needs are queried by refreshNeeds() on load, on Refresh and on
// activation. The buttons open other windows by their menu items.
RecordForm::Config checklistConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_SYS_Setup_Checklist");
    c.caption = QStringLiteral("Setup Checklist");
    c.variant = RecordForm::Variant::SingleRecord;
    c.source = QStringLiteral("projSYSSetupCh");
    // The flags are shown here and set elsewhere, so the recordset is opened for reading and the
    // constructor hides cmdUpdate.
    c.lock = Recordset::Lock::ReadOnly;
    return c;
}

// The item numbers the captions start with, in check-box order: 1 to 14 stand in the first frame in
// two columns of seven, 15 to 17 in the second.
int itemNumber(const QString& caption)
{
    // Takes the text before the first full stop, so "15.  Credit Cards Used:" gives 15. A caption
    // without a leading number and full stop gives 0, for which the constructor has no cell in
    // either frame.
    return caption.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

} // namespace

// The position in this list, not the number in the caption, is the index used by chkFields(),
// cmdCheckList() and cmdCheckList_Click(): index 0 is the item captioned 12. The captions alone
// decide where an item stands on the screen, so reordering the list changes the indexes but not
// the layout.
const QList<frm_SYS_Setup_Checklist::Item>& frm_SYS_Setup_Checklist::Items()
{
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned.
    static const QList<Item> items{
        {QStringLiteral("Accounting Preferences"),
         QStringLiteral("12. Accounting Preferences:"),
         {QStringLiteral("mnuDataSYS_Setup_GL"), QStringLiteral("mnuDataSYS_Setup_Banks"), QStringLiteral("mnuDataSYS_Setup_Periods")}},
        {QStringLiteral("Chart Of Accounts"), QStringLiteral("1.   Chart Of Accounts:"), {QStringLiteral("mnuDataChartOfAccounts")}},
        {QStringLiteral("Company"), QStringLiteral("2.   Company:"), {QStringLiteral("mnuDataSYS_Setup_Company")}},
        {QStringLiteral("Credit Cards Used"), QStringLiteral("15.  Credit Cards Used:"), {QStringLiteral("mnuDatafrmLISTCreditCards")}},
        {QStringLiteral("Customers"), QStringLiteral("10. Customers:"), {QStringLiteral("mnuDataAR_Customer")}},
        {QStringLiteral("Employees"), QStringLiteral("9.   Employees:"), {QStringLiteral("mnuEmployeeSetup")}},
        {QStringLiteral("Item Categories"), QStringLiteral("7.   Item Categories:"), {QStringLiteral("mnuDataLIST_Item_Catagories")}},
        {QStringLiteral("Items"), QStringLiteral("11. Items:"), {QStringLiteral("mnuInventoryItems")}},
        {QStringLiteral("Payment Terms"), QStringLiteral("6.   Payment Terms:"), {QStringLiteral("mnuDataLIST_Payment_Terms")}},
        {QStringLiteral("Payroll"), QStringLiteral("17.  Payroll:"), {QStringLiteral("mnuPayrollPayrollSetup")}},
        {QStringLiteral("Projects"), QStringLiteral("16.  Projects:"), {QStringLiteral("mnuProjects")}},
        {QStringLiteral("Purchasing Preferences"),
         QStringLiteral("14. Purchasing Preferences:"),
         {QStringLiteral("mnuDataSYS_Setup_Purchases")}},
        {QStringLiteral("Sales Preferences"), QStringLiteral("13. Sales Preferences:"), {QStringLiteral("mnuDataSYS_Setup_Sales")}},
        {QStringLiteral("Shipping Methods"), QStringLiteral("5.   Shipping Methods:"), {QStringLiteral("mnuDataLIST_Shipping_Methods")}},
        {QStringLiteral("Tax Authorities"), QStringLiteral("3.   Tax Authorities:"), {QStringLiteral("mnuTaxAuthorities")}},
        {QStringLiteral("Tax Groups"), QStringLiteral("4.   Tax Groups:"), {QStringLiteral("mnuTaxGroup")}},
        {QStringLiteral("Vendors"), QStringLiteral("8.   Vendors:"), {QStringLiteral("mnuDataAP_Vendor")}},
    };
    return items;
}

// A need is met when its query gives more than 0. Where one bad row is enough to fail, the query
// turns the test round with EXISTS and gives 0 if such a row is found and 1 if not; an empty table
// therefore counts as met there.
const QList<frm_SYS_Setup_Checklist::Need>& frm_SYS_Setup_Checklist::Needs()
{
    // In the department query the LEFT JOIN keeps employees that have no payroll row. Their
    // department comes back as null, COALESCE makes it an empty text, and they count as lacking
    // one.
    static const QList<Need> needs{
        {QStringLiteral("Payment methods (an invoice needs one)"), QStringLiteral("SELECT COUNT(*) FROM [LIST Payment Methods]"),
         QStringLiteral("mnuDataLIST_Payment_Methods")},
        {QStringLiteral("A salesperson: an employee (an invoice needs one)"), QStringLiteral("SELECT COUNT(*) FROM [EMP Employees]"),
         QStringLiteral("mnuEmployeeSetup")},
        {QStringLiteral("Payroll tax table (a pay run needs it)"), QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding]"),
         QStringLiteral("mnuPayrollTaxTableMaintenance")},
        {QStringLiteral("A department for every employee (checks need it)"),
         QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM [EMP Employees] e LEFT JOIN [Pyrl - Employee Data] d "
                        "ON LOWER(d.[EMP ID]) = LOWER(e.[EMP ID]) WHERE COALESCE(d.[DEPARTMENT], '') = '') THEN 0 ELSE 1 END"),
         QStringLiteral("mnuEmployeeSetup")},
        {QStringLiteral("Payroll posting accounts (checks need them)"),
         QStringLiteral(
             "SELECT COUNT(*) FROM [Pyrl - Setup] WHERE COALESCE([PYRL CASH ACCT], '') <> '' AND COALESCE([FIT PAY ACCT], '') <> '' "
             "AND COALESCE([FICA PAY ACCT], '') <> '' AND COALESCE([FICA EXP ACCT], '') <> '' AND COALESCE([SUI PAY ACCT], '') <> '' "
             "AND COALESCE([SUI EXP ACCT], '') <> '' AND COALESCE([FUTA PAY ACCT], '') <> '' AND COALESCE([FUTA EXP ACCT], '') <> '' "
             "AND COALESCE([SALES EXP ACCT], '') <> '' AND COALESCE([OFFICE EXP ACCT], '') <> '' "
             "AND COALESCE([WHSE EXP ACCT], '') <> '' AND COALESCE([PROD EXP ACCT], '') <> ''"),
         QStringLiteral("mnuPayrollPayrollSetup")},
        // A new company's figures are no year's: typed, or confirmed by Update in Payroll Setup.
        {QStringLiteral("Payroll rates and wage bases set for this year (a pay run uses them)"), CompanyCreator::payrollRatesSetSql(),
         QStringLiteral("mnuPayrollPayrollSetup"), true},
        // A sale's tax is booked to its authority's account: a posting refuses a tax without one.
        {QStringLiteral("An account for every tax authority (a taxed sale posts its tax there)"),
         QStringLiteral(
             "SELECT CASE WHEN EXISTS (SELECT 1 FROM [SYS Tax] WHERE COALESCE(TRIM([SYS TAX Account]), '') = '') THEN 0 ELSE 1 END"),
         QStringLiteral("mnuTaxAuthorities"), false,
         QStringLiteral("SELECT [SYS TAX ID] FROM [SYS Tax] WHERE COALESCE(TRIM([SYS TAX Account]), '') = '' ORDER BY [SYS TAX ID]")},
    };
    return needs;
}

// Builds all controls once and appends them to checks_, buttons_, needStates_ and needButtons_ in
// the order of Items() and Needs(). The other methods rely on these lists matching the tables
// index for index, and they must be filled before beforeOpen() and refreshNeeds() use them.
frm_SYS_Setup_Checklist::frm_SYS_Setup_Checklist(QWidget* parent) : RecordForm(checklistConfig(), parent)
{
    // Read-only: Refresh and Close.
    cmdUpdate->setVisible(false);
    // The checklist and what the first invoice and pay run need side by side: one above the other they
    // are taller than a laptop's screen leaves the window.
    auto* columns = new QHBoxLayout;
    auto* checklist = new QVBoxLayout;
    auto* needsColumn = new QVBoxLayout;
    columns->addLayout(checklist);
    columns->addLayout(needsColumn);
    contentLayout()->addLayout(columns);
    checklist->addWidget(SetupControls::label(this, QStringLiteral("Label1(3)"), QStringLiteral("S e t u p       C  h e c k l i s t")));
    QLabel* help = SetupControls::label(
        this, QStringLiteral("Label2"),
        QStringLiteral("Please complete the setup checklist accordingly. After you have completed for each selection, please "
                       "click the Refresh button. You have to complete all of the setup selection before you could continue "
                       "to the next module. Good Luck."));
    help->setWordWrap(true);
    checklist->addWidget(help);

    auto* required = new QGroupBox(this);
    required->setObjectName(QStringLiteral("frWajib"));
    auto* requiredGrid = new QGridLayout(required);
    auto* optional = new QGroupBox(this);
    optional->setObjectName(QStringLiteral("Frame1"));
    auto* optionalGrid = new QGridLayout(optional);
    const QList<Item>& items = Items();
    // Collects the explanations for the label under the frames, while the same text becomes the
    // tooltip of its check box.
    QStringList completedBy;
    for (int i = 0; i < items.size(); ++i) {
        QCheckBox* c = SetupControls::check(this, QStringLiteral("chkFields(%1)").arg(i), items[i].caption);
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("cmdCheckList(%1)").arg(i));
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCheckList_Click(i); });
        checks_ << c;
        buttons_ << b;
        if (const QString how = Primary_SUB::ChecklistCompletedBy(items[i].column); !how.isEmpty()) {
            c->setToolTip(how);
            completedBy << how;
        }
        const int n = itemNumber(items[i].caption);
        if (n <= 14) {
            // Columns go in pairs, check box then button. Item 7 gives row 6, column 0; item 8
            // gives row 0, column 2; item 12 gives row 4, column 2, with its button in column 3.
            const int row = (n - 1) % 7, col = (n - 1) / 7 * 2;
            requiredGrid->addWidget(c, row, col);
            requiredGrid->addWidget(b, row, col + 1);
        } else {
            // Items 15 to 17 become rows 0 to 2.
            optionalGrid->addWidget(c, n - 15, 0);
            optionalGrid->addWidget(b, n - 15, 1);
        }
    }
    checklist->addWidget(required);
    checklist->addWidget(optional);
    // The items that closing their window with rows does not tick say what does.
    QLabel* how = SetupControls::label(this, QStringLiteral("lblCompletedBy"), completedBy.join(QLatin1Char('\n')));
    how->setWordWrap(true);
    checklist->addWidget(how);

    // Found here rather than by a refusal, one message at a time, in the middle of the first invoice.
    auto* first = new QGroupBox(QStringLiteral("Before the first invoice and the first pay run"), this);
    first->setObjectName(QStringLiteral("frNeeds"));
    auto* firstGrid = new QGridLayout(first);
    const QList<Need>& needs = Needs();
    for (int i = 0; i < needs.size(); ++i) {
        auto* state = SetupControls::label(this, QStringLiteral("lblNeed(%1)").arg(i), QString());
        // Its room before it is first read, so that the window opens wide enough for it.
        state->setMinimumWidth(state->fontMetrics().horizontalAdvance(QStringLiteral("Missing")) + 4);
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("cmdNeed(%1)").arg(i));
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        b->setToolTip(QStringLiteral("Open the window where it is set"));
        // Copied into the lambda, so the click does not depend on the loop's variables.
        const QString item = needs[i].menuItem;
        connect(b, &QPushButton::clicked, this, [item] { MenuDispatch::run(item); });
        firstGrid->addWidget(new QLabel(needs[i].caption, first), i, 0);
        firstGrid->addWidget(state, i, 1);
        firstGrid->addWidget(b, i, 2);
        firstGrid->setColumnStretch(0, 1);
        needStates_ << state;
        needButtons_ << b;
    }
    needsColumn->addWidget(first);
    needsColumn->addStretch();
    // After the window's own reading again.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { refreshNeeds(); });
}

// An index outside the list gives a null pointer, so callers have to check the result; the other
// three lookups by index work the same way.
QLabel* frm_SYS_Setup_Checklist::lblNeed(int index) const
{
    return index >= 0 && index < needStates_.size() ? needStates_[index] : nullptr;
}

QPushButton* frm_SYS_Setup_Checklist::cmdNeed(int index) const
{
    return index >= 0 && index < needButtons_.size() ? needButtons_[index] : nullptr;
}

// Asks the database about each need again and rewrites its label, its button and its entry in
// met_. The list is emptied first and refilled in the order of Needs(), so needsMet() keeps the
// same indexes after any number of calls.
void frm_SYS_Setup_Checklist::refreshNeeds()
{
    met_.clear();
    const QList<Need>& needs = Needs();
    for (int i = 0; i < needs.size(); ++i) {
        bool there = false;
        QStringList lacking;
        // Caught inside the loop, so a query that fails marks its own need as missing and the
        // remaining needs are still read.
        try {
            // The year is passed only to a query that has a parameter for it; the others run with
            // an empty list.
            const QVariantList params = needs[i].forTheYear ? QVariantList{Clock::today().year()} : QVariantList{};
            there = connection().scalar(needs[i].countSql, params).toLongLong() > 0;
            if (!there && !needs[i].missingSql.isEmpty())
                for (const QSqlRecord& r : connection().rows(needs[i].missingSql))
                    lacking << r.value(0).toString();
        } catch (const DbError&) {
            there = false; // a table this company lacks: not there
        }
        met_ << there;
        // Three outcomes: "Done", a bare "Missing" when no IDs were gathered, or the IDs joined by
        // commas, such as "Missing: A, B" for two tax authorities without an account.
        needStates_[i]->setText(there               ? QStringLiteral("Done")
                                : lacking.isEmpty() ? QStringLiteral("Missing")
                                                    : QStringLiteral("Missing: ") + lacking.join(QStringLiteral(", ")));
        // The same marks as in the checklist, but these follow each reading.
        needButtons_[i]->setText(there ? QStringLiteral("=") : QStringLiteral(">"));
    }
}

// The base form shows its stored record first, then the needs, which are not part of that record,
// are queried separately.
void frm_SYS_Setup_Checklist::showStored()
{
    RecordForm::showStored();
    refreshNeeds();
}

QCheckBox* frm_SYS_Setup_Checklist::chkFields(int index) const
{
    return index >= 0 && index < checks_.size() ? checks_[index] : nullptr;
}

QPushButton* frm_SYS_Setup_Checklist::cmdCheckList(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

// Ties each check box to its flag column before the recordset is opened; the index fits both lists
// because the constructor created the boxes from Items().
void frm_SYS_Setup_Checklist::beforeOpen()
{
    const QList<Item>& items = Items();
    for (int i = 0; i < items.size(); ++i)
        binder().bind(checks_[i], items[i].column);
}

// Reads the marks from the check boxes, so it depends on the bound values having reached them by
// now.
void frm_SYS_Setup_Checklist::afterLoad()
{
    // "=" marks a module done as the window opened; it is not recomputed until the window opens anew.
    for (int i = 0; i < checks_.size(); ++i)
        buttons_[i]->setText(checks_[i]->isChecked() ? QStringLiteral("=") : QStringLiteral(">"));
    refreshNeeds();
}

// Runs the item's menu entries one after another: index 0 has three, for the general ledger, banks
// and periods, while the others have one. An index out of range does nothing.
void frm_SYS_Setup_Checklist::cmdCheckList_Click(int index)
{
    if (index < 0 || index >= Items().size())
        return;
    for (const QString& item : Items()[index].menuItems)
        MenuDispatch::run(item);
}

// Coming back from a window opened here activates this one, which is how newly set flags appear
// without a click on Refresh.
bool frm_SYS_Setup_Checklist::event(QEvent* e)
{
    // Activation can arrive before the form has loaded or while no recordset is open, and
    // requery() needs an open one.
    if (e->type() == QEvent::WindowActivate && isLoaded() && adoPrimaryRS() && adoPrimaryRS()->isOpen()) {
        try {
            adoPrimaryRS()->requery();
        } catch (const DbError& err) {
            // A failed requery is shown to the user and goes no further; the needs are still read
            // and the event still reaches the base class.
            showError(err.text());
        }
        refreshNeeds();
    }
    return RecordForm::event(e);
}
