// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_SYS_Setup_Employee.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/TabOrder.h"

#include "common/Primary_SUB.h"
#include "common/SetupControls.h"
#include "lookups/frm_LookupGL.h"
#include "payroll/EmployeeItemGrid.h"
#include "payroll/EmployeeItemList.h"
#include "payroll/EmployeeRules.h"
#include "payroll/EmployeeStore.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/engine/Payroll_Module.h"
#include "payroll/frm_PayrollItems.h"
#include "payroll/frm_Pyrl_BeginningBalances.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/WindowPlacement.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

frm_SYS_Setup_Employee::Picker& employeeLookup()
{
    static frm_SYS_Setup_Employee::Picker p = [](frm_SYS_Setup_Employee& form) { frm_LookupGL::lookup(&form); };
    return p;
}

frm_SYS_Setup_Employee::Picker& datePicker()
{
    static frm_SYS_Setup_Employee::Picker p;
    return p;
}

struct Personal {
    int index;
    const char* field;
    const char* caption;
};
const Personal kPersonal[] = {
    {0, "EMP Name", "Name:"},         {2, "EMP Address 1", "Address 1:"},  {3, "EMP Address 2", "Address 2:"}, {4, "EMP City", "City:"},
    {5, "EMP State", "State:"},       {6, "EMP Postal", "Postal Code:"},   {7, "EMP Country", "Country:"},     {8, "EMP Phone", "Phone:"},
    {9, "EMP Home Fax", "Home Fax:"}, {10, "EMP Hire Date", "Hire Date:"},
};

const QString kTitleAttention = QStringLiteral("Attention");

const char* const kYearToDateColumns[] = {"YTDGROSS", "YTDFICA", "YTDFIT", "YTDSTATETAX", "YTDLOCAL"};

} // namespace

void frm_SYS_Setup_Employee::setEmployeeLookup(Picker lookup)
{
    if (lookup)
        employeeLookup() = std::move(lookup);
    else
        employeeLookup() = [](frm_SYS_Setup_Employee& form) { frm_LookupGL::lookup(&form); };
}

void frm_SYS_Setup_Employee::setDatePicker(Picker picker)
{
    datePicker() = std::move(picker);
}

frm_SYS_Setup_Employee::frm_SYS_Setup_Employee(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Employee"));
    setWindowTitle(QStringLiteral("Setup Employee"));
    buildWindow();
    // What the user changes in the boxes of an employee (not what the window writes itself).
    const auto typed = [this](QWidget* control) { return [this, control] { noteTyped(control); }; };
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it.key() != 1)
            connect(it.value(), &QLineEdit::textEdited, this, typed(it.value()));
    // An id typed while no employee is shown is typing too: closing asks about the employee it names.
    connect(fields_[1], &QLineEdit::textEdited, this, [this] {
        if (state_ == State::None)
            typedSinceShown_ = true;
    });
    for (QLineEdit* b : {txtAE_[0], txtAE_[1], txtAE_[2], txtAE_[3], txtDT_[0], txtDT_[1], txtDT_[2]})
        connect(b, &QLineEdit::textEdited, this, typed(b));
    for (QComboBox* c : {cbAE_[0], cbAE_[1], cbAE_[2], cbAE_[3], cbDT})
        connect(c, &QComboBox::activated, this, typed(c));
    for (QCheckBox* c : std::as_const(chkAE_))
        connect(c, &QCheckBox::clicked, this, typed(c));
    for (QRadioButton* o : std::as_const(optAE_))
        connect(o, &QRadioButton::clicked, this, typed(o));
    BusyCursor busy;
    try {
        items_ = std::make_unique<EmployeeItemList>(CompanyDb::db(), EmployeeItemList::Owner::EmployeeSetup);
        items_->loadCatalogue();
        ShowItemList(true);
    } catch (const DbError& e) {
        busy.restore();
        PayrollWidgets::showError(e);
    }
    setState(State::None);
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    EscapeCloses::install(this);
}

frm_SYS_Setup_Employee::~frm_SYS_Setup_Employee()
{
    personal_.setRecordset(nullptr);
    pay_.setRecordset(nullptr);
    if (grid_)
        grid_->setRecordset(nullptr);
}

