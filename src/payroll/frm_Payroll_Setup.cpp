// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Payroll_Setup.h"

#include "common/CompanyCreator.h"
#include "platform/db/Clock.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/TabOrder.h"

#include "common/SetupControls.h"
#include "lookups/frm_LookupCOA.h"
#include "payroll/PayrollSetupDefaults.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/engine/PayrollRegister.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SaveOnClose.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Edits one row of the payroll setup table through a FieldBinder. The constructor builds the boxes
// from the tables below, then load() opens the row and binds the boxes to its columns; save()
// writes it back. An account box also looks up its name in the chart whenever its text changes, so
// the chart has to be loaded before the row is shown. Both ways of closing pass through
// settlePendingChanges(), and the account pick list is a replaceable function that returns a
// number or nothing.
std::optional<QString> pickAccount(frm_Payroll_Setup& form)
{
    // The pick list writes into the relay box; the window copies it into the box of the button pressed.
    auto* relay = form.findChild<QLineEdit*>(QStringLiteral("txtFieldsLookup"));
    // Emptied first, so that text left by an earlier pick cannot be returned as this one's.
    relay->clear();
    if (!frm_LookupCOA::lookup(&form, 14))
        return std::nullopt;
    return relay->text();
}

frm_Payroll_Setup::Lookup& accountLookup()
{
    // Made on first use and shared by every window of this class: a replacement set once holds for
    // all of them until it is set again.
    static frm_Payroll_Setup::Lookup l = pickAccount;
    return l;
}

// The index is the number in the box's object name and its key in both fields_ and names_. It must
// not be used twice, here or in the tables below.
struct AccountBox {
    int index;
    const char* column;
    const char* caption;
};
// The order here is the order on the tabs. Indexes stay within 14 to 25: txtFields_Change() tests
// for that range, and the pick buttons are numbered from 14 down to zero.
const AccountBox kAccounts[] = {
    {14, "FIT PAY ACCT", "FIT Payable: "},
    {15, "FICA PAY ACCT", "FICA Payable: "},
    {16, "FUTA PAY ACCT", "FUTA Payable: "},
    {17, "WAGES PAY ACCT", "Wages Payable: "},
    {18, "SUI PAY ACCT", "SUI Payable: "},
    {19, "FICA EXP ACCT", "FICA Exp: "},
    {20, "FUTA EXP ACCT", "FUTA Exp: "},
    {21, "SUI EXP ACCT", "SUI Exp: "},
    {22, "SALES EXP ACCT", "Sales Salaries Exp: "},
    {23, "OFFICE EXP ACCT", "Office Salaries Exp: "},
    {24, "WHSE EXP ACCT", "Warehouse Salaries Exp: "},
    {25, "PROD EXP ACCT", "Production Salaries Exp: "},
};

// A rate gets percent limits and a "%" after its box; money gets the currency format. Both flags
// are read for the left group only.
struct OtherBox {
    int index;
    const char* column;
    const char* caption;
    bool rate;
    bool money;
};
// A box in this list that is no rate is limited to numbers of zero or more, so a text setting
// belongs in kRight.
const OtherBox kLeft[] = {
    {0, "FICASS", "FICA Social Sec Rate: ", true, false},
    {1, "FICAMED", "FICA Medicare Rate: ", true, false},
    {2, "FICA EMPL PERCENT", "FICA Employer Posting: ", true, false},
    {3, "MEDIWAGEBASE", "Medicare Wage Base: ", false, true},
    {4, "SSWAGEBASE", "Social Sec Wage Base: ", false, true},
    {5, "FUTARATE", "FUTA Rate: ", true, false},
    {6, "FUTAWAGEBASE", "FUTA Wage Base: ", false, true},
    {7, "SUIRATE", "SUI Rate: ", true, false},
    {8, "SUIWAGEBASE", "SUI Wage Base: ", false, true},
};
const OtherBox kRight[] = {
    {9, "FederalIDNo", "Employer's Fed ID No: ", false, false},
    {10, "StateIDNo", "Employer's State id No: ", false, false},
    {11, "State", "State Addreviation: ", false, false},
    {12, "LocalityName", "Locality Name: ", false, false},
};

} // namespace

