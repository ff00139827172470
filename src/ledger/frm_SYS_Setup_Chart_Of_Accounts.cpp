// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/frm_SYS_Setup_Chart_Of_Accounts.h"

#include "platform/ui/TabOrder.h"

#include "common/PostingShown.h"
#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "ledger/LedgerButtons.h"
#include "ledger/engine/ChartOfAccounts.h"
#include "ledger/engine/TemplateCharts.h"
#include "ledger/frm_GL_Account_Balances.h"
#include "ledger/frm_GL_Account_History.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/SaveOnClose.h"
#include "posting/Utility_Module.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace {

// "$1,234.50", negative amounts in parentheses: "($1,234.50)".
QString balanceText(Money m)
{
    // mid(1) drops only the sign, so "-$1,234.50" becomes "($1,234.50)".
    const QString t = m.toCurrencyString();
    return t.startsWith(QLatin1Char('-')) ? QStringLiteral("(%1)").arg(t.mid(1)) : t;
}

// Gives the grid's balance column the same parentheses as balanceText gives the box. Only the
// displayed text changes; the value in the model stays as it is.
class BalanceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString t = QStyledItemDelegate::displayText(value, locale);
        return t.startsWith(QLatin1String("-$")) ? QStringLiteral("(%1)").arg(t.mid(1)) : t;
    }
};

} // namespace

