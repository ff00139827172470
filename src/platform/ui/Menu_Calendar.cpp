// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Menu_Calendar.h"

#include "platform/db/Clock.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ResizeModule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// Where a caller code writes the picked date. form == nullptr: a control of the active form.
// column >= 0: a column of the grid's current row.
struct Target {
    int code;
    const char* form;
    const char* control;
    int column;
};

const Target kTargets[] = {
    {1000, nullptr, "txtFields(6)", -1},
    {1003, nullptr, "txtPeriods(26)", -1},
    {1004, nullptr, "txtPeriods(27)", -1},
    {1007, nullptr, "txtFields(7)", -1},
    {1011, nullptr, "txtFields(4)", -1},
    {1012, nullptr, "txtFields(14)", -1},
    {1020, nullptr, "grdDataGrid", 6},
    {1302, nullptr, "txtFields(0)", -1},
    {1422, nullptr, "txtFields(5)", -1},
    {1432, nullptr, "txtFields(4)", -1},
    {1600, nullptr, "txtFields(4)", -1},
    {1610, nullptr, "txtFields(12)", -1},
    {1611, "frm_Customer_Beginning_Balances", "grdDataGrid", 2},
    {1612, "frm_Pay_Employees", "txtFieldsDate(0)", -1},
    {1613, "frm_Pay_Employees", "txtFieldsDate(1)", -1},
    {1614, "frm_Pay_Employees", "txtFieldsDate(2)", -1},
    {1615, "frm_Sales_Commission", "txtCommission(1)", -1},
    {1616, "frm_Customer_Beginning_Balances_Payment", "grdDataGrid", 2},
    {1617, "frm_Vendor_Beginning_Balances", "grdDataGrid", 2},
    {1618, "frm_Vendor_Beginning_Balances_Payment", "grdDataGrid", 2},
    {1619, "frm_AP_Pay_Many_Vendors", "txtFields(4)", -1},
    {1620, "frm_AP_Pay_Many_Vendors", "txtFields(14)", -1},
    {1621, "frm_AR_Order_Entry", "txtFields(20)", -1},
    {1622, "frm_AR_Order_Entry", "txtFields(6)", -1},
    {1623, "frm_AR_Order_Entry", "txtFields(4)", -1},
    {1624, "frm_AR_Order_Entry", "txtFields(20)", -1},
    {1625, "frm_AR_Sales_Entry", "txtFields(4)", -1},
    {1626, "frm_AR_Sales_Entry", "txtFields(6)", -1},
    {1627, "frm_AR_Sales_Entry", "txtFields(20)", -1},
    {1628, "frm_AR_Return_Entry", "txtFields(7)", -1},
    {1629, "frm_AR_Return_Entry", "txtFields(6)", -1},
    {1630, "frm_AR_Return_Entry", "txtFields(20)", -1},
    {1631, "frm_AR_Credit_Entry", "txtFields(6)", -1},
    {1632, "frm_AR_Credit_Entry", "txtFields(7)", -1},
    {1633, "frm_AR_Sales_Memo_Entry", "txtFields(7)", -1},
    {1634, "frm_AR_Sales_Memo_Entry", "txtFields(6)", -1},
    {1635, "frm_AR_Sales_Memo_Entry", "txtFields(20)", -1},
    {1636, "frm_AP_Receiving_Entry", "txtFields(31)", -1},
    {1637, "frm_AP_Receiving_Entry", "txtFields(4)", -1},
    {1638, "frm_AP_Receiving_Entry", "txtFields(14)", -1},
    {1639, "frm_AP_Receiving_Entry", "txtFields(7)", -1},
    {1640, "frm_AP_Voucher_Entry", "txtFields(31)", -1},
    {1641, "frm_AP_Voucher_Entry", "txtFields(4)", -1},
    {1642, "frm_AP_Voucher_Entry", "txtFields(14)", -1},
    {1643, "frm_AP_Voucher_Entry", "txtFields(7)", -1},
    {1644, "frm_AP_Credit_Entry", "txtFields(7)", -1},
    {1645, "frm_AP_RMA_Entry", "txtFields(31)", -1},
    {1646, "frm_AP_RMA_Entry", "txtFields(4)", -1},
    {1647, "frm_AP_RMA_Entry", "txtFields(14)", -1},
    {1648, "frm_AP_RMA_Entry", "txtFields(7)", -1},
    {1649, "frm_LIST_Credit_Cards", "txtFields(3)", -1},
    {1650, "frm_SYS_Setup_Employee", "txtFields(10)", -1},
    {1651, "frm_Bank_Transaction", "txtFields(3)", -1},
    {1652, "frm_INV_Adjust", "txtFields(0)", -1},
    {1653, "frm_FinanceCharges", "txtFields(14)", -1},
};