void frm_Payroll_Setup::setAccountLookup(Lookup lookup)
{
    // An empty function puts the standard pick list back, so accountLookup() always holds
    // something that can be called.
    accountLookup() = lookup ? std::move(lookup) : Lookup(pickAccount);
}

frm_Payroll_Setup::frm_Payroll_Setup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Payroll_Setup"));
    setWindowTitle(QStringLiteral("Payroll Setup"));
    // The boxes must exist before load(), which takes them from fields_ to bind them.
    buildWindow();
    load();
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    // Esc is the Close button's key: its closing steps run as for a click.
    EscapeCloses::install(this, [this] { cmdClose_Click(); });
}

frm_Payroll_Setup::~frm_Payroll_Setup()
{
    // The boxes and the recordset are children that the base class deletes after this body, so the
    // binder lets go of them while they are still there.
    binder_.setRecordset(nullptr);
}

void frm_Payroll_Setup::buildWindow()
{
    TabStrip = new QTabWidget(this);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    QWidget* frames[3];
    QGridLayout* grids[3];
    const char* names[] = {"Frame1", "Frame2", "Frame3"};
    const char* captions[] = {"  Employer  ", "  Employee Federal Taxes  ", "  Rates/Other  "};
    for (int i = 0; i < 3; ++i) {
        frames[i] = new QWidget;
        frames[i]->setObjectName(QString::fromLatin1(names[i]));
        grids[i] = new QGridLayout(frames[i]);
        TabStrip->addTab(frames[i], QString::fromLatin1(captions[i]));
    }
    // The account boxes: number, pick button, and the account's name under it.
    int row[2] = {0, 0};
    for (const AccountBox& a : kAccounts) {
        // Indexes 14 to 18, the payable accounts, go on the first tab and 19 to 25, the expense
        // accounts, on the second. Each tab counts its own rows.
        const int tab = a.index <= 18 ? 0 : 1;
        QWidget* f = frames[tab];
        QGridLayout* g = grids[tab];
        QLineEdit* box = SetupControls::labelledBox(f, g, row[tab], 0, QString::fromLatin1(a.caption),
                                                    QStringLiteral("txtFields(%1)").arg(a.index));
        fields_[a.index] = box;
        // The button's number is the box's less 14: box 17 has button 3, and btItemID_Click() adds
        // the 14 back.
        auto* pick = SetupControls::pictureButton(f, QStringLiteral("btItemID(%1)").arg(a.index - 14));
        g->addWidget(pick, row[tab], 2);
        auto* name = SetupControls::box(f, QStringLiteral("txtLookup(%1)").arg(a.index));
        name->setReadOnly(true);
        g->addWidget(name, row[tab] + 1, 1, 1, 2);
        names_[a.index] = name;
        const int index = a.index;
        connect(pick, &QPushButton::clicked, this, [this, index] { btItemID_Click(index - 14); });
        // Connected before load() binds the boxes, so the names are filled when the row is first
        // shown as well as on typing.
        connect(box, &QLineEdit::textChanged, this, [this, index] { txtFields_Change(index); });
        // An account takes two grid rows: the number with its button, and the name below.
        row[tab] += 2;
    }
    // The empty row after the last account takes the spare height, which keeps the boxes together
    // at the top.
    for (int t = 0; t < 2; ++t)
        grids[t]->setRowStretch(row[t], 1);

    QWidget* f3 = frames[2];
    auto* left = new QGroupBox(QStringLiteral("Employer / Employee Federal Taxes:"), f3);
    auto* leftGrid = new QGridLayout(left);
    int r = 0;
    for (const OtherBox& b : kLeft) {
        // The caption of the state taxes takes a row of its own before box 7: boxes 0 to 6 fill
        // rows 0 to 6, the caption gets row 7 and the SUI rate row 8.
        if (b.index == 7) {
            leftGrid->addWidget(new QLabel(QStringLiteral("Employer State Taxes:"), left), r++, 0, 1, 3);
        }
        fields_[b.index] = SetupControls::labelledBox(left, leftGrid, r, 0, QString::fromLatin1(b.caption),
                                                      QStringLiteral("txtFields(%1)").arg(b.index));
        // A rate is a percent from 0 to 100; a wage base is never below 0.
        binder_.setLimits(fields_[b.index], b.rate ? FieldBinder::percentRate() : FieldBinder::nonNegative());
        if (b.rate)
            leftGrid->addWidget(new QLabel(QStringLiteral("%"), left), r, 2);
        ++r;
    }
    auto* right = new QGroupBox(QStringLiteral("W2 Fields:"), f3);
    auto* rightGrid = new QGridLayout(right);
    r = 0;
    for (const OtherBox& b : kRight)
        fields_[b.index] = SetupControls::labelledBox(right, rightGrid, r++, 0, QString::fromLatin1(b.caption),
                                                      QStringLiteral("txtFields(%1)").arg(b.index));
    rightGrid->addWidget(new QLabel(QStringLiteral("Employee Earning:"), right), r++, 0, 1, 3);
    auto* overtime = new QLabel(QStringLiteral("Overtime Paid After  "), right);
    rightGrid->addWidget(overtime, r, 0, Qt::AlignRight);
    // Box 13 is in neither table, since it has a limit and words after it; it is built here and
    // bound by a line of its own in load().
    fields_[13] = SetupControls::box(right, QStringLiteral("txtFields(13)"));
    overtime->setBuddy(fields_[13]);
    binder_.setLimits(fields_[13], FieldBinder::nonNegative());
    rightGrid->addWidget(fields_[13], r, 1);
    rightGrid->addWidget(new QLabel(QStringLiteral("Hours Per Week"), right), r++, 2);
    chkCheck = SetupControls::check(right, QStringLiteral("chkCheck"),
                                    QStringLiteral("Automatically Pay All Commissionable Invoice Less Returns"));
    rightGrid->addWidget(chkCheck, r, 0, 1, 3);
    // The clicked signal comes from the user alone. With toggled, the setChecked() in load() would
    // write to the row while it is being read.
    connect(chkCheck, &QCheckBox::clicked, this, [this] { chkCheck_Click(); });
    auto* h3 = new QHBoxLayout;
    h3->addWidget(left);
    h3->addWidget(right);
    grids[2]->addLayout(h3, 0, 0);
    grids[2]->setRowStretch(1, 1);

    // pickAccount() finds this hidden box by its object name, so the name must be the same in both
    // places.
    txtFieldsLookup = SetupControls::box(this, QStringLiteral("txtFieldsLookup"));
    txtFieldsLookup->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* update = SetupControls::button(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    buttons->addWidget(update);
    buttons->addWidget(closeButton);
    connect(update, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(TabStrip);
    v->addLayout(buttons);
    resize(760, 520);
}

void frm_Payroll_Setup::load()
{
    try {
        Database& db = CompanyDb::db();
        // Loaded before the binder fills the boxes: their textChanged signals look names up in
        // this chart at once.
        chart_.load(db);
        // Runs before the recordset is opened, so that a row added here is among those read.
        Payroll_Module::EnsureSetupRow(db);
        rs_ = new Recordset(db, this);
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID]");
        o.updateTable = QStringLiteral("Pyrl - Setup");
        rs_->open(o);
        for (const AccountBox& a : kAccounts)
            binder_.bind(fields_[a.index], QString::fromLatin1(a.column));
        for (const OtherBox& b : kLeft)
            binder_.bind(fields_[b.index], QString::fromLatin1(b.column), b.money ? DisplayFormat::currency() : DisplayFormat());
        for (const OtherBox& b : kRight)
            binder_.bind(fields_[b.index], QString::fromLatin1(b.column));
        binder_.bind(fields_[13], QStringLiteral("OTAfter"));
        binder_.setRecordset(rs_);
        // The commission box is not bound: its state is read here and written by chkCheck_Click().
        // A setting that was never stored (Null) shows as ticked.
        const QVariant pay = rs_->value(QStringLiteral("PAYALLCOMMISSIONS"));
        chkCheck->setChecked(pay.isNull() || DbValue::toFlag(pay));
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

// Runs at each change of an account box's text. A heading is only warned about: its name is
// returned like any other and the number stays in the box.
QString frm_Payroll_Setup::Get_NameGL(const QString& account)
{
    const AccountNames::Found found = chart_.find(account);
    if (found.heading)
        Messages::show(QStringLiteral("Not a valid GL Account!  Asset  Type is 'Report Title'"), QStringLiteral("Exclamation"),
                       Messages::Icon::Warning);
    return found.name;
}

void frm_Payroll_Setup::txtFields_Change(int index)
{
    // Only these indexes have a name box. For another one, names_[index] would insert a null
    // pointer and then use it.
    if (index >= 14 && index <= 25)
        names_[index]->setText(Get_NameGL(fields_[index]->text()));
}

void frm_Payroll_Setup::btItemID_Click(int index)
{
    try {
        // No account chosen leaves the box as it was. A chosen one goes in by setText(), whose
        // change signal brings the name up to date.
        if (const std::optional<QString> account = accountLookup()(*this))
            fields_[index + 14]->setText(*account);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

void frm_Payroll_Setup::chkCheck_Click()
{
    // After a failed load() there may be no recordset or no row, and the tick then has nowhere to
    // go.
    if (!rs_ || !rs_->hasCurrent())
        return;
    // This changes the recordset, not yet the table. If save() refuses an invalid box, the tick
    // waits there for the next save.
    rs_->setValue(QStringLiteral("PAYALLCOMMISSIONS"), chkCheck->isChecked());
    // The tick saves the switch alone: it confirms no rate.
    save(false);
}

void frm_Payroll_Setup::cmdUpdate_Click()
{
    save(true);
}

// Reports no result: a refusal or a database error is shown to the user here, and
// settlePendingChanges() learns of it by asking hasPendingChanges() again.
void frm_Payroll_Setup::save(bool confirmRates)
{
    if (!rs_ || !rs_->hasCurrent())
        return;
    // Comes before the year is set, so a refused save does not mark the rates as confirmed.
    if (binder_.refuseInvalid())
        return;
    try {
        // The rates and bases shown, typed or kept, are the ones the user stands by for this year.
        if (confirmRates)
            rs_->setValue(CompanyCreator::kRatesSetYear, Clock::today().year());
        rs_->update();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

bool frm_Payroll_Setup::hasPendingChanges() const
{
    // After the answer No this stays false, so the edits still in the boxes do not raise the
    // question a second time.
    if (editsDropped_ || !rs_ || !rs_->isOpen() || !rs_->hasCurrent())
        return false;
    // The edit mode alone is not enough: a box with invalid text counts as pending even when the
    // recordset has no edit under way.
    return rs_->editMode() != Recordset::EditMode::None || !binder_.invalidBoxes().isEmpty();
}

bool frm_Payroll_Setup::settlePendingChanges()
{
    // Saving from the question is the same as pressing Update, so it confirms the rates for this
    // year too. The last function only notes that the edits are given up; closeEvent() does the
    // cancelling.
    return SaveOnClose::mayClose(this, {[this] { return hasPendingChanges(); },
                                        {},
                                        [this] {
                                            cmdUpdate_Click();
                                            // A refused save has said why.
                                            return !hasPendingChanges();
                                        },
                                        [this] { editsDropped_ = true; }});
}

void frm_Payroll_Setup::cmdClose_Click()
{
    // Asked before the commissions are marked: Cancel, or a save refused, leaves everything as it was.
    // The stored setting decides, not the box: a tick whose save was dropped marks nothing.
    if (!settlePendingChanges())
        return;
    try {
        // An error here is shown, but does not keep the window open.
        PayrollRegister::SelectCommissionsIfAllArePaid(CompanyDb::db());
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    // This leads to closeEvent(), which settles again. Nothing is pending by then, so the user is
    // asked once.
    close();
}

void frm_Payroll_Setup::closeEvent(QCloseEvent* event)
{
    if (!settlePendingChanges()) {
        event->ignore();
        return;
    }
    // Unbound first: the boxes showing the row again would look their account names up once more.
    if (rs_ && rs_->isOpen()) {
        binder_.setRecordset(nullptr);
        // Edits are still open here when the user answered No; they are cancelled before the
        // recordset is closed.
        if (rs_->editMode() != Recordset::EditMode::None)
            rs_->cancelUpdate();
        rs_->close();
    }
    QWidget::closeEvent(event);
}