// Builds the boxes, the grid, the buttons and the hidden chooser first and opens the chart last,
// because binding and the status text write into these controls. A chart that cannot be read
// leaves the window standing with a message and nothing bound.
frm_SYS_Setup_Chart_Of_Accounts::frm_SYS_Setup_Chart_Of_Accounts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Chart_Of_Accounts"));
    setWindowTitle(QStringLiteral("Setup Chart Of Accounts"));

    auto line = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    txtCOA0 = line(QStringLiteral("txtCOA(0)"));
    txtCOA1 = line(QStringLiteral("txtCOA(1)"));
    txtCOA2 = line(QStringLiteral("txtCOA(2)"));
    txtCOA3 = line(QStringLiteral("txtCOA(3)"));
    // The balance is the sum of the postings; it is shown, never typed.
    txtCOA2->setReadOnly(true);
    txtCOA2->setAlignment(Qt::AlignRight);
    cbCOA1 = new QComboBox(this);
    cbCOA1->setObjectName(QStringLiteral("cbCOA(1)"));
    cbCOA1->setEditable(true);
    cbCOA1->addItems(ChartOfAccounts::BalanceTypes());
    cbCOA1->setCurrentText(QStringLiteral("Debit"));
    // The combo can be typed into; NoInsert keeps text entered there from joining its list of
    // balance types.
    cbCOA1->setInsertPolicy(QComboBox::NoInsert);
    // The account number is text of digits and points, the chart's key; the balance takes no keys.
    KeyFilters::install(txtCOA0, KeyFilters::amount());
    KeyFilters::install(cbCOA1, QString());
    // editingFinished comes with Enter or when the focus leaves, so half-typed text is not judged.
    connect(cbCOA1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (Primary_Function::ComboLeft(cbCOA1) && Primary_Function::ValidateComboText(cbCOA1))
            Primary_Function::NoSuchSelection(cbCOA1);
    });

    auto* boxes = new QGridLayout;
    const QStringList captions{QStringLiteral("Account No"), QStringLiteral("Account Name"), QStringLiteral("Account Type"),
                               QStringLiteral("Balance"), QStringLiteral("Balance Type")};
    // The order is that of captions, not of the names: txtCOA3 (the type) stands before txtCOA2
    // (the balance). A change to one list needs the same change in the other.
    const QList<QWidget*> widgets{txtCOA0, txtCOA1, txtCOA3, txtCOA2, cbCOA1};
    for (int i = 0; i < captions.size(); ++i) {
        boxes->addWidget(new QLabel(captions[i], this), 0, i);
        boxes->addWidget(widgets[i], 1, i);
    }
    boxes->setColumnStretch(1, 2);
    boxes->setColumnStretch(2, 1);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 3 is the balance in captions, in this delegate and in the loop below; the three must
    // move together.
    grdDataGrid->setItemDelegateForColumn(3, new BalanceDelegate(grdDataGrid));
    model_ = new RecordsetModel(this);
    QList<GridColumn> cols;
    for (int i = 0; i < captions.size(); ++i) {
        GridColumn c;
        c.caption = captions[i];
        // ChartColumns is read with the index of captions, so it needs the same order and at least
        // as many entries.
        c.field = ChartOfAccounts::ChartColumns()[i];
        if (i == 3) {
            c.format = DisplayFormat::currency();
            c.readOnly = true;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        cols << c;
    }
    model_->setColumns(cols);
    model_->attach(grdDataGrid);
    // The grid and the boxes show one row: closing asks about it and saves it through Save or Update.
    model_->setSavedByClosing(false);
    GridColumns::fitToContents(grdDataGrid);
    grdDataGrid->horizontalHeader()->setSectionsClickable(true);
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { grdDataGrid_HeadClick(c); });
    // A row begun in the grid's new-row line switches the buttons to Save and Cancel but leaves
    // adding_ false. For this reason cmdAdd_Click looks at the caption as well as at adding_.
    connect(model_, &RecordsetModel::addNewStarted, this, [this] {
        if (rows() > 0)
            addingButtons(true);
    });

    auto button = [this](const QString& name, const QString& caption) { return LedgerButtons::make(this, name, caption); };
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Canc&el"));
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    BalBut = button(QStringLiteral("BalBut"), QStringLiteral("&Balances"));
    HistBut = button(QStringLiteral("HistBut"), QStringLiteral("&History"));
    cmdCOA = button(QStringLiteral("cmdCOA"), QStringLiteral("&Load  COA"));
    cmdCancel->hide();
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(BalBut, &QPushButton::clicked, this, [this] { BalBut_Click(); });
    connect(HistBut, &QPushButton::clicked, this, [this] { HistBut_Click(); });
    connect(cmdCOA, &QPushButton::clicked, this, [this] { cmdCOA_Click(); });

    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdCancel, cmdUpdate, cmdDelete, cmdRefresh, cmdClose, BalBut, HistBut, cmdCOA})
        buttonRow->addWidget(b);
    auto* statusRow = new QHBoxLayout;
    nav_ = NavigationKeys::Bar::build(this, statusRow);
    // The label belongs to the navigation bar, so the bar has to be built before OpenChart, which
    // writes the status.
    lblStatus = nav_.status;
    nav_.connect(this, NavigationKeys::actionsFor([this](NavigationKeys::Move m) { navigate(m); }));

    // The template chooser, hidden until "Load  COA".
    frCOA = new QFrame(this);
    frCOA->setObjectName(QStringLiteral("frCOA"));
    frCOA->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QVBoxLayout(frCOA);
    fl->addWidget(new QLabel(QStringLiteral("Select industry to load Chart Of Accounts"), frCOA));
    lstBussType = new QListWidget(frCOA);
    lstBussType->setObjectName(QStringLiteral("lstBussType"));
    fl->addWidget(lstBussType);
    auto* typeFrame = new QFrame(frCOA);
    auto* tl = new QHBoxLayout(typeFrame);
    tl->addWidget(new QLabel(QStringLiteral("Business Type"), typeFrame));
    for (int i = 0; i < TemplateCharts::BusinessTypes().size(); ++i) {
        auto* o = new QRadioButton(TemplateCharts::BusinessTypes()[i], typeFrame);
        o->setObjectName(QStringLiteral("optBussType(%1)").arg(i));
        connect(o, &QRadioButton::clicked, this, [this, i] { optBussType_Click(i); });
        tl->addWidget(o);
        optBussType << o;
    }
    fl->addWidget(typeFrame);
    // Holds the business type as text; cmdLoadCOA_Click reads it from here, not from the radio
    // buttons.
    lblBussType = new QLabel(frCOA);
    lblBussType->setObjectName(QStringLiteral("lblBussType"));
    fl->addWidget(lblBussType);
    auto* cl = new QHBoxLayout;
    cmdLoadCOA = new QPushButton(QStringLiteral("L&oad COA"), frCOA);
    cmdLoadCOA->setObjectName(QStringLiteral("cmdLoadCOA"));
    cmdCancelCOA = new QPushButton(QStringLiteral("Bac&k"), frCOA);
    cmdCancelCOA->setObjectName(QStringLiteral("cmdCancelCOA"));
    cl->addWidget(cmdLoadCOA);
    cl->addWidget(cmdCancelCOA);
    fl->addLayout(cl);
    connect(cmdLoadCOA, &QPushButton::clicked, this, [this] { cmdLoadCOA_Click(); });
    connect(cmdCancelCOA, &QPushButton::clicked, this, [this] { cmdCancelCOA_Click(); });
    frCOA->hide();

    auto* v = new QVBoxLayout(this);
    v->addLayout(boxes);
    v->addWidget(frCOA);
    v->addWidget(grdDataGrid, 1);
    v->addLayout(buttonRow);
    v->addLayout(statusRow);
    resize(sizeHint());

    // The window sees every key before its controls do.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // OpenChart leaves database errors to its callers; one that escaped here would abort the
    // construction of the window.
    try {
        OpenChart();
    } catch (const DbError& e) {
        showError(e.text());
    }
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
}

frm_SYS_Setup_Chart_Of_Accounts::~frm_SYS_Setup_Chart_Of_Accounts()
{
    // The recordset is a child object that Qt deletes after this body has run. The binder and the
    // model let go of it first, so that neither reaches for it during the teardown.
    binder_.setRecordset(nullptr);
    model_->setRecordset(nullptr);
}