// The main window: the window that holds the forms' MDI area.
QWidget* mainWindow()
{
    QMdiArea* area = Forms::mdiArea();
    return area ? area->window() : nullptr;
}

// The active child form of the main window; it stays active while a dialog (the calendar) has the focus.
QWidget* activeChildForm()
{
    QMdiArea* area = Forms::mdiArea();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

QPointer<Menu_Calendar>& current()
{
    static QPointer<Menu_Calendar> calendar;
    return calendar;
}

// The loaded form of that name (its single instance), wherever it is shown.
QWidget* formNamed(const QString& name)
{
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != name || qobject_cast<Menu_Calendar*>(w))
            continue;
        if (w->isVisible())
            return w;
        if (!found)
            found = w;
    }
    return found;
}

void writeInto(QWidget* form, const Target& t, const QString& text)
{
    if (!form)
        return;
    QWidget* control = form->objectName() == QLatin1String(t.control) ? form : form->findChild<QWidget*>(QString::fromLatin1(t.control));
    if (!control)
        return;
    if (t.column >= 0) {
        auto* grid = qobject_cast<QAbstractItemView*>(control);
        if (!grid || !grid->model())
            return;
        const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
        if (row < 0)
            return;
        grid->model()->setData(grid->model()->index(row, t.column), text, Qt::EditRole);
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else
        control->setProperty("text", text);
}

} // namespace

Menu_Calendar::Menu_Calendar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Menu_Calendar"));
    setWindowTitle(QStringLiteral("Pop-up Calendar"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGridVisible(true);
    showToday();
    layout->addWidget(Calendar1);
    // A click on a day, or Enter on the selected day, counts as the pick.
    connect(Calendar1, &QCalendarWidget::clicked, this, [this] { Calendar1_Click(); });
    connect(Calendar1, &QCalendarWidget::activated, this, [this] { Calendar1_Click(); });
    ResizeModule::ResizeForm(this);
}

Menu_Calendar::~Menu_Calendar() = default;

Menu_Calendar* Menu_Calendar::instance()
{
    if (!current())
        current() = new Menu_Calendar(mainWindow());
    return current();
}

void Menu_Calendar::PickFor(int callerCode)
{
    QWidget* caller = QApplication::activeWindow();
    Menu_Calendar* cal = instance();
    // A desk calendar already open from the toolbar is taken over by the caller, so the pick is modal.
    if (cal->isVisible())
        cal->hide();
    cal->showToday();
    cal->WhoCallMe(true, callerCode);
    cal->callerWindow_ = caller;
    cal->exec();
}

void Menu_Calendar::showToday()
{
    // Today stands out (bold, underlined) also when another day is selected, and is where it opens.
    if (markedToday_.isValid())
        Calendar1->setDateTextFormat(markedToday_, QTextCharFormat());
    markedToday_ = Clock::today();
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    Calendar1->setDateTextFormat(markedToday_, mark);
    Calendar1->setSelectedDate(markedToday_);
}

void Menu_Calendar::ShowDesk()
{
    Menu_Calendar* cal = instance();
    // Opened anew from the toolbar it shows today, not the day last picked for a box.
    if (!cal->isVisible())
        cal->showToday();
    cal->show();
    cal->raise();
    cal->activateWindow();
}

void Menu_Calendar::WhoCallMe(bool gotCall, int callerCode)
{
    gotCall_ = gotCall;
    callerCode_ = callerCode;
    callerWindow_ = QApplication::activeWindow() == this ? nullptr : QApplication::activeWindow();
}

void Menu_Calendar::Calendar1_Click()
{
    if (!gotCall_)
        return;
    gotCall_ = false;
    const QString text = Calendar1->selectedDate().toString(QStringLiteral("MM/dd/yyyy"));
    for (const Target& t : kTargets) {
        if (t.code != callerCode_)
            continue;
        QWidget* form = nullptr;
        if (t.form) {
            form = formNamed(QString::fromLatin1(t.form));
        } else {
            form = activeChildForm();
            // A caller outside the main window (a window of its own) is the active form itself.
            if (!form && callerWindow_ && callerWindow_ != mainWindow())
                form = callerWindow_;
        }
        writeInto(form, t, text);
        break;
    }
    close();
}

void Menu_Calendar::done(int result)
{
    QDialog::done(result);
    // The desk calendar closed with Esc goes like one closed by its close box.
    if (!isModal())
        close();
}

void Menu_Calendar::closeEvent(QCloseEvent* event)
{
    gotCall_ = false;
    QDialog::closeEvent(event);
}
