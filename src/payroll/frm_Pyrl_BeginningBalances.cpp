// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Pyrl_BeginningBalances.h"

#include "common/SetupControls.h"
#include "payroll/PayrollWidgets.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"
#include "posting/LedgerMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Takes an employee's opening payroll totals and item amounts for one quarter and posts them.
// Choosing a quarter leads to showChosen(), which fills a work table, opens it in the editable
// grid, reads the posted rows into the other grid and sets the total boxes from them. Two members
// carry the state between these steps and the Post button: quarter_ is empty unless a quarter is
// shown, and posted_ tells whether its totals are locked. OpenBeg() has to name the employee
// before a quarter is chosen, and a successful post ends by showing the quarter afresh.
const char* const kTotalCaptions[] = {"Gross", "FICA", "FIT", "State Tax", "Local Tax", "Reg Hours", "OT Hours"};
// Runs parallel to the captions and to totals_: indexes 0 to 4 are money, 5 and 6 are hours. The
// loops below rely on that split.
const char* const kTotalColumns[] = {"GROSS", "FICA", "FIT", "STATETAX", "LOCAL", "REGHOURS", "OTHOURS"};

// Both grids share these columns. Only the id differs: the work table calls it ItemID, the posted
// rows PyrlItemID.
QList<GridColumn> itemColumns(const QString& idField)
{
    return {GridColumn{QStringLiteral("Item ID"), idField, {}, true},
            GridColumn{QStringLiteral("Description"), QStringLiteral("Description"), {}, true},
            GridColumn{QStringLiteral("Beg Bal Amount"), QStringLiteral("TotalAmount"), DisplayFormat::currency(), false, false,
                       Qt::AlignRight | Qt::AlignVCenter}};
}

// The quarter list drops below its box with every entry always in the same place. The style's own list
// lays the chosen entry over the box, so each choice moved the others and a click meant for one quarter
// chose the next.
class QuarterListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The frame's title while quarter_ is empty: at the start and again after a failed read.
const QString kNoQuarter = QStringLiteral("Quarter: none chosen");

} // namespace