void frm_SYS_Setup_Chart_Of_Accounts::showError(const QString& text)
{
    Messages::show(text, {}, Messages::Icon::None, Messages::Buttons::Ok, this);
}

// Answers 0 for a missing or closed recordset as well as for an empty chart, so handlers that
// return on 0 need no separate test for the pointer.
int frm_SYS_Setup_Chart_Of_Accounts::rows() const
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return 0;
    return adoPrimaryRS_->recordCount();
}

// Empty both when no row is current and when the number is blank; openAccountWindow treats the two
// alike and refuses to open.
QString frm_SYS_Setup_Chart_Of_Accounts::currentAccount() const
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->hasCurrent())
        return {};
    return adoPrimaryRS_->text(ChartOfAccounts::kAccountNo).trimmed();
}

// Replaces the recordset by a new one in the order of sortColumn_. Everything is left unbound
// afterwards, so the caller has to go on with bindAll or, for an empty chart, setEmptyChartState.
void frm_SYS_Setup_Chart_Of_Accounts::openRecordset()
{
    // This must come before the delete: the binder and the model still point at the old recordset.
    unbindAll();
    delete adoPrimaryRS_;
    adoPrimaryRS_ = new Recordset(CompanyDb::db(), this);
    // Connected before open, so that no signal raised while opening is missed; the handlers
    // therefore have to cope with a recordset that has no rows yet.
    connectChart();
    adoPrimaryRS_->open(chartOptions());
}

// Shared by openRecordset and readChart, so that both read the same columns in the same order and
// with the same key.
Recordset::Options frm_SYS_Setup_Chart_Of_Accounts::chartOptions() const
{
    Recordset::Options o;
    o.source = ChartOfAccounts::ChartQuery(sortColumn_);
    o.updateTable = ChartOfAccounts::kTable;
    o.keyFields = {ChartOfAccounts::kAccountNo};
    return o;
}

// Opens a second recordset without touching the one on screen. If the open throws, nothing has
// been replaced yet, and cmdLoadCOA_Click relies on this to keep the old list.
std::unique_ptr<Recordset> frm_SYS_Setup_Chart_Of_Accounts::readChart() const
{
    auto rs = std::make_unique<Recordset>(CompanyDb::db());
    rs->open(chartOptions());
    return rs;
}

void frm_SYS_Setup_Chart_Of_Accounts::connectChart()
{
    connect(adoPrimaryRS_, &Recordset::moveComplete, this, [this] {
        updateStatus();
        showBalance();
    });
    // The balance box is not bound by binder_, so it has to be rewritten on changes within a row
    // as well as on moves.
    connect(adoPrimaryRS_, &Recordset::rowChanged, this, [this] { showBalance(); });
    connect(adoPrimaryRS_, &Recordset::willChangeRecord, this, [this](Recordset::Change c, bool* cancel) { onWillChange(c, cancel); });
}

void frm_SYS_Setup_Chart_Of_Accounts::bindAll()
{
    binder_.bind(txtCOA0, ChartOfAccounts::kAccountNo);
    binder_.bind(txtCOA1, ChartOfAccounts::kAccountName);
    binder_.bind(txtCOA3, ChartOfAccounts::kAssetType);
    binder_.bind(cbCOA1, ChartOfAccounts::kBalanceType);
    // txtCOA2 is left out of the bindings above because it shows formatted money, which
    // showBalance writes.
    binder_.setRecordset(adoPrimaryRS_);
    model_->setRecordset(adoPrimaryRS_);
    showBalance();
    updateStatus();
}

void frm_SYS_Setup_Chart_Of_Accounts::unbindAll()
{
    binder_.setRecordset(nullptr);
    model_->setRecordset(nullptr);
    // These two are not bound fields, so letting go of the recordset would leave their old text
    // standing.
    txtCOA2->clear();
    lblStatus->clear();
}

// Covers only the boxes that are typed into: the balance is read-only from the constructor on, and
// the balance type combo keeps its state.
void frm_SYS_Setup_Chart_Of_Accounts::lockBoxes(bool locked)
{
    for (QLineEdit* e : {txtCOA0, txtCOA1, txtCOA3})
        e->setReadOnly(locked);
}

// Add is switched off here too, so with no accounts the way on is Load COA. A load that brings in
// rows reverses all of this at the end of cmdLoadCOA_Click.
void frm_SYS_Setup_Chart_Of_Accounts::setEmptyChartState()
{
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdRefresh, BalBut, HistBut})
        b->setEnabled(false);
    nav_.setEnabled(false);
    lockBoxes(true);
    model_->setAllowAddNew(false);
    unbindAll();
}