void frm_SYS_Setup_Employee::buildWindow()
{
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QHBoxLayout(frame1);
    auto* idLabel = new QLabel(QStringLiteral("Employee ID:"), frame1);
    f1->addWidget(idLabel);
    fields_[1] = SetupControls::box(frame1, QStringLiteral("txtFields(1)"));
    // Each box and list is known by its caption.
    idLabel->setBuddy(fields_[1]);
    f1->addWidget(fields_[1]);
    auto* lookup = SetupControls::pictureButton(frame1, QStringLiteral("cmdEmpID"));
    lookup->setToolTip(QStringLiteral("Open employee lookup form"));
    f1->addWidget(lookup);
    f1->addStretch();
    connect(lookup, &QPushButton::clicked, this, [this] { cmdEmpID_Click(); });
    PayrollWidgets::onLeave(fields_[1], [this] { idBoxLeft(); });

    tbEmployee = new QTabWidget(this);
    tbEmployee->setObjectName(QStringLiteral("tbEmployee"));
    tbEmployee->addTab(buildEarnings(), QStringLiteral("Additions/Earnings"));
    tbEmployee->addTab(buildTaxes(), QStringLiteral("Deductions/Taxes"));
    connect(tbEmployee, &QTabWidget::currentChanged, this, [this](int tab) {
        try {
            ShowItemList(tab == 0);
        } catch (const DbError& e) {
            PayrollWidgets::showError(e);
        }
    });

    auto* middle = new QHBoxLayout;
    // The personal boxes share the width, so that a name or an address shows whole.
    middle->addWidget(buildPersonal(), 2);
    middle->addWidget(tbEmployee, 3);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grid_ = new EmployeeItemGrid(this);
    grid_->attach(grdDataGrid);
    grdDataGrid->setItemDelegate(new GridButtonDelegate(grdDataGrid, grid_));
    grdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdDataGrid->setMinimumHeight(180);
    connect(grid_, &RecordsetModel::cellUpdated, this, [this](int, int) { grid_->updateCurrentRow(); });
    connect(grid_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdAdd = SetupControls::button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdUpdate = SetupControls::button(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdRefresh = SetupControls::button(this, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdCreatePyrll = SetupControls::button(this, QStringLiteral("cmdCreatePyrll"), QStringLiteral("Create &Payroll"));
    cmdBeginning = SetupControls::button(this, QStringLiteral("cmdBeginning"), QStringLiteral("&Beginning Balances"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose(0)"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdRefresh, cmdCreatePyrll, cmdBeginning, closeButton})
        buttons->addWidget(b);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdCreatePyrll, &QPushButton::clicked, this, [this] { cmdCreatePyrll_Click(); });
    connect(cmdBeginning, &QPushButton::clicked, this, [this] { cmdBeginning_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(frame1);
    v->addLayout(middle);
    v->addWidget(grdDataGrid, 1);
    v->addLayout(buttons);
    resize(sizeHint());
}

QWidget* frm_SYS_Setup_Employee::buildPersonal()
{
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g = new QGridLayout(frame2);
    int row = 0;
    for (const Personal& p : kPersonal) {
        fields_[p.index] = SetupControls::labelledBox(frame2, g, row, 0, QString::fromLatin1(p.caption),
                                                      QStringLiteral("txtFields(%1)").arg(p.index));
        ++row;
    }
    // The hire date comes from the calendar beside it, with or without an employee shown.
    fields_[10]->setReadOnly(true);
    auto* date = SetupControls::pictureButton(frame2, QStringLiteral("cmdDate"));
    g->addWidget(date, row - 1, 2);
    connect(date, &QPushButton::clicked, this, [this] { cmdDate_Click(); });
    for (int i : {6, 8, 9})
        KeyFilters::install(fields_[i], QStringLiteral("0123456789-)(/."));
    return frame2;
}

QWidget* frm_SYS_Setup_Employee::buildEarnings()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("picOptions(0)"));
    auto* g = new QGridLayout(page);
    const char* comboCaptions[] = {"Department:", "Location:", "Pay Type:", "Pay Frequency:"};
    const QStringList* lists[] = {&EmployeeRules::Departments(), &EmployeeRules::Locations(), &EmployeeRules::PayTypes(),
                                  &EmployeeRules::PayFrequencies()};
    for (int i = 0; i < 4; ++i) {
        lblAE_[i] = SetupControls::label(page, QStringLiteral("lblAE(%1)").arg(i), QString::fromLatin1(comboCaptions[i]));
        QComboBox* c = SetupControls::choiceList(page, QStringLiteral("cbAE(%1)").arg(i), *lists[i]);
        cbAE_[i] = c;
        lblAE_[i]->setBuddy(c);
        g->addWidget(lblAE_[i], i, 0, Qt::AlignRight);
        g->addWidget(c, i, 1);
        connect(c, &QComboBox::activated, this, [this, i] { cbAE_Click(i); });
        PayrollWidgets::watchChoice(c);
    }
    const char* payCaptions[] = {"Annual Salary:", "Commision (%):", "Hourly Rate:", "Overtime Rate:"};
    for (int i = 0; i < 4; ++i) {
        lblAE_[4 + i] = SetupControls::label(page, QStringLiteral("lblAE(%1)").arg(4 + i), QString::fromLatin1(payCaptions[i]));
        txtAE_[i] = SetupControls::box(page, QStringLiteral("txtAE(%1)").arg(i));
        lblAE_[4 + i]->setBuddy(txtAE_[i]);
        // Pay is never below 0; a commission is a rate from 0 to 100 %.
        pay_.setLimits(txtAE_[i], i == 1 ? FieldBinder::percentRate() : FieldBinder::nonNegative());
        g->addWidget(lblAE_[4 + i], 4 + i, 0, Qt::AlignRight);
        g->addWidget(txtAE_[i], 4 + i, 1);
    }
    optAE_[0] = SetupControls::option(page, QStringLiteral("optAE(0)"), QStringLiteral("Profit"));
    optAE_[1] = SetupControls::option(page, QStringLiteral("optAE(1)"), QStringLiteral("Sales"));
    g->addWidget(optAE_[0], 5, 2);
    g->addWidget(optAE_[1], 5, 3);
    for (int i = 0; i < 2; ++i)
        connect(optAE_[i], &QRadioButton::clicked, this, [this, i] {
            if (rsEmp_ && rsEmp_->hasCurrent())
                rsEmp_->setValue(QStringLiteral("EMP Method"), i + 1);
        });
    chkAE_[2] = SetupControls::check(page, QStringLiteral("chkAE(2)"), QStringLiteral("Salesperson YN"));
    g->addWidget(chkAE_[2], 8, 1);
    g->setRowStretch(9, 1);
    return page;
}

QWidget* frm_SYS_Setup_Employee::buildTaxes()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("picOptions(1)"));
    auto* v = new QVBoxLayout(page);
    auto* frTab = new QGroupBox(page);
    frTab->setObjectName(QStringLiteral("frTab"));
    auto* g = new QGridLayout(frTab);
    txtDT_[0] = SetupControls::labelledBox(frTab, g, 0, 0, QStringLiteral("SS#:"), QStringLiteral("txtDT(0)"));
    auto* filingLabel = new QLabel(QStringLiteral("Filing Status:"), frTab);
    g->addWidget(filingLabel, 1, 0, Qt::AlignRight);
    cbDT = SetupControls::choiceList(frTab, QStringLiteral("cbDT"), EmployeeRules::FilingStatuses());
    filingLabel->setBuddy(cbDT);
    g->addWidget(cbDT, 1, 1);
    PayrollWidgets::watchChoice(cbDT);
    txtDT_[1] = SetupControls::labelledBox(frTab, g, 2, 0, QStringLiteral("Withholding Allowances:"), QStringLiteral("txtDT(1)"));
    txtDT_[2] = SetupControls::labelledBox(frTab, g, 3, 0, QStringLiteral("Additional Amount to Withhold per Pay Period:"),
                                           QStringLiteral("txtDT(2)"));
    for (int i : {1, 2})
        pay_.setLimits(txtDT_[i], FieldBinder::nonNegative());
    v->addWidget(frTab);
    auto* apply = new QHBoxLayout;
    apply->addWidget(new QLabel(QStringLiteral("Apply:"), page));
    chkAE_[0] = SetupControls::check(page, QStringLiteral("chkAE(0)"), QStringLiteral("FIT"));
    chkAE_[1] = SetupControls::check(page, QStringLiteral("chkAE(1)"), QStringLiteral("FICA"));
    apply->addWidget(chkAE_[0]);
    apply->addWidget(chkAE_[1]);
    apply->addStretch();
    v->addLayout(apply);
    auto* balances = new QGroupBox(QStringLiteral("W-2") + QStringLiteral("     B a l a n c e s   "), page);
    auto* bg = new QGridLayout(balances);
    const char* captions[] = {"YTD Gross:", "YTD FICA:", "YTD FIT:", "YTD State:", "YTD Local:"};
    for (int i = 0; i < 5; ++i) {
        txtDT_[3 + i] = SetupControls::labelledBox(balances, bg, i, 0, QString::fromLatin1(captions[i]),
                                                   QStringLiteral("txtDT(%1)").arg(3 + i));
        txtDT_[3 + i]->setReadOnly(true);
    }
    v->addWidget(balances);
    v->addStretch();
    return page;
}

void frm_SYS_Setup_Employee::bindAll()
{
    personal_.setRecordset(nullptr);
    pay_.setRecordset(nullptr);
    for (const Personal& p : kPersonal)
        personal_.bind(fields_[p.index], QString::fromLatin1(p.field), p.index == 10 ? DisplayFormat::shortDate() : DisplayFormat());
    personal_.setReadOnly(fields_[10], true);
    personal_.bind(chkAE_[2], QStringLiteral("EMP Salesperson YN"));
    const char* comboFields[] = {"DEPARTMENT", "LOCATION", "PAYTYPE", "PAYFREQUENCY"};
    for (int i = 0; i < 4; ++i)
        pay_.bind(cbAE_[i], QString::fromLatin1(comboFields[i]));
    pay_.bind(cbDT, QStringLiteral("FEDFILINGSTATUS"));
    pay_.bind(txtAE_[0], QStringLiteral("SALARY"), DisplayFormat::currency());
    pay_.bind(txtAE_[1], QStringLiteral("COMMPERCENT"), DisplayFormat::number(2));
    pay_.bind(txtAE_[2], QStringLiteral("HOURLYRATE"), DisplayFormat::currency());
    pay_.bind(txtAE_[3], QStringLiteral("OTRATE"), DisplayFormat::currency());
    pay_.bind(txtDT_[0], QStringLiteral("SS#"));
    pay_.bind(txtDT_[1], QStringLiteral("FEDALLOW"));
    pay_.bind(txtDT_[2], QStringLiteral("FEDWITHHOLDAMT"), DisplayFormat::currency());
    pay_.bind(chkAE_[0], QStringLiteral("FITYN"));
    pay_.bind(chkAE_[1], QStringLiteral("FICAYN"));
    personal_.setRecordset(rsEmp_);
    pay_.setRecordset(rsPay_);
}

void frm_SYS_Setup_Employee::openEmployee(const QString& personalId, const QString& payId, const QString& newId)
{
    Database& db = CompanyDb::db();
    auto open = [&](QPointer<Recordset>& rs, const QString& table, const QString& id) {
        if (rs) {
            rs->close();
            delete rs;
        }
        rs = new Recordset(db, this);
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM %1 WHERE [EMP ID] = ?").arg(db.dialect().quoteIdentifier(table));
        o.params = {id};
        o.updateTable = table;
        o.lock = Recordset::Lock::BatchOptimistic;
        rs->open(o);
        if (rs->recordCount() == 0) {
            rs->addNew();
            rs->setValue(QStringLiteral("EMP ID"), newId);
        }
    };
    personal_.setRecordset(nullptr);
    pay_.setRecordset(nullptr);
    open(rsEmp_, QStringLiteral("EMP Employees"), personalId);
    open(rsPay_, QStringLiteral("Pyrl - Employee Data"), payId);
    bindAll();
    typedSinceShown_ = false;
    showMethod();
    showYearToDate();
}

void frm_SYS_Setup_Employee::showYearToDate()
{
    // Read from the stored pay row, not the window's copy: posting beginning balances, printing and voiding
    // checks change them while the window is open, and the window never writes them.
    QSqlRecord stored;
    if (rsPay_ && rsPay_->hasCurrent() && rsPay_->editMode() != Recordset::EditMode::Add)
        stored = CompanyDb::db().recordOf(QStringLiteral("SELECT [YTDGROSS], [YTDFICA], [YTDFIT], [YTDSTATETAX], [YTDLOCAL] "
                                                         "FROM [Pyrl - Employee Data] WHERE [EMP ID] = ?"),
                                          {rsPay_->originalValue(QStringLiteral("EMP ID"))});
    for (int i = 0; i < 5; ++i) {
        const QString column = QString::fromLatin1(kYearToDateColumns[i]);
        QVariant v;
        if (!stored.isEmpty())
            v = Database::fromDb(stored.value(i), ColumnInfo::Kind::Money);
        else if (rsPay_ && rsPay_->hasCurrent())
            v = rsPay_->value(column);
        txtDT_[3 + i]->setText(DisplayFormat::currency().format(v, ColumnInfo::Kind::Money));
    }
}

void frm_SYS_Setup_Employee::showStored()
{
    // Only the year-to-date boxes: what is being typed in the others stays.
    try {
        showYearToDate();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

void frm_SYS_Setup_Employee::clearEmployee()
{
    personal_.setRecordset(nullptr);
    pay_.setRecordset(nullptr);
    for (QPointer<Recordset>* rs : {&rsEmp_, &rsPay_}) {
        if (*rs) {
            (*rs)->close();
            delete *rs;
        }
    }
    for (QLineEdit* b : std::as_const(fields_))
        b->clear();
    for (QLineEdit* b : std::as_const(txtAE_))
        b->clear();
    for (QLineEdit* b : std::as_const(txtDT_))
        b->clear();
    for (QComboBox* c : std::as_const(cbAE_))
        c->setCurrentIndex(-1);
    cbDT->setCurrentIndex(-1);
    for (QCheckBox* c : std::as_const(chkAE_))
        c->setChecked(false);
}

void frm_SYS_Setup_Employee::setState(State state)
{
    state_ = state;
    const bool any = state != State::None;
    cmdUpdate->setEnabled(any);
    cmdRefresh->setEnabled(any);
    cmdAdd->setEnabled(!(state == State::NewPending && addedByAdd_));
    // A stored employee's id is not typed over; with none shown an id can be typed to find or create one.
    const bool idLocked = state == State::Shown || (state == State::NewPending && !addedByAdd_);
    fields_[1]->setReadOnly(idLocked);
    // A character typed at the locked id is refused there with a beep, never passed on to the window.
    if (idLocked)
        KeyFilters::install(fields_[1], QString());
    else
        KeyFilters::remove(fields_[1]);
}

void frm_SYS_Setup_Employee::showMethod()
{
    const bool profit = rsEmp_ && rsEmp_->hasCurrent() && rsEmp_->value(QStringLiteral("EMP Method")).toInt() == 1;
    optAE_[0]->setChecked(profit);
    optAE_[1]->setChecked(!profit);
}

void frm_SYS_Setup_Employee::saveItems()
{
    // Only a stored employee's list is stored, under the employee it was loaded for.
    if (items_ && state_ == State::Shown && !items_->employee().isEmpty())
        items_->save();
}

void frm_SYS_Setup_Employee::ShowItemList(bool additions)
{
    if (!items_)
        return;
    grid_->setRecordset(nullptr);
    if (rsItems_) {
        rsItems_->close();
        delete rsItems_;
    }
    rsItems_ = new Recordset(CompanyDb::db(), this);
    Recordset::Options o;
    o.source = items_->listSql(additions);
    o.updateTable = items_->table();
    rsItems_->open(o);
    grid_->showAdditions(additions);
    grid_->setRecordset(rsItems_);
}

void frm_SYS_Setup_Employee::FindEmployee()
{
    const QString typed = fields_[1]->text().trimmed();
    if (typed.isEmpty())
        return;
    BusyCursor busy;
    Database& db = CompanyDb::db();
    saveItems();
    // What was typed while no employee was shown, or since Add, stays over the stored employee, as a
    // change to it.
    const Typed before = typedWithoutEmployee();
    addedByAdd_ = false;
    typedInto_.clear();
    if (const std::optional<QString> id = EmployeeStore::StoredId(db, typed)) {
        openEmployee(*id, *id, *id);
        putBack(before);
        typedSinceShown_ = !before.isEmpty();
        fields_[1]->setText(*id);
        items_->loadEmployee(*id);
        setState(State::Shown);
    } else {
        busy.restore();
        if (Messages::show(QStringLiteral("There is no such employee ID. Would you like create a new Employee"), QStringLiteral("Employee"),
                           Messages::Icon::Question, Messages::Buttons::YesNo)
            != Messages::Answer::Yes) {
            clearEmployee();
            items_->loadCatalogue();
            setState(State::None);
            // The id stays to be mended: back in its box, selected, so that the next id typed replaces it.
            fields_[1]->setText(typed);
            WindowPlacement::FocusReturn::giveBack(fields_[1]);
            fields_[1]->selectAll();
        } else {
            // A personal row without its pay row gets only the pay row.
            const QString id = EmployeeStore::PersonalId(db, typed).value_or(typed);
            openEmployee(id, id, id);
            putBack(before);
            typedSinceShown_ = !before.isEmpty();
            fields_[1]->setText(id);
            items_->loadEmployee(id);
            setState(State::NewPending);
        }
    }
    applyPayTypeRule(2, false);
    ShowItemList(tbEmployee->currentIndex() == 0);
}

void frm_SYS_Setup_Employee::idBoxLeft()
{
    if (fields_[1]->isReadOnly())
        return;
    // An employee on file is shown at once, before the next key goes anywhere: what is typed on in the
    // next box goes over the employee shown, and no lookup comes later to put the stored one over it.
    // After Add too, and while the question about an id left earlier still waits to be asked: the id
    // is in use, so it is that employee, with what was typed kept over it.
    // A window on its way out (its item list gone) finds nothing.
    const QString typed = fields_[1]->text().trimmed();
    if (typed.isEmpty() || !isVisible() || !items_)
        return;
    try {
        if (EmployeeStore::StoredId(CompanyDb::db(), typed)) {
            FindEmployee();
            return;
        }
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        return;
    }
    // A new id after Add is the new employee's, asked nothing; one question about a new id at a time.
    if ((state_ == State::NewPending && addedByAdd_) || findWaiting_)
        return;
    // A new id is asked about from the event loop, once the focus has moved on, before the next key is
    // looked at (the keys typed ahead wait for the question): its letter answers it and what is typed
    // after goes where the answer leads, the new employee keeping it.
    findWaiting_ = true;
    QTimer::singleShot(0, this, [guard = QPointer<frm_SYS_Setup_Employee>(this)] {
        if (!guard)
            return;
        guard->findWaiting_ = false;
        if (!guard->isVisible() || guard->fields_[1]->isReadOnly() || (guard->state_ == State::NewPending && guard->addedByAdd_))
            return;
        try {
            guard->FindEmployee();
        } catch (const DbError& e) {
            PayrollWidgets::showError(e);
        }
    });
}

void frm_SYS_Setup_Employee::noteTyped(QWidget* control)
{
    typedSinceShown_ = true;
    typedInto_.insert(control);
}

frm_SYS_Setup_Employee::Typed frm_SYS_Setup_Employee::typedWithoutEmployee() const
{
    Typed typed;
    if (state_ == State::NewPending && addedByAdd_) {
        // Since Add, what the user changed (a fresh row's own values are no one's typing).
        for (QWidget* w : typedInto_) {
            if (auto* box = qobject_cast<QLineEdit*>(w); box && !box->text().isEmpty())
                typed.boxes << std::make_pair(box, box->text());
            else if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() >= 0)
                typed.lists << std::make_pair(list, list->currentIndex());
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                typed.checks << std::make_pair(check, check->isChecked());
            else if (auto* option = qobject_cast<QRadioButton*>(w); option && option->isChecked())
                typed.options << option;
        }
        return typed;
    }
    if (state_ != State::None)
        return typed;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it.key() != 1 && !it.value()->text().isEmpty())
            typed.boxes << std::make_pair(it.value(), it.value()->text());
    for (QLineEdit* b : {txtAE_[0], txtAE_[1], txtAE_[2], txtAE_[3], txtDT_[0], txtDT_[1], txtDT_[2]})
        if (!b->text().isEmpty())
            typed.boxes << std::make_pair(b, b->text());
    for (QComboBox* c : {cbAE_[0], cbAE_[1], cbAE_[2], cbAE_[3], cbDT})
        if (c->currentIndex() >= 0)
            typed.lists << std::make_pair(c, c->currentIndex());
    for (QCheckBox* c : std::as_const(chkAE_))
        if (c->isChecked())
            typed.checks << std::make_pair(c, true);
    return typed;
}

void frm_SYS_Setup_Employee::putBack(const Typed& typed)
{
    for (const auto& [box, text] : typed.boxes)
        box->setText(text);
    for (const auto& [list, index] : typed.lists)
        list->setCurrentIndex(index);
    for (const auto& [check, checked] : typed.checks)
        check->setChecked(checked);
    for (QRadioButton* option : typed.options)
        option->click();
}

void frm_SYS_Setup_Employee::cmdEmpID_Click()
{
    try {
        saveItems();
        const QString before = fields_[1]->text();
        employeeLookup()(*this);
        if (fields_[1]->text().trimmed().isEmpty())
            return;
        if (fields_[1]->text() == before && state_ == State::Shown)
            return;
        // A choice may be typed over only while nothing is shown; the lookup locked the box meanwhile.
        fields_[1]->setReadOnly(false);
        FindEmployee();
        applyPayTypeRule(2, true);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

void frm_SYS_Setup_Employee::cmdAdd_Click()
{
    if (fields_[1]->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Insert an employee first."), kTitleAttention);
        return;
    }
    // Typed while no employee was shown, the id and the boxes go into the new employee: nothing to ask.
    if (state_ != State::None && !settleChanges())
        return;
    try {
        BusyCursor busy;
        saveItems();
        // Typed while no employee was shown, the id and the boxes go into the new employee.
        const Typed before = typedWithoutEmployee();
        const QString typedId = state_ == State::None ? fields_[1]->text() : QString();
        addedByAdd_ = true;
        openEmployee(QString(), QString(), QString());
        fields_[1]->setText(typedId);
        putBack(before);
        typedSinceShown_ = !before.isEmpty();
        typedInto_.clear();
        for (const auto& b : before.boxes)
            typedInto_.insert(b.first);
        for (const auto& l : before.lists)
            typedInto_.insert(l.first);
        for (const auto& c : before.checks)
            typedInto_.insert(c.first);
        // The new employee's list starts from the catalogue and is stored under the id it is saved with.
        items_->loadCatalogue();
        ShowItemList(tbEmployee->currentIndex() == 0);
        setState(State::NewPending);
        fields_[1]->setFocus();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

bool frm_SYS_Setup_Employee::hasChanges() const
{
    // Add with nothing typed yet holds no work.
    if (state_ == State::NewPending)
        return !(addedByAdd_ && fields_[1]->text().trimmed().isEmpty() && !typedSinceShown_);
    // With no employee shown, what was typed is work too (the id included): it goes to the employee its
    // id names.
    return typedSinceShown_;
}

bool frm_SYS_Setup_Employee::settleChanges()
{
    return SaveOnClose::mayClose(this, {[this] { return hasChanges(); }, {}, [this] { return saveTyped(); }, [] {}});
}

bool frm_SYS_Setup_Employee::saveTyped()
{
    // Typed before any employee was shown: the id typed finds its employee, or asks to create it, as
    // leaving its box does; the typing is kept over it and stored with it.
    if (state_ == State::None && !fields_[1]->text().trimmed().isEmpty()) {
        try {
            FindEmployee();
        } catch (const DbError& e) {
            PayrollWidgets::showError(e);
            return false;
        }
        if (state_ == State::None)
            return false;
    }
    return save();
}

void frm_SYS_Setup_Employee::cmdUpdate_Click()
{
    save();
}

bool frm_SYS_Setup_Employee::save()
{
    const QString id = fields_[1]->text().trimmed();
    if (id.isEmpty()) {
        Messages::information(QStringLiteral("Insert an employee first."), kTitleAttention);
        return false;
    }
    if (!rsEmp_ || !rsPay_)
        return false;
    if (personal_.refuseInvalid() || pay_.refuseInvalid())
        return false;
    Database& db = CompanyDb::db();
    if (state_ == State::NewPending && addedByAdd_ && EmployeeStore::PersonalId(db, id)) {
        Messages::information(QStringLiteral("Employee ID ") + id + QStringLiteral(" is already in use."), kTitleAttention);
        // Nothing typed is lost: the employee of that id is shown with it kept over it, for Update to store.
        try {
            FindEmployee();
        } catch (const DbError& e) {
            PayrollWidgets::showError(e);
        }
        return false;
    }
    try {
        if (state_ == State::NewPending) {
            for (Recordset* rs : {rsEmp_.data(), rsPay_.data()})
                if (rs->editMode() == Recordset::EditMode::Add || rs->text(QStringLiteral("EMP ID")).isEmpty())
                    rs->setValue(QStringLiteral("EMP ID"), id);
        }
        rsEmp_->update();
        rsPay_->update();
        Transaction t(db, Transaction::Mode::Immediate);
        auto empWritten = rsEmp_->writePending(Recordset::Affect::All);
        auto payWritten = rsPay_->writePending(Recordset::Affect::All);
        if (std::any_of(payWritten->written.begin(), payWritten->written.end(), [](const auto& w) { return w.isInsert; }))
            Payroll_Module::GivePayrollYear(db, id);
        if (state_ == State::NewPending)
            items_->setEmployee(id);
        items_->save();
        t.commit();
        rsEmp_->applyWritten(empWritten);
        rsPay_->applyWritten(payWritten);
        fields_[1]->setText(id);
        addedByAdd_ = false;
        typedSinceShown_ = false;
        setState(State::Shown);
        showYearToDate();
        // The store renamed the list's rows: the grid reads them again.
        ShowItemList(tbEmployee->currentIndex() == 0);
        return true;
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        return false;
    }
}

void frm_SYS_Setup_Employee::cmdRefresh_Click()
{
    try {
        if (state_ == State::NewPending && addedByAdd_) {
            addedByAdd_ = false;
            clearEmployee();
            items_->loadCatalogue();
            setState(State::None);
        } else if (state_ == State::Shown) {
            items_->loadEmployee(items_->employee());
        }
        ShowItemList(tbEmployee->currentIndex() == 0);
        cmdAdd->setEnabled(true);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

void frm_SYS_Setup_Employee::cmdCreatePyrll_Click()
{
    Forms::show<frm_PayrollItems>();
    try {
        if (rsItems_ && rsItems_->editMode() != Recordset::EditMode::None)
            grid_->updateCurrentRow();
        items_->mergeCatalogue();
        ShowItemList(tbEmployee->currentIndex() == 0);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

void frm_SYS_Setup_Employee::cmdBeginning_Click()
{
    const QString id = fields_[1]->text().trimmed();
    if (id.isEmpty() || state_ != State::Shown) {
        Messages::show(QStringLiteral("Select an employee first."), QStringLiteral("Error"), Messages::Icon::Information);
        return;
    }
    auto* form = Forms::get<frm_Pyrl_BeginningBalances>();
    connect(form, &frm_Pyrl_BeginningBalances::posted, this, &frm_SYS_Setup_Employee::showStored, Qt::UniqueConnection);
    form->OpenBeg(id, fields_[0]->text());
    Forms::showForm(form);
}

void frm_SYS_Setup_Employee::cmdDate_Click()
{
    if (!datePicker())
        return;
    const QString before = fields_[10]->text();
    datePicker()(*this);
    if (fields_[10]->text() != before)
        typedSinceShown_ = true;
}

void frm_SYS_Setup_Employee::cbAE_Click(int index)
{
    if (index == 2 || index == 3)
        applyPayTypeRule(index, true);
}

void frm_SYS_Setup_Employee::applyPayTypeRule(int index, bool write)
{
    const EmployeeRules::PayTypeEffect e = EmployeeRules::PayTypeRule(cbAE_[2]->currentText(), cbAE_[3]->currentText());
    if (index == 2 && e.shown) {
        for (int i = 4; i <= 7; ++i)
            lblAE_[i]->setVisible(e.shown->contains(lblAE_[i]->objectName()));
        for (int i = 0; i < 4; ++i)
            txtAE_[i]->setVisible(e.shown->contains(txtAE_[i]->objectName()));
        for (int i = 0; i < 2; ++i)
            optAE_[i]->setVisible(e.shown->contains(optAE_[i]->objectName()));
    }
    if (!write || !rsEmp_ || !rsPay_ || !rsEmp_->hasCurrent() || !rsPay_->hasCurrent())
        return;
    for (auto it = e.writes.begin(); it != e.writes.end(); ++it) {
        Recordset* rs = it.key().startsWith(QLatin1String("EMP ")) ? rsEmp_.data() : rsPay_.data();
        rs->setValue(it.key(), it.value());
    }
    if (e.frequencyRefused) {
        Messages::show(EmployeeRules::HourlyFrequencyMessage(), {}, Messages::Icon::Warning);
        rsPay_->setValue(QStringLiteral("PAYFREQUENCY"), *e.frequency);
    }
    personal_.refresh();
    pay_.refresh();
}

void frm_SYS_Setup_Employee::grdDataGrid_ButtonClick(int column)
{
    if (column != 0)
        return;
    grid_->toggleApply();
}

void frm_SYS_Setup_Employee::closeEvent(QCloseEvent* event)
{
    // However the window is closed (Close, Esc, the menu, Close All, the company or the program going),
    // the typed employee is asked about first.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    try {
        if (rsItems_ && rsItems_->editMode() != Recordset::EditMode::None)
            grid_->updateCurrentRow();
        saveItems();
        if (state_ != State::None)
            Primary_SUB::SetChecklistFlag(CompanyDb::db(), QStringLiteral("Employees"), state_ == State::Shown, 0);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    // What the answer dropped goes with the window.
    grid_->setRecordset(nullptr);
    personal_.setRecordset(nullptr);
    pay_.setRecordset(nullptr);
    items_.reset();
    QWidget::closeEvent(event);
}

QSize frm_SYS_Setup_Employee::sizeHint() const
{
    // Room for the item grid's columns under their whole captions, and the personal boxes beside the tabs.
    return QSize(1100, 720);
}
