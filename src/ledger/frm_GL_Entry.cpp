#include "ledger/frm_GL_Entry.h"

#include "posting/Utility_Module.h"
#include "platform/ui/Menu_Calendar.h"
#include "ledger/GL_Entry_Module.h"
#include "ledger/GL_Module.h"
#include "ledger/LedgerButtons.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupGL.h"
#include "lookups/frm_LookupProject.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/FormState.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "common/Primary_Function.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/SharedGlobals.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kNumber = QStringLiteral("GL TRANS Number");
const QString kPostedField = QStringLiteral("GL TRANS Posted YN");

// The boxes of the header, in tab order: index, label caption, bound field (empty: unbound).
struct BoxSpec {
    int index;
    const char* caption;
    const char* field;
    bool multiLine;
};
const BoxSpec kBoxes[] = {
    {0, "Date:", "GL TRANS Date", false},
    {1, "Document No:", "GL TRANS Number", false},
    {2, "Ext Document No:", "GL TRANS Document #", false},
    {3, "Reference:", "GL TRANS Reference", true},
    {5, "Description:", "GL TRANS Description", true},
    {9, "Debit Total:", "", false},
    {8, "Credit Total:", "", false},
    {4, "Balance:", "", false},
};

QString today()
{
    return Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

frm_GL_Entry::frm_GL_Entry(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_GL_Entry"));
    setWindowTitle(GL_Entry_Module::kCaption);
    buildWindow();
    Form_Load();
}

frm_GL_Entry::~frm_GL_Entry()
{
    binder_.setRecordset(nullptr);
}

bool frm_GL_Entry::ready() const
{
    // A window whose load failed (no company, say) has nothing to work on.
    return doc_ && doc_->isOpen();
}

Recordset* frm_GL_Entry::adoPrimaryRS() const
{
    return doc_ && doc_->isOpen() ? &doc_->header() : nullptr;
}

QWidget* frm_GL_Entry::box(int index) const
{
    auto it = boxes_.find(index);
    return it == boxes_.end() ? nullptr : it->second.data();
}

QString frm_GL_Entry::boxText(int index) const
{
    QWidget* w = box(index);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    return {};
}

void frm_GL_Entry::setBoxText(int index, const QString& text)
{
    QWidget* w = box(index);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
}

void frm_GL_Entry::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    int row = 0;
    for (const BoxSpec& s : kBoxes) {
        auto* label = new QLabel(QString::fromLatin1(s.caption), this);
        label->setObjectName(QStringLiteral("lblLabels(%1)").arg(s.index));
        labels_[s.index] = label;
        QWidget* w = nullptr;
        if (s.multiLine) {
            auto* p = new QPlainTextEdit(this);
            p->setTabChangesFocus(true);
            p->setFixedHeight(p->fontMetrics().lineSpacing() * 3 + 12);
            w = p;
        } else {
            w = new QLineEdit(this);
        }
        w->setObjectName(QStringLiteral("txtFields(%1)").arg(s.index));
        boxes_[s.index] = w;
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        if (s.index == 0) {
            cmdDate = LedgerButtons::make(this, QStringLiteral("cmdDate(20)"), QStringLiteral("..."));
            grid->addWidget(cmdDate, row, 2);
        } else if (s.index == 2) {
            cmdLookupGL = LedgerButtons::make(this, QStringLiteral("cmdLookupGL"), QStringLiteral("Find"));
            grid->addWidget(cmdLookupGL, row, 2);
        }
        ++row;
        if (s.index == 5) {
            auto* typeLabel = new QLabel(QStringLiteral("GL Type:"), this);
            typeLabel->setObjectName(QStringLiteral("lblLabels(6)"));
            labels_[6] = typeLabel;
            cbType_ = new QComboBox(this);
            cbType_->setObjectName(QStringLiteral("cbfields(6)"));
            cbType_->setEditable(true);
            cbType_->setInsertPolicy(QComboBox::NoInsert);
            cbType_->addItems({GL_Entry_Module::kTypeAssembly, GL_Entry_Module::kTypeSystem});
            grid->addWidget(typeLabel, row, 0);
            grid->addWidget(cbType_, row, 1);
            ++row;
            auto* postedLabel = new QLabel(QStringLiteral("Posted YN:"), this);
            postedLabel->setObjectName(QStringLiteral("lblLabels(7)"));
            chkPosted_ = new QCheckBox(this);
            chkPosted_->setObjectName(QStringLiteral("chkFields(5)"));
            auto* recurringLabel = new QLabel(QStringLiteral("Recurring Entry::"), this);
            recurringLabel->setObjectName(QStringLiteral("lblLabels(10)"));
            chkRecurring_ = new QCheckBox(this);
            chkRecurring_->setObjectName(QStringLiteral("chkFields(0)"));
            auto* flags = new QHBoxLayout;
            flags->addWidget(chkPosted_);
            flags->addSpacing(20);
            flags->addWidget(recurringLabel);
            flags->addWidget(chkRecurring_);
            flags->addStretch();
            grid->addWidget(postedLabel, row, 0);
            grid->addLayout(flags, row, 1);
            ++row;
        }
    }
    for (int i : {1, 4, 8, 9})
        KeyFilters::install(box(i), KeyFilters::amount());
    // Totals are computed, never typed.
    for (int i : {4, 8, 9})
        qobject_cast<QLineEdit*>(box(i))->setReadOnly(true);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setMinimumHeight(160);
    outer->addWidget(grdDataGrid, 1);

    auto* picButtons = new QHBoxLayout;
    cmdAdd = LedgerButtons::make(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdUpdate = LedgerButtons::make(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdCancel = LedgerButtons::make(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdDelete = LedgerButtons::make(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdRefresh = LedgerButtons::make(this, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdPost = LedgerButtons::make(this, QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdReverse = LedgerButtons::make(this, QStringLiteral("cmdReverse"), QStringLiteral("Re&verse"));
    cmdClose = LedgerButtons::make(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdCancel, cmdDelete, cmdRefresh, cmdPost, cmdReverse, cmdClose})
        picButtons->addWidget(b);
    cmdCancel->hide();
    outer->addLayout(picButtons);

    auto* picStatBox = new QHBoxLayout;
    nav_ = NavigationKeys::Bar::build(this, picStatBox);
    lblStatus = nav_.status;
    outer->addLayout(picStatBox);

    connect(cmdAdd, &QPushButton::clicked, this, &frm_GL_Entry::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frm_GL_Entry::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frm_GL_Entry::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frm_GL_Entry::cmdDelete_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frm_GL_Entry::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frm_GL_Entry::cmdClose_Click);
    connect(cmdPost, &QPushButton::clicked, this, &frm_GL_Entry::cmdPost_Click);
    connect(cmdReverse, &QPushButton::clicked, this, &frm_GL_Entry::cmdReverse_Click);
    connect(cmdDate, &QPushButton::clicked, this, &frm_GL_Entry::cmdDate_Click);
    connect(cmdLookupGL, &QPushButton::clicked, this, &frm_GL_Entry::cmdLookupGL_Click);
    nav_.connect(this, NavigationKeys::actionsFor([this](NavigationKeys::Move m) { moveHeader(m); }));

    for (int i : {0, 3, 5})
        box(i)->installEventFilter(this);
    grdDataGrid->installEventFilter(this);
    grdDataGrid->viewport()->installEventFilter(this);
}

void frm_GL_Entry::Form_Load()
{
    BusyCursor busy;
    try {
        doc_ = new DocumentModel(CompanyDb::db(), this);
        loading_ = true;
        OpenDocuments();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
        Messages::show(QStringLiteral("frm_GL_Entry"));
    }
}

void frm_GL_Entry::OpenDocuments()
{
    loading_ = true;
    Recordset::Options header;
    header.source = QStringLiteral(
        "SELECT [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], [GL TRANS Number], "
        "[GL TRANS Posted YN], [GL TRANS Recurring YN], [GL TRANS Description], [GL TRANS Source] "
        "FROM [GL Transaction] ORDER BY [GL TRANS Number]");
    header.updateTable = QStringLiteral("GL Transaction");
    header.keyFields = {kNumber};
    ShapedRecordset::Relation relation{QStringLiteral("GL Transaction Detail"), kNumber, QStringLiteral("GL TRANSD Number"),
                                       QStringLiteral("[GL TRANSD ID]")};
    // A posted entry is locked: the window shows it read-only and the save refuses to write it.
    doc_->setLockTest([](Database& db, const QVariant& key) { return GL_Entry_Module::IsPosted(db, key); },
                      GL_Entry_Module::kLocked);
    doc_->setRowLocked([](const Recordset& h) { return h.flag(kPostedField); });
    connect(doc_, &DocumentModel::documentChanged, this, &frm_GL_Entry::showEntry);
    doc_->open(header, relation);

    binder_.setRecordset(&doc_->header());
    for (const BoxSpec& s : kBoxes) {
        if (!*s.field)
            continue;
        const QString field = QString::fromLatin1(s.field);
        if (auto* e = qobject_cast<QLineEdit*>(box(s.index)))
            binder_.bind(e, field, s.index == 0 ? DisplayFormat::shortDate() : DisplayFormat());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(box(s.index)))
            binder_.bind(p, field);
    }
    binder_.bind(cbType_, QStringLiteral("GL TRANS Type"));
    binder_.bind(chkPosted_, kPostedField);
    binder_.bind(chkRecurring_, QStringLiteral("GL TRANS Recurring YN"));
    // The database numbers the entries, and only posting marks them posted.
    binder_.setReadOnly(box(1), true);
    binder_.setReadOnly(chkPosted_, true);

    DocumentLinesModel& lines = doc_->linesModel();
    lines.setColumns({
        GridColumn{QStringLiteral("Account No"), QStringLiteral("GL TRANSD Account"), {}, true, true},
        GridColumn{QStringLiteral("Debit Amount"), QStringLiteral("GL TRANSD Debit Amount"), DisplayFormat::currency(), false, false,
                   Qt::AlignRight | Qt::AlignVCenter},
        GridColumn{QStringLiteral("Credit Amount"), QStringLiteral("GL TRANSD Credit Amount"), DisplayFormat::currency(), false, false,
                   Qt::AlignRight | Qt::AlignVCenter},
        GridColumn{QStringLiteral("Project"), QStringLiteral("GL TRANSD Project"), {}, true, true},
    });
    lines.setEditing(true, true, true);
    lines.setDeleteConfirmation([](int) {
        return Messages::show(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                              Messages::Icon::Question, Messages::Buttons::YesNo)
            != Messages::Answer::Yes;
    });
    lines.attach(grdDataGrid);
    grdDataGrid->setItemDelegate(new GridButtonDelegate(grdDataGrid, &lines));
    GridColumns::fitToContents(grdDataGrid);
    connect(&lines, &RecordsetModel::addNewStarted, this, [this](int) { newLine_ = true; });
    connect(&lines, &RecordsetModel::cellUpdated, this, [this](int, int) {
        newLine_ = false;
        storeLines();
    });
    connect(&lines, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!loading_)
            storeLines();
    });
    connect(&lines, &RecordsetModel::buttonClicked, this, &frm_GL_Entry::gridButton);
    connect(&lines, &RecordsetModel::currentCellChanged, this, &frm_GL_Entry::gridCellMoved);
    connect(&lines, &RecordsetModel::error, this, [](int code, const QString&, bool* show) {
        if (Primary_Function::IsIgnoredGridError(code))
            *show = false;
    });

    if (Primary_Function::CheckEmptyRecordset(doc_->header(), GL_Entry_Module::kCaption)) {
        startNewEntry();
        return;
    }
    loading_ = false;
    showEntry();
}

void frm_GL_Entry::showEntry()
{
    if (!doc_ || !doc_->isOpen())
        return;
    Recordset& h = doc_->header();
    if (!doc_->hasCurrent() || h.editMode() == Recordset::EditMode::Add)
        return;
    const bool posted = h.flag(kPostedField);
    setPostedState(posted);
    if (!posted)
        ShowEntryTotals();
    updateStatus();
}

void frm_GL_Entry::setPostedState(bool posted)
{
    for (QPushButton* b : {cmdPost, cmdDelete, cmdUpdate, cmdRefresh, cmdDate})
        b->setEnabled(!posted);
    cmdReverse->setEnabled(posted);
    grdDataGrid->setEnabled(!posted);
    // A posted entry is shown read-only: its header and its lines can no longer change.
    binder_.setAllReadOnly(posted);
    if (!posted) {
        binder_.setReadOnly(box(1), true);
        binder_.setReadOnly(chkPosted_, true);
    }
    doc_->linesModel().setLocked(posted);
    if (posted)
        cbType_->setEnabled(false);
}

void frm_GL_Entry::updateStatus()
{
    Recordset& h = doc_->header();
    lblStatus->setText(QStringLiteral("Record: ") + QString::number(h.absolutePosition()) + QStringLiteral(" of ") +
                       QString::number(h.recordCount()));
}

void frm_GL_Entry::ShowEntryTotals()
{
    if (loading_ || !doc_ || !doc_->hasCurrent())
        return;
    GL_Entry_Module::Totals t;
    try {
        t = GL_Entry_Module::EntryTotals(doc_->database(), doc_->currentKey());
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("GL Entry"), QStringLiteral("ShowEntryTotals"), e, true);
        return;
    }
    // The type of an entry with lines cannot change.
    cbType_->setEnabled(t.lines == 0 && !doc_->currentLocked());
    setBoxText(8, t.credit.toCurrencyString());
    setBoxText(9, t.debit.toCurrencyString());
    setBoxText(4, t.balance().toCurrencyString());
}

void frm_GL_Entry::startNewEntry()
{
    BusyCursor busy;
    try {
        nextNumber_ = GL_Entry_Module::NextNumber(doc_->database());
        Recordset& h = doc_->header();
        savedPosition_ = doc_->hasCurrent() ? h.bookmark() : Recordset::Bookmark{};
        loading_ = true;
        h.addNew();
        binder_.setAllReadOnly(false);
        binder_.setReadOnly(box(1), true);
        binder_.setReadOnly(chkPosted_, true);
        grdDataGrid->setEnabled(true);
        cbType_->setEnabled(true);
        setBoxText(2, GL_Entry_Module::ExtDocumentNo(nextNumber_, Clock::today()));
        cbType_->setCurrentIndex(1);
        cbType_->setEditText(cbType_->itemText(1));
        lblStatus->setText(QStringLiteral("Add record"));
        adding_ = true;
        cmdPost->setEnabled(false);
        cmdReverse->setEnabled(false);
        setBoxText(0, today());
        setBoxText(3, GL_Entry_Module::CreatedByReference(gCreatedByUser));
        setBoxText(8, QStringLiteral("$0.00"));
        setBoxText(9, QStringLiteral("$0.00"));
        setBoxText(4, QStringLiteral("$0.00"));
        SetButtons(false);
        cmdLookupGL->setEnabled(false);
        cmdAdd->setText(QStringLiteral("&Save"));
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
}

void frm_GL_Entry::cmdAdd_Click()
{
    if (!ready())
        return;
    if (cmdAdd->text() == QLatin1String("&Add")) {
        startNewEntry();
        return;
    }
    BusyCursor busy;
    if (!CheckEntryFields())
        return;
    try {
        doc_->save();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
        return;
    }
    loading_ = false;
    adding_ = false;
    try {
        doc_->reread();
        doc_->header().moveLast();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
    cmdAdd->setText(QStringLiteral("&Add"));
    SetButtons(true);
    cmdPost->setEnabled(true);
    cmdReverse->setEnabled(false);
    cmdLookupGL->setEnabled(true);
    showEntry();
}

bool frm_GL_Entry::CheckEntryFields()
{
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9}) {
        if (i == 1 || i == 2)
            continue;
        if (boxText(i).isEmpty()) {
            Messages::show(QStringLiteral("There is an empty data in ") + labels_[i]->text(), QStringLiteral("Empty Data"),
                           Messages::Icon::Information, Messages::Buttons::Ok);
            return false;
        }
    }
    if (cbType_->currentText().isEmpty()) {
        Messages::show(QStringLiteral("There is an empty data in ") + labels_[6]->text(), QStringLiteral("Empty Data"),
                       Messages::Icon::Information, Messages::Buttons::Ok);
        cbType_->setCurrentIndex(1);
        cbType_->setEditText(cbType_->itemText(1));
        return false;
    }
    return true;
}

void frm_GL_Entry::SetButtons(bool visible)
{
    if (adding_ || !visible) {
        cmdAdd->setText(adding_ ? QStringLiteral("&Save") : cmdAdd->text());
    }
    if (adding_) {
        cmdCancel->setVisible(true);
        cmdDate->setEnabled(true);
    } else {
        cmdAdd->setVisible(visible);
        cmdCancel->setVisible(false);
    }
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdClose, cmdRefresh})
        b->setVisible(visible);
    nav_.setEnabled(visible);
}