void frm_SYS_Setup_Chart_Of_Accounts::OpenChart()
{
    // Any heading sort is forgotten here, unlike in grdDataGrid_HeadClick, which reopens the chart
    // with the chosen column.
    sortColumn_ = -1;
    openRecordset();
    if (rows() == 0) {
        setEmptyChartState();
        return;
    }
    bindAll();
}

// Add is not in the list: callers that need it back, such as cmdCancelCOA_Click, enable it
// themselves.
void frm_SYS_Setup_Chart_Of_Accounts::SetButtons(bool enabled)
{
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh, BalBut, HistBut})
        b->setEnabled(enabled);
    nav_.setEnabled(enabled);
}

void frm_SYS_Setup_Chart_Of_Accounts::addingButtons(bool adding)
{
    // The caption is also state: cmdAdd_Click compares it with "&Add" to choose between starting a
    // row and saving one, so the literal has to be the same in both places.
    cmdAdd->setText(adding ? QStringLiteral("&Save") : QStringLiteral("&Add"));
    cmdDelete->setVisible(!adding);
    cmdRefresh->setVisible(!adding);
    cmdClose->setVisible(!adding);
    BalBut->setEnabled(!adding);
    HistBut->setEnabled(!adding);
    cmdCOA->setEnabled(!adding);
    cmdCancel->setVisible(adding);
    cmdUpdate->setVisible(!adding);
}

void frm_SYS_Setup_Chart_Of_Accounts::updateStatus()
{
    // While a row is being added the label reads "Add record" and must not be overwritten by a
    // position.
    if (!adoPrimaryRS_ || rows() == 0 || adding_)
        return;
    // Before the first or past the last row there is no position to show, so the recordset is put
    // back on a real row. That move may come back here through moveComplete, and then finds a
    // current row.
    if (adoPrimaryRS_->bof())
        adoPrimaryRS_->moveFirst();
    else if (adoPrimaryRS_->eof())
        adoPrimaryRS_->moveLast();
    lblStatus->setText(NavigationKeys::statusText(adoPrimaryRS_->absolutePosition(), rows()));
}

void frm_SYS_Setup_Chart_Of_Accounts::showBalance()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->hasCurrent()) {
        txtCOA2->clear();
        return;
    }
    txtCOA2->setText(balanceText(adoPrimaryRS_->money(ChartOfAccounts::kBalance)));
}

// Runs before a row is stored, whichever route the save takes, so its rules hold for edits in the
// grid as well as in the boxes. Setting *cancel stops the save.
void frm_SYS_Setup_Chart_Of_Accounts::onWillChange(Recordset::Change change, bool* cancel)
{
    if (change != Recordset::Change::Update || !adoPrimaryRS_)
        return;
    // A row begun in the grid's new-row line starts with a zero balance like one begun by Add.
    if (adoPrimaryRS_->value(ChartOfAccounts::kBalance).isNull())
        adoPrimaryRS_->setValue(ChartOfAccounts::kBalance, QVariant::fromValue(Money()));
    // A new account has no earlier number, so the rule on renumbering does not concern it.
    if (adoPrimaryRS_->editMode() == Recordset::EditMode::Add)
        return;
    // The number as stored is compared with the number as edited. Changing 1000 to 1010 asks
    // RenumberRefusal about 1000; changing only the name ends at the comparison.
    const QString before = adoPrimaryRS_->originalValue(ChartOfAccounts::kAccountNo).toString();
    if (before == adoPrimaryRS_->text(ChartOfAccounts::kAccountNo))
        return;
    const QString refusal = ChartOfAccounts::RenumberRefusal(CompanyDb::db(), before);
    if (!refusal.isEmpty()) {
        Messages::show(refusal, QStringLiteral("Information!"), Messages::Icon::Critical);
        // Lets the code that handles the failed save know that the reason has been shown, so that
        // no second message follows.
        refusedHere_ = true;
        *cancel = true;
    }
}

// A refused save: a number that is in the chart already gets its own message and an empty number box.
bool frm_SYS_Setup_Chart_Of_Accounts::reportSaveFailure(const DbError& e)
{
    // A save refused by the window's own rule has said why already.
    if (std::exchange(refusedHere_, false))
        return false;
    // The clash is recognised from the database's own error and not by a lookup beforehand, so an
    // account added meanwhile from another workstation is caught too.
    if (e.kind() == DbError::Kind::UniqueViolation) {
        Messages::show(QStringLiteral("Account with that No already exists, enter different No!"), QStringLiteral("Information!"));
        txtCOA0->setFocus();
        txtCOA0->clear();
        return true;
    }
    showError(e.text());
    return false;
}