frm_Pyrl_BeginningBalances::frm_Pyrl_BeginningBalances(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Pyrl_BeginningBalances"));
    setWindowTitle(QStringLiteral("Pyrl - Beginning Balances"));
    auto* heading = new QLabel(QStringLiteral("Beginning Balances By Quarter"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    auto* top = new QGridLayout;
    txtEmployee = SetupControls::labelledBox(this, top, 0, 0, QStringLiteral("Employee "), QStringLiteral("txtEmployee"));
    txtEmployee->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("Quarter"), this), 1, 0, Qt::AlignRight);
    cboPeriod = new QComboBox(this);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    cboPeriod->addItems(BeginningBalances::QuarterEntries());
    // Filling an empty combo box selects its first entry. Without this line the box would name a
    // quarter while none is loaded.
    cboPeriod->setCurrentIndex(-1);
    auto* listStyle = new QuarterListStyle;
    // setStyle() does not take ownership, so the style is made a child of the combo box and is
    // deleted with it.
    listStyle->setParent(cboPeriod);
    cboPeriod->setStyle(listStyle);
    // A quarter is chosen by a click or a key, not by a wheel turned over the box on the way elsewhere.
    cboPeriod->setFocusPolicy(Qt::StrongFocus);
    // The focus policy only stops the wheel from giving the box the focus; the filter is what
    // stops it from changing the entry.
    cboPeriod->installEventFilter(this);
    top->addWidget(cboPeriod, 1, 1);
    // The activated signal comes only from the user's choice, also when the same entry is chosen
    // again. Setting the index in code, as showChosen() does after an error, does not start
    // another load.
    connect(cboPeriod, &QComboBox::activated, this, [this] { cboPeriod_Click(); });
    postDate_ = SetupControls::labelledBox(this, top, 2, 0, QStringLiteral("Post Date"), QStringLiteral("txtFieldsdb(7)"));
    postDate_->setReadOnly(true);

    totalsFrame_ = new QGroupBox(kNoQuarter, this);
    totalsFrame_->setObjectName(QStringLiteral("fraTotals"));
    auto* tg = new QGridLayout(totalsFrame_);
    for (int i = 0; i < 7; ++i) {
        totals_[i] = SetupControls::labelledBox(totalsFrame_, tg, i, 0, QString::fromLatin1(kTotalCaptions[i]),
                                                QStringLiteral("txtFields(%1)").arg(i));
        totals_[i]->setAlignment(Qt::AlignRight);
        // The rule of every number box: amounts in whole cents, hours as typed; refused naming the box.
        NumberInput::watch(totals_[i], {}, QString::fromLatin1(kTotalCaptions[i]),
                           i < 5 ? DisplayFormat::currency() : DisplayFormat::plain(),
                           i < 5 ? ColumnInfo::Kind::Money : ColumnInfo::Kind::Real);
    }
    // Stays hidden; OpenRec() sets it to the same value as posted_.
    chkPostedYN = new QCheckBox(this);
    chkPostedYN->setObjectName(QStringLiteral("chkPostedYN"));
    chkPostedYN->setVisible(false);

    const char* captions[] = {"Items not posted", "Posted Items"};
    auto* grids = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(QString::fromLatin1(captions[i]), this);
        auto* l = new QVBoxLayout(box);
        grids_[i] = new QTableView(box);
        grids_[i]->setObjectName(QStringLiteral("grdDataGrid(%1)").arg(i));
        grids_[i]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        l->addWidget(grids_[i]);
        grids->addWidget(box);
    }
    itemsModel_ = new RecordsetModel(this);
    itemsModel_->setColumns(itemColumns(QStringLiteral("ItemID")));
    itemsModel_->attach(grids_[0]);
    // An edited amount is written to the work table at once. Post() is handed the totals but no
    // item amounts, so those have to be stored by then.
    connect(itemsModel_, &RecordsetModel::cellUpdated, this, [this](int, int) { itemsModel_->updateCurrentRow(); });
    postedModel_ = new RecordsetModel(this);
    postedModel_->setColumns(itemColumns(QStringLiteral("PyrlItemID")));
    postedModel_->setAllowUpdate(false);
    postedModel_->attach(grids_[1]);

    cmdPost = SetupControls::button(this, QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(cmdPost, &QPushButton::clicked, this, [this] { cmdPost_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPost);
    buttons->addWidget(closeButton);

    auto* upper = new QHBoxLayout;
    upper->addLayout(top);
    upper->addWidget(totalsFrame_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(upper);
    v->addLayout(grids, 1);
    v->addLayout(buttons);
    resize(900, 600);
}

frm_Pyrl_BeginningBalances::~frm_Pyrl_BeginningBalances()
{
    // The models and recordsets are all children of the window, deleted after this body. Detached
    // here, neither model is left pointing at a recordset that went first.
    itemsModel_->setRecordset(nullptr);
    postedModel_->setRecordset(nullptr);
}

bool frm_Pyrl_BeginningBalances::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboPeriod && event->type() == QEvent::Wheel) {
        event->ignore(); // the window around it may scroll
        // True keeps the event from the combo box itself, while the ignored state lets Qt offer it
        // to the parent widget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frm_Pyrl_BeginningBalances::OpenBeg(const QString& employeeId, const QString& employeeName)
{
    employeeId_ = employeeId;
    employeeName_ = employeeName;
    txtEmployee->setText(employeeName);
    // With a quarter already on show, its figures belong to the previous employee and are read
    // again for the new one.
    if (quarter_)
        showChosen(*quarter_);
}

void frm_Pyrl_BeginningBalances::openList()
{
    Database& db = CompanyDb::db();
    // The model lets go before the old recordset is deleted; the same order is kept in OpenRec().
    itemsModel_->setRecordset(nullptr);
    if (rsItems_) {
        rsItems_->close();
        delete rsItems_;
    }
    rsItems_ = new Recordset(db, this);
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM %1 ORDER BY [ItemID]").arg(db.dialect().quoteIdentifier(BeginningBalances::WorkTable()));
    o.updateTable = BeginningBalances::WorkTable();
    rsItems_->open(o);
    itemsModel_->setRecordset(rsItems_);
    // With no item rows there is nothing to enter an amount on, so the Post button is turned off
    // until a quarter with items is shown.
    cmdPost->setEnabled(rsItems_->recordCount() > 0);
}

// Needs quarter_ to be set, since it is read without a test; showChosen() sets it first.
void frm_Pyrl_BeginningBalances::OpenRec()
{
    Database& db = CompanyDb::db();
    postedModel_->setRecordset(nullptr);
    if (rsPosted_) {
        rsPosted_->close();
        delete rsPosted_;
    }
    rsPosted_ = new Recordset(db, this);
    QVariantList params;
    // This call also fills params, so it has to come before the open() that passes them on.
    const QString sql = BeginningBalances::PostedRowsSql(employeeId_, *quarter_, params);
    rsPosted_->open(sql, Recordset::Lock::ReadOnly, params);
    postedModel_->setRecordset(rsPosted_);
    // The count is tested first because an empty result has no row to read the flag from. Rows
    // that exist without the flag leave the quarter unposted.
    posted_ = rsPosted_->recordCount() > 0 && rsPosted_->flag(QStringLiteral("PRINTED"));
    chkPostedYN->setChecked(posted_);
}

// There are three cases. Without rows the boxes show zeros and can be typed in; with rows not
// flagged PRINTED they show the stored totals and can still be changed; with the flag they turn
// grey and read-only, and the button says Update. Needs OpenRec() to have run for this quarter.
void frm_Pyrl_BeginningBalances::showQuarter()
{
    cmdPost->setText(posted_ ? QStringLiteral("&Update") : QStringLiteral("&Post"));
    const QColor back = posted_ ? QColor(192, 192, 192) : QColor(Qt::white);
    const bool has = rsPosted_ && rsPosted_->recordCount() > 0;
    for (int i = 0; i < 7; ++i) {
        QPalette p = totals_[i]->palette();
        p.setColor(QPalette::Base, back);
        totals_[i]->setPalette(p);
        totals_[i]->setReadOnly(posted_);
        const QString column = QString::fromLatin1(kTotalColumns[i]);
        // Money is shown with its currency format, hours with up to 15 significant digits: 0.1
        // appears as 0.1, where 17 digits would give 0.10000000000000001.
        if (i < 5)
            totals_[i]->setText(has ? rsPosted_->money(column).toCurrencyString() : QStringLiteral("0.00"));
        else
            // Hours as stored: a box that showed them rounded would show another number than the books hold.
            totals_[i]->setText(has ? QString::number(rsPosted_->value(column).toDouble(), 'g', 15) : QStringLiteral("0"));
    }
    // Before a first post: the day the quarter's row will be dated.
    const QDate posts = has ? rsPosted_->date(QStringLiteral("DATE")) : quarter_->first;
    const QString pattern = QStringLiteral("MM/dd/yyyy");
    postDate_->setText(posts.toString(pattern));
    const BeginningBalances::Quarter& q = *quarter_;
    totalsFrame_->setTitle(
        QStringLiteral("Quarter %1: %2 to %3").arg(QString::number(q.digit), q.first.toString(pattern), q.last.toString(pattern)));
}

void frm_Pyrl_BeginningBalances::cboPeriod_Click()
{
    // The entry is read as a quarter of the current year. One that cannot be read leaves the
    // window as it was.
    if (const std::optional<BeginningBalances::Quarter> q = BeginningBalances::QuarterOf(cboPeriod->currentText(), Clock::today().year()))
        showChosen(*q);
}

// The argument may be quarter_ itself, as in the calls from OpenBeg() and cmdPost_Click(), so q
// must not be used once quarter_ has been reset.
void frm_Pyrl_BeginningBalances::showChosen(const BeginningBalances::Quarter& q)
{
    // Set before the steps below, because OpenRec() and showQuarter() read it.
    quarter_ = q;
    BusyCursor busy;
    try {
        // The order matters: openList() reads the work table filled here, and showQuarter() uses
        // the rows and the posted_ flag that OpenRec() leaves.
        BeginningBalances::FillUnposted(CompanyDb::db(), employeeId_, employeeName_, q);
        openList();
        OpenRec();
        showQuarter();
    } catch (const DbError& e) {
        // Half shown, the lists could belong to another quarter than the one a post would write: none is
        // chosen until one is shown whole.
        quarter_.reset();
        posted_ = false;
        cboPeriod->setCurrentIndex(-1);
        totalsFrame_->setTitle(kNoQuarter);
        postDate_->clear();
        busy.restore();
        PayrollWidgets::showError(e);
    }
}

void frm_Pyrl_BeginningBalances::cmdPost_Click()
{
    // The button is enabled when the window opens and may still be after a failed read, so a click
    // without a quarter has to be answered here.
    if (!quarter_) {
        Messages::show(QStringLiteral("Enter a quarter before post transactions."), {}, Messages::Icon::Information);
        return;
    }
    // Every total is a number before anything is written.
    BeginningBalances::Totals t;
    // The boxes of a posted quarter are locked and not read: Post() then gets t as it was made,
    // together with posted_.
    if (!posted_) {
        if (NumberInput::refuseFirst({totals_[0], totals_[1], totals_[2], totals_[3], totals_[4], totals_[5], totals_[6]}))
            return;
        // In the order of the first five boxes, so that index i means the same amount in both
        // arrays.
        Money* amounts[] = {&t.gross, &t.fica, &t.fit, &t.stateTax, &t.localTax};
        // After the check above a box without a value is an empty one, and it counts as zero; the
        // hours below follow the same rule.
        for (int i = 0; i < 5; ++i)
            *amounts[i] = NumberInput::amountOf(totals_[i]).value_or(Money());
        for (int i = 5; i < 7; ++i) {
            const NumberInput::Reading r = NumberInput::readBox(totals_[i]);
            (i == 5 ? t.regHours : t.otHours) = r.value && !r.value->isNull() ? r.value->toDouble() : 0.0;
        }
    }
    try {
        // An item row still being edited is stored first, or Post() would run without its latest
        // amount.
        if (rsItems_ && rsItems_->editMode() != Recordset::EditMode::None)
            itemsModel_->updateCurrentRow();
        const BeginningBalances::PostResult r = BeginningBalances::Post(CompanyDb::db(), employeeId_, employeeName_, *quarter_, t, posted_);
        if (r == BeginningBalances::PostResult::PostedElsewhere) {
            Messages::show(BeginningBalances::PostedElsewhereText(), {}, Messages::Icon::Information);
            // What is on screen is out of date, so the quarter is read again. The two refusals
            // below skip this and leave the typed totals in place to be corrected.
            showChosen(*quarter_);
            return;
        }
        if (r == BeginningBalances::PostResult::NothingToPost) {
            Messages::show(QStringLiteral("Enter a Beg.Bal.Amount  to post this transaction to."), {}, Messages::Icon::Information);
            return;
        }
        if (r == BeginningBalances::PostResult::TooLarge) {
            Messages::show(LedgerMessages::kAmountOutOfRange, QStringLiteral("Error"), Messages::Icon::Warning);
            return;
        }
        // Sent only after a post that went through, and before this window reads the quarter
        // again.
        emit posted(employeeId_);
        showChosen(*quarter_);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}