void frm_GL_Entry::cmdUpdate_Click()
{
    if (!ready())
        return;
    bool saved = false;
    try {
        doc_->save();
        saved = true;
        if (adding_) {
            doc_->reread();
            doc_->header().moveLast();
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    if (saved)
        loading_ = false;
    adding_ = !saved && adding_;
    SetButtons(saved);
    showEntry();
}

void frm_GL_Entry::cmdCancel_Click()
{
    if (!ready())
        return;
    BusyCursor busy;
    adding_ = false;
    SetButtons(true);
    cmdAdd->setText(QStringLiteral("&Add"));
    cmdCancel->hide();
    try {
        Recordset& h = doc_->header();
        if (h.editMode() != Recordset::EditMode::None)
            h.cancelUpdate();
        doc_->cancel();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    loading_ = false;
    cmdPost->setEnabled(true);
    cmdReverse->setEnabled(false);
    cmdLookupGL->setEnabled(true);
    Recordset& h = doc_->header();
    if (h.recordCount() == 0) {
        busy.restore();
        Messages::show(QStringLiteral("No data to publish. Exiting ") + windowTitle(), QString(), Messages::Icon::None,
                       Messages::Buttons::Ok);
        close();
        return;
    }
    try {
        h.moveLast();
        h.resync();
        if (!savedPosition_.isValid() || !h.moveToBookmark(savedPosition_))
            h.moveFirst();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    showEntry();
}

void frm_GL_Entry::cmdDelete_Click()
{
    if (!ready())
        return;
    if (!doc_->hasCurrent() || adding_)
        return;
    Recordset& h = doc_->header();
    const int position = h.absolutePosition();
    if (position == 1) {
        Messages::show(QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled"),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    try {
        doc_->save();
    } catch (const DbError& e) {
        Messages::show(e.text());
        return;
    }
    if (Messages::show(QStringLiteral("Are you sure that you want delete current ") + windowTitle() + QLatin1Char('?'), QString(),
                       Messages::Icon::None, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    BusyCursor busy;
    QString why;
    try {
        if (!GL_Entry_Module::DeleteEntry(doc_->database(), doc_->currentKey().toInt(), &why)) {
            busy.restore();
            Messages::show(why, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            return;
        }
        doc_->reread();
        if (h.recordCount() > 0)
            h.setAbsolutePosition(std::min(std::max(position - 1, 1), h.recordCount()));
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
    showEntry();
}

void frm_GL_Entry::cmdRefresh_Click()
{
    if (!ready())
        return;
    BusyCursor busy;
    SaveAndRebind();
}

void frm_GL_Entry::SaveAndRebind()
{
    if (!doc_ || !doc_->hasCurrent())
        return;
    loading_ = true;
    reportingErrors([this] { doc_->saveAndRebind(); });
    newLine_ = false;
    loading_ = adding_;
    showEntry();
}

void frm_GL_Entry::reportingErrors(const std::function<void()>& save)
{
    try {
        save();
    } catch (const DbError& e) {
        Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
    }
}

void frm_GL_Entry::cmdClose_Click()
{
    close();
}

void frm_GL_Entry::moveHeader(NavigationKeys::Move m)
{
    if (!ready())
        return;
    try {
        NavigationKeys::move(doc_->header(), m);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_GL_Entry::cmdFirst_Click() { moveHeader(NavigationKeys::Move::First); }
void frm_GL_Entry::cmdPrevious_Click() { moveHeader(NavigationKeys::Move::Previous); }
void frm_GL_Entry::cmdNext_Click() { moveHeader(NavigationKeys::Move::Next); }
void frm_GL_Entry::cmdLast_Click() { moveHeader(NavigationKeys::Move::Last); }

void frm_GL_Entry::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!adding_)
        NavigationKeys::windowKey(key, modifiers, [this] { cmdClose_Click(); },
                                  NavigationKeys::actionsFor([this](NavigationKeys::Move m) { moveHeader(m); }));
}

void frm_GL_Entry::keyPressEvent(QKeyEvent* event)
{
    Form_KeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

bool frm_GL_Entry::DataValidate()
{
    if (!ready())
        return false;
    const GL_Entry_Module::Check check = GL_Entry_Module::DataValidate(doc_->database(), boxText(0), boxText(5), boxText(9));
    if (check)
        return true;
    if (!check.refusal.isEmpty())
        Messages::show(check.refusal, GL_Entry_Module::kUnableToPost, Messages::Icon::None, Messages::Buttons::Ok);
    return false;
}

void frm_GL_Entry::cmdPost_Click()
{
    if (!ready())
        return;
    if (!doc_->hasCurrent() || adding_ || doc_->currentLocked())
        return;
    if (!CheckEntryFields())
        return;
    if (!DataValidate())
        return;
    GL_Entry_Module::PostOutcome out;
    {
        BusyCursor busy;
        try {
            // What the window shows is what is posted: its pending edits are saved first.
            doc_->save();
        } catch (const DbError& e) {
            busy.restore();
            Messages::show(e.text());
            return;
        }
        out = GL_Entry_Module::PostEntry(doc_->database(), doc_->currentKey().toInt(), DisplayText::parseDate(boxText(0)),
                                         boxText(2));
    }
    if (!out) {
        Messages::show(out.message, out.title, out.databaseError ? Messages::Icon::Critical : Messages::Icon::None,
                       Messages::Buttons::Ok);
        return;
    }
    try {
        doc_->reread();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    Messages::show(GL_Entry_Module::kPosted);
    showEntry();
}

void frm_GL_Entry::cmdReverse_Click()
{
    if (!ready())
        return;
    BusyCursor busy;
    bool ok = false;
    const int number = boxText(1).trimmed().toInt(&ok);
    GL_Module::ReverseOutcome outcome = GL_Module::ReverseOutcome::Failed;
    if (!ok) {
        Utility_Module::LogError(QStringLiteral("GL Entry"), QStringLiteral("cmdReverse_Click"), QDateTime::currentDateTime(), 13,
                                 QStringLiteral("Type mismatch: \"%1\"").arg(boxText(1)), true);
    } else {
        busy.restore();
        outcome = GL_Module::ReverseGLEntry(doc_->database(), number, true);
    }
    busy.restore();
    if (outcome == GL_Module::ReverseOutcome::Reversed) {
        Messages::show(QStringLiteral("Reverse OK!"), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        cmdRefresh_Click();
    } else if (outcome == GL_Module::ReverseOutcome::Failed) {
        Messages::show(QStringLiteral("Reverse failed!"), QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
    }
}

void frm_GL_Entry::cmdDate_Click()
{
    Menu_Calendar::PickFor(1302);
}

void frm_GL_Entry::cmdLookupGL_Click()
{
    if (!ready())
        return;
    try {
        frm_LookupGL::lookup(this, &doc_->header());
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_GL_Entry::storeLines()
{
    if (!ready())
        return;
    if (storing_ || loading_ || !doc_->hasCurrent() || doc_->currentLocked())
        return;
    storing_ = true;
    reportingErrors([this] { doc_->save(); });
    storing_ = false;
    ShowEntryTotals();
}

void frm_GL_Entry::gridButton(int, int column)
{
    if (!ready())
        return;
    if (chkPosted_->isChecked() || doc_->currentLocked())
        return;
    if (column == 0)
        LookupAccount();
    else if (column == 3)
        LookupProject();
    if (newLine_)
        SaveAndRebind();
}

void frm_GL_Entry::LookupAccount()
{
    if (!ready())
        return;
    frm_LookupCOA::lookup(this, 18);
}

void frm_GL_Entry::LookupProject()
{
    if (!ready())
        return;
    static const HandBackTable targets{
        {0, QStringLiteral("frm_GL_Entry"), {HandBackTarget::cell(QStringLiteral("grdDataGrid"), 3)}, {}, {}, {}},
    };
    QPointer<frm_LookupProject> dialog = Forms::get<frm_LookupProject>();
    dialog->OpenLookupForm(objectName());
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    if (row)
        targets.apply(0, *row, this);
}

void frm_GL_Entry::gridCellMoved(int row, int column, int, int)
{
    if (!ready())
        return;
    if (loading_ || !doc_->hasCurrent() || row < 0)
        return;
    DocumentLinesModel& lines = doc_->linesModel();
    if (column != 0) {
        const QString account = lines.index(row, 0).data(Qt::DisplayRole).toString();
        if (account.trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Please choose the account of this line first."), QStringLiteral("Error Selection"),
                           Messages::Icon::Information, Messages::Buttons::Ok);
            grdDataGrid->setCurrentIndex(lines.index(row, 0));
            return;
        }
    }
    ShowEntryTotals();
}

void frm_GL_Entry::boxLeft(int index)
{
    if (loading_)
        return;
    if (index == 0 && !askingDate_) {
        // Only an empty date takes today's: a typed or stored one is the entry's own.
        const QString typed = boxText(0).trimmed();
        if (typed.isEmpty()) {
            setBoxText(0, today());
        } else if (const QDate date = DisplayText::parseDate(typed); date.isValid()) {
            if (DisplayText::formatDate(date) != boxText(0))
                setBoxText(0, DisplayText::formatDate(date));
        } else {
            askingDate_ = true;
            Messages::show(QStringLiteral("The date [%1] is not a valid date.").arg(typed), QStringLiteral("Error"),
                           Messages::Icon::Critical, Messages::Buttons::Ok);
            box(0)->setFocus(Qt::OtherFocusReason);
            askingDate_ = false;
        }
    } else if (index == 3) {
        const QString mark = GL_Entry_Module::CreatedByReference(gCreatedByUser);
        if (!boxText(3).contains(mark))
            setBoxText(3, boxText(3) + mark);
    } else if (index == 5 && boxText(5).trimmed().isEmpty() && !askingDescription_) {
        askingDescription_ = true;
        Messages::show(QStringLiteral("Please enter a description of this entry."), QStringLiteral("Error"), Messages::Icon::Critical,
                       Messages::Buttons::Ok);
        box(5)->setFocus(Qt::OtherFocusReason);
        askingDescription_ = false;
    }
}

bool frm_GL_Entry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only the user's leaving counts, not a message box or a menu taking the focus for a moment.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (int i : {0, 3, 5})
                if (watched == box(i) && !binder_.isReadOnly(box(i)))
                    boxLeft(i);
        }
    } else if (event->type() == QEvent::FocusIn && adding_ && (watched == grdDataGrid || watched == grdDataGrid->viewport())) {
        // The lines need the entry's number: a new entry is saved first.
        cmdAdd->setFocus(Qt::OtherFocusReason);
        if (Messages::show(QStringLiteral("This Request will save the data to the database? Are sure to continue"),
                           QStringLiteral("Save GL Entry"), Messages::Icon::Question, Messages::Buttons::YesNo)
            == Messages::Answer::Yes)
            cmdAdd_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frm_GL_Entry::lockedNow()
{
    if (doc_->currentLocked())
        return true;
    // Posted from another workstation since the window read it.
    try {
        return GL_Entry_Module::IsPosted(doc_->database(), doc_->currentKey());
    } catch (const DbError&) {
        return false;
    }
}

bool frm_GL_Entry::saveBeforeClose()
{
    // A new entry is saved as its Save button saves it, with the same checks; a stored one as Update does.
    if (adding_ && !CheckEntryFields())
        return false;
    try {
        doc_->save();
    } catch (const DbError& e) {
        // Closing would lose the edit: the window stays open with it.
        Messages::show(e.text());
        return false;
    }
    return true;
}

void frm_GL_Entry::closeEvent(QCloseEvent* event)
{
    if (doc_ && doc_->isOpen()) {
        const bool mayClose = SaveOnClose::mayClose(this, {[this] { return doc_->hasPendingChanges(); },
                                                           [this] { return lockedNow(); },
                                                           [this] { return saveBeforeClose(); }, [this] { doc_->cancel(); }});
        if (!mayClose) {
            event->ignore();
            return;
        }
        binder_.setRecordset(nullptr);
        doc_->close();
    }
    event->accept();
}