// One button with two tasks: it starts a new row while it reads Add and stores the pending one
// while it reads Save. A row begun in the grid also arrives at the saving half, through the
// caption.
void frm_SYS_Setup_Chart_Of_Accounts::cmdAdd_Click()
{
    if (!adding_ && cmdAdd->text() == QLatin1String("&Add")) {
        try {
            // The row shown now is remembered, so that backToSavedRow can return to it after
            // Cancel.
            if (rows() > 0)
                savedBookmark_ = adoPrimaryRS_->bookmark();
            // An empty chart leaves the boxes unbound, and they need the recordset before they can
            // fill the new row.
            if (!binder_.recordset())
                bindAll();
            // With the grid's new-row line gone, no second row can be begun there while this one
            // is pending.
            model_->setAllowAddNew(false);
            adoPrimaryRS_->addNew();
            adoPrimaryRS_->setValue(ChartOfAccounts::kBalance, QVariant::fromValue(Money()));
            // The combo is read after addNew; if it is empty by then, the account starts as Debit.
            adoPrimaryRS_->setValue(ChartOfAccounts::kBalanceType,
                                    cbCOA1->currentText().isEmpty() ? QStringLiteral("Debit") : cbCOA1->currentText());
            // Set only once addNew has succeeded, so an error above leaves the window browsing.
            // The label is written afterwards, because until this point a move could still replace
            // it with a position.
            adding_ = true;
            lblStatus->setText(QStringLiteral("Add record"));
            addingButtons(true);
            txtCOA0->setFocus();
        } catch (const DbError& e) {
            showError(e.text());
        }
        return;
    }
    // Adding mode ends before the save because updateStatus writes nothing while adding_ is true.
    // If the save fails, the inner handler puts both back.
    addingButtons(false);
    adding_ = false;
    try {
        // A number made only of blanks counts as missing: the new row is dropped and the chart is
        // opened again.
        if (adoPrimaryRS_->text(ChartOfAccounts::kAccountNo).trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Account No cannot contain a Null value"), {}, Messages::Icon::Warning);
            adoPrimaryRS_->cancelUpdate();
            OpenChart();
            return;
        }
        // Kept because the requery below reloads the rows, and the new account can land anywhere
        // in the order; find returns to it by this number.
        const QString number = adoPrimaryRS_->text(ChartOfAccounts::kAccountNo);
        // The inner try separates a failed save from a failed reread. Only the first goes back to
        // adding; by the time the requery runs, the account is already stored.
        try {
            adoPrimaryRS_->update();
        } catch (const DbError& e) {
            // The new row is still pending: the window stays in Adding with what was typed.
            adding_ = true;
            addingButtons(true);
            lblStatus->setText(QStringLiteral("Add record"));
            if (std::exchange(refusedHere_, false)) {
            } else if (e.kind() == DbError::Kind::UniqueViolation) {
                Messages::show(QStringLiteral("Account with that No already exists, enter different No!"), QStringLiteral("Information!"));
            } else {
                showError(e.text());
            }
            txtCOA0->setFocus();
            // The number is selected here and not cleared, so the user can correct it or type over
            // it.
            txtCOA0->selectAll();
            return;
        }
        adoPrimaryRS_->requery();
        adoPrimaryRS_->find([&](Recordset& rs,
                                int row) { return rs.valueAt(row, rs.fieldIndex(ChartOfAccounts::kAccountNo)).toString() == number; },
                            false);
        updateStatus();
    } catch (const DbError& e) {
        reportSaveFailure(e);
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdCancel_Click()
{
    BusyCursor busy;
    SetButtons(true);
    addingButtons(false);
    adding_ = false;
    try {
        // The new row goes, numbered or not, and the account shown when Add was pressed comes back.
        if (rows() > 0)
            backToSavedRow(false);
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::backToSavedRow(bool requery)
{
    // The pending change is dropped; the row the user was on (or else the first) is shown again.
    if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
        adoPrimaryRS_->cancelUpdate();
    if (requery)
        adoPrimaryRS_->requery();
    // After a requery the remembered row may be gone, for instance deleted at another workstation;
    // moveToBookmark then answers false and the first row is shown.
    if (!savedBookmark_.isValid() || !adoPrimaryRS_->moveToBookmark(savedBookmark_))
        adoPrimaryRS_->moveFirst();
    // The boxes are reloaded explicitly, because text from the dropped edit may still stand in
    // them.
    binder_.refresh();
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdUpdate_Click()
{
    if (rows() == 0)
        return;
    try {
        // Errors end in this method and nothing is returned, so saveBeforeClosing looks at the
        // edit mode afterwards to learn whether the save worked.
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->update();
    } catch (const DbError& e) {
        reportSaveFailure(e);
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdDelete_Click()
{
    if (rows() == 0)
        return;
    if (adoPrimaryRS_->editMode() != Recordset::EditMode::None) {
        Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                       Messages::Icon::Critical);
        return;
    }
    try {
        // Taken before the delete, because the requery loses the place. Deleting row 5 of 5 leaves
        // 4 rows, and qMin(5, 4) shows row 4; deleting row 2 shows the former row 3, which is now
        // row 2.
        const int position = adoPrimaryRS_->absolutePosition();
        // A refusal comes back as text and not as an exception; an empty answer means that the
        // account has been deleted.
        const QString refusal = ChartOfAccounts::DeleteAccount(CompanyDb::db(), adoPrimaryRS_->text(ChartOfAccounts::kAccountNo));
        if (!refusal.isEmpty()) {
            Messages::show(refusal, QStringLiteral("Delete Error."), Messages::Icon::Critical);
            return;
        }
        adoPrimaryRS_->requery();
        if (rows() == 0) {
            setEmptyChartState();
            return;
        }
        // The next row becomes current; past the end, the last.
        adoPrimaryRS_->setAbsolutePosition(qMin(position, rows()));
        updateStatus();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdRefresh_Click()
{
    if (rows() == 0)
        return;
    try {
        // An unsaved edit is dropped without a question before the rows are read again.
        backToSavedRow(true);
        updateStatus();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdClose_Click()
{
    // The question about unsaved work and the clean-up are in closeEvent, so every way of closing
    // the window passes through them.
    close();
}

void frm_SYS_Setup_Chart_Of_Accounts::navigate(NavigationKeys::Move m)
{
    if (!adoPrimaryRS_ || rows() == 0)
        return;
    try {
        NavigationKeys::move(*adoPrimaryRS_, m);
    } catch (const DbError& e) {
        // Moving off an edited row can store it, so a failure here is reported as a failed save.
        reportSaveFailure(e);
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdFirst_Click()
{
    navigate(NavigationKeys::Move::First);
}
void frm_SYS_Setup_Chart_Of_Accounts::cmdPrevious_Click()
{
    navigate(NavigationKeys::Move::Previous);
}
void frm_SYS_Setup_Chart_Of_Accounts::cmdNext_Click()
{
    navigate(NavigationKeys::Move::Next);
}
void frm_SYS_Setup_Chart_Of_Accounts::cmdLast_Click()
{
    navigate(NavigationKeys::Move::Last);
}

// Serves both account dialogs: Window needs OpenAccount, taking the number, and exec. The two
// callers differ only in the type and in the message shown when no account is current.
template <class Window> void frm_SYS_Setup_Chart_Of_Accounts::openAccountWindow(const QString& refusal, const QString& refusalTitle)
{
    const QString account = currentAccount();
    if (account.isEmpty()) {
        Messages::show(refusal, refusalTitle, Messages::Icon::Critical);
        return;
    }
    try {
        auto* f = Forms::get<Window>();
        // If reading the account throws, exec is not reached, so no dialog appears without its
        // data.
        f->OpenAccount(account);
        f->exec();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::BalBut_Click()
{
    openAccountWindow<frm_GL_Account_Balances>(QStringLiteral("Invalid Account Number!"), QStringLiteral("Invalid Account Number"));
}

void frm_SYS_Setup_Chart_Of_Accounts::HistBut_Click()
{
    openAccountWindow<frm_GL_Account_History>(QStringLiteral("Please select a valid Account Number"),
                                              QStringLiteral("Error: Invalid Account Number"));
}

void frm_SYS_Setup_Chart_Of_Accounts::grdDataGrid_HeadClick(int column)
{
    // During an add the click is ignored, since reopening the recordset would lose the new row.
    if (rows() == 0 || adding_)
        return;
    try {
        // openRecordset deletes the recordset together with any pending edit, so the edit is
        // stored first. If that fails, the sort order and the list stay as they were.
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->update();
        sortColumn_ = column;
        openRecordset();
        bindAll();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The keys are off while an account is added, but Esc over what was typed closes, asking about it.
    if (adding_ && key == Qt::Key_Escape && hasPendingChanges())
        cmdClose_Click();
    else if (!adding_)
        NavigationKeys::windowKey(
            key, modifiers, focusWidget(), [this] { cmdClose_Click(); },
            NavigationKeys::actionsFor([this](NavigationKeys::Move m) { navigate(m); }));
}

bool frm_SYS_Setup_Chart_Of_Accounts::eventFilter(QObject* watched, QEvent* event)
{
    // isAncestorOf stops at a window boundary, so a child that is a window of its own, such as a
    // combo's open list, keeps its keys.
    if (event->type() == QEvent::KeyPress && isAncestorOf(qobject_cast<QWidget*>(watched))) {
        auto* k = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // Esc is taken from nearly every control, a navigation key only where movesRecordsFrom
        // allows it. The key is looked up without its modifiers; Form_KeyDown gets the real ones
        // and passes them on.
        const bool ours = k->key() == Qt::Key_Escape
                          || (NavigationKeys::moveFor(k->key(), Qt::NoModifier) && NavigationKeys::movesRecordsFrom(w));
        // While a row is added only Esc is caught, so the navigation keys still work inside the
        // boxes. The industry list keeps all its keys.
        if (ours && (!adding_ || k->key() == Qt::Key_Escape) && watched != lstBussType) {
            Form_KeyDown(k->key(), k->modifiers());
            // Swallows the key, so that the control does not act on it a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdCOA_Click()
{
    BusyCursor busy;
    try {
        if (!TemplateCharts::MayReplaceChart(CompanyDb::db())) {
            // The normal cursor has to be back before a message that waits for the user.
            busy.restore();
            Messages::show(TemplateCharts::kHasBalances, TemplateCharts::kTitle, Messages::Icon::Critical);
            return;
        }
        frCOA->show();
        frCOA->raise();
        // The second business type is the starting choice, so BusinessTypes must hold at least
        // two.
        optBussType[1]->setChecked(true);
        // setChecked raises no clicked signal, so the list of industries is filled by calling the
        // handler directly.
        optBussType_Click(1);
        // The row buttons stay off while the chooser is open; leaving it, by Back or after a load,
        // turns them on again if the chart has rows.
        SetButtons(false);
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::optBussType_Click(int index)
{
    BusyCursor busy;
    const QString type = TemplateCharts::BusinessTypes().value(index);
    optBussType[index]->setChecked(true);
    lblBussType->setText(type);
    // The industry chosen before the business type stays chosen when it has a chart for this type too.
    const QListWidgetItem* chosen = lstBussType->currentItem();
    // The text is copied before clear() deletes the items. An item can be current without being
    // selected, so both are tested.
    const QString industry = chosen && chosen->isSelected() ? chosen->text() : QString();
    lstBussType->clear();
    try {
        lstBussType->addItems(TemplateCharts::Industries(CompanyDb::db(), type));
    } catch (const DbError& e) {
        showError(e.text());
    }
    if (industry.isEmpty())
        return;
    // Without an exact match nothing is chosen again, and cmdLoadCOA_Click will ask for an
    // industry.
    const QList<QListWidgetItem*> same = lstBussType->findItems(industry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!same.isEmpty()) {
        lstBussType->setCurrentItem(same.first());
        lstBussType->scrollToItem(same.first());
    }
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdCancelCOA_Click()
{
    frCOA->hide();
    focusAfterChooser();
    // An empty chart keeps its locked boxes and disabled buttons, as setEmptyChartState left them.
    if (rows() == 0)
        return;
    cmdAdd->setEnabled(true);
    lockBoxes(false);
    SetButtons(true);
}

void frm_SYS_Setup_Chart_Of_Accounts::cmdLoadCOA_Click()
{
    QListWidgetItem* chosen = lstBussType->currentItem();
    if (!chosen || !chosen->isSelected()) {
        Messages::show(TemplateCharts::kSelectIndustry, TemplateCharts::kTitle, Messages::Icon::Information);
        return;
    }
    if (Messages::show(TemplateCharts::kConfirm, TemplateCharts::kTitle, Messages::Icon::Question, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    // Becomes true only after a successful load; a refusal and an exception both leave it false.
    // The value decides below how the chart is read again.
    bool loaded = false;
    {
        BusyCursor busy;
        try {
            // The type comes from the label, which optBussType_Click wrote just before it filled
            // the list for that type, so industry and type belong together.
            const TemplateCharts::LoadResult r = TemplateCharts::Load(CompanyDb::db(), chosen->text(), lblBussType->text());
            loaded = r.ok;
            if (!r.ok) {
                busy.restore();
                Messages::show(r.message, r.refused ? TemplateCharts::kTitle : QStringLiteral("Load COA"),
                               r.refused ? Messages::Icon::Critical : Messages::Icon::Information);
            }
        } catch (const DbError& e) {
            busy.restore();
            Utility_Module::LogError(TemplateCharts::kTitle, QStringLiteral("cmdLoadGL_Click"), e, true);
            Messages::show(e.text(), QStringLiteral("Load COA"));
        }
    }
    // A load is all or nothing: after a failure the stored chart is the one shown before, which stays in
    // the list when it cannot be read again (the server gone); the new chart is read after a load.
    if (loaded || adoPrimaryRS_ == nullptr || !adoPrimaryRS_->isOpen()) {
        try {
            OpenChart();
        } catch (const DbError& e) {
            showError(e.text());
        }
    } else {
        try {
            // The new snapshot is opened before the old one is given up: a failed read throws
            // here, while the boxes and the grid are still bound to the old rows.
            std::unique_ptr<Recordset> fresh = readChart();
            unbindAll();
            delete adoPrimaryRS_;
            // Ownership passes from the unique_ptr to the window, which as the parent set on the
            // next line deletes the recordset in the end.
            adoPrimaryRS_ = fresh.release();
            adoPrimaryRS_->setParent(this);
            // The earlier connections went with the deleted recordset, so the new one needs its
            // own.
            connectChart();
            if (rows() == 0)
                setEmptyChartState();
            else
                bindAll();
        } catch (const DbError&) {
            // The snapshot shown is what is stored.
        }
    }
    frCOA->hide();
    // Lifts what setEmptyChartState and cmdCOA_Click had switched off; a chart that is still empty
    // stays locked.
    if (rows() > 0) {
        SetButtons(true);
        cmdAdd->setEnabled(true);
        lockBoxes(false);
        model_->setAllowAddNew(true);
    }
    focusAfterChooser();
}

void frm_SYS_Setup_Chart_Of_Accounts::focusAfterChooser()
{
    // The chooser had the focus: the chart's list takes it, so the keys (Esc among them) work at once.
    QWidget* focus = focusWidget();
    // The grid takes the focus only when it would otherwise be lost: nowhere, on a hidden control
    // or still in the chooser. A visible control outside the chooser keeps it.
    if (!focus || !focus->isVisible() || frCOA->isAncestorOf(focus))
        grdDataGrid->setFocus(Qt::OtherFocusReason);
}

bool frm_SYS_Setup_Chart_Of_Accounts::hasPendingChanges() const
{
    // Once closeEvent has begun its clean-up nothing counts as pending any more, so the question
    // is not asked twice.
    if (unloaded_ || !adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return false;
    switch (adoPrimaryRS_->editMode()) {
    case Recordset::EditMode::InProgress: return true;
    // A row with only an account type typed does not count either, so it is dropped on closing
    // without a question.
    case Recordset::EditMode::Add:
        // A new account nobody typed a number or name into is nothing to save.
        return !txtCOA0->text().trimmed().isEmpty() || !txtCOA1->text().trimmed().isEmpty();
    case Recordset::EditMode::None: break;
    }
    return false;
}

bool frm_SYS_Setup_Chart_Of_Accounts::saveBeforeClosing()
{
    // A row begun in the grid takes this way too, since only cmdAdd_Click sets adding_. A row
    // still in edit mode after the call means that the save failed and the window must stay.
    if (!adding_) {
        cmdUpdate_Click();
        return adoPrimaryRS_->editMode() == Recordset::EditMode::None;
    }
    // Save refuses a new account without a number and drops it: nothing was stored, so the window stays.
    const bool numbered = !adoPrimaryRS_->text(ChartOfAccounts::kAccountNo).trimmed().isEmpty();
    // adding_ is true here, so this call saves and does not start another row; a refused save sets
    // adding_ to true again.
    cmdAdd_Click();
    // adding_ alone is not enough, because it is also false after a row without a number was
    // dropped. That is why numbered was read before the call.
    return numbered && !adding_;
}

void frm_SYS_Setup_Chart_Of_Accounts::closeEvent(QCloseEvent* event)
{
    // The question and the clean-up run once; a further close event goes straight to QWidget.
    if (!unloaded_) {
        // An account typed and not saved is saved only through Save or Update, after the question.
        const bool mayClose = SaveOnClose::mayClose(
            this, {[this] { return hasPendingChanges(); }, {}, [this] { return saveBeforeClosing(); }, [] { /* dropped below */ }});
        if (!mayClose) {
            event->ignore();
            return;
        }
        unloaded_ = true;
        BusyCursor busy;
        try {
            // A row can still be pending here when the user chose not to save, or when it was too
            // empty to ask about.
            if (adoPrimaryRS_ && adoPrimaryRS_->editMode() != Recordset::EditMode::None)
                adoPrimaryRS_->cancelUpdate();
            Database& db = CompanyDb::db();
            // Asks the table itself and not the rows on screen: a valid value means at least one
            // account is stored, an invalid one that the table is empty.
            const bool hasRows = db.scalar(QStringLiteral("SELECT 1 FROM [GL Chart Of Accounts] LIMIT 1")).isValid();
            Primary_SUB::SetChecklistFlag(db, QStringLiteral("Chart Of Accounts"), hasRows, 0);
        } catch (const DbError& e) {
            busy.restore();
            // The failure is shown but does not keep the window open: the code below still unbinds
            // and closes.
            Messages::show(e.text() + QLatin1Char(' ') + e.nativeCode(), {}, Messages::Icon::None);
        }
        // The boxes and the grid let go first, so that they do not read from a closed recordset.
        unbindAll();
        if (adoPrimaryRS_)
            adoPrimaryRS_->close();
    }
    QWidget::closeEvent(event);
}

QSize frm_SYS_Setup_Chart_Of_Accounts::sizeHint() const
{
    // Room for the account columns with a seven-figure balance, and a page of accounts.
    return QSize(820, 560);
}
