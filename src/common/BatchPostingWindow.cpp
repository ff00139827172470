// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BatchPostingWindow.h"

#include "common/ErrorLogMessages.h"
#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressRun.h"
#include "platform/ui/RecordsetModel.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The button is a child of the bar and goes at the end of the row, so the order of the calls is
// the order on screen from left to right.
QPushButton* barButton(QWidget* bar, QHBoxLayout* row, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, bar);
    b->setObjectName(name);
    b->setMinimumWidth(90);
    row->addWidget(b);
    return b;
}

} // namespace

// The configuration is moved into config_, so the body must read config_ and not the emptied
// parameter. The list is built here already, after build() has made the model, label and buttons
// that loading touches. The window deletes itself when closed.
BatchPostingWindow::BatchPostingWindow(BatchPostingConfig config, QWidget* parent) : QWidget(parent), config_(std::move(config))
{
    setObjectName(config_.objectName);
    setWindowTitle(config_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    resize(900, 520);
    BusyCursor busy;
    LoadList();
}

BatchPostingWindow::~BatchPostingWindow()
{
    // A changed row not yet written is discarded: the grid writes nothing of its own.
    model_->setRecordset(nullptr);
}

void BatchPostingWindow::build()
{
    auto* outer = new QVBoxLayout(this);

    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The order matters: column 0 is the tick and column 1 the party, and loadList and
    // grdDataGrid_ButtonClick use those numbers. The second entry of each column is a field of
    // listSql, so partyCaption must be both a heading and a field name there.
    model_->setColumns({
        GridColumn{QStringLiteral("Post"), QStringLiteral("Post YN"), DisplayFormat::yesNo(), true, true},
        GridColumn{config_.partyCaption, config_.partyCaption, {}, true, true},
        GridColumn{QStringLiteral("Document #"), QStringLiteral("Document ID"), {}, true},
        GridColumn{QStringLiteral("Type"), QStringLiteral("Document Type"), {}, true},
        GridColumn{QStringLiteral("Date"), QStringLiteral("Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("Amount"), DisplayFormat::currency(), true, false, right},
        GridColumn{QStringLiteral("Status"), QStringLiteral("Status"), {}, true},
    });
    grdDataGrid_ = new QTableView(this);
    grdDataGrid_->setObjectName(QStringLiteral("grdDataGrid"));
    model_->attach(grdDataGrid_);
    grdDataGrid_->setItemDelegate(new GridButtonDelegate(grdDataGrid_, model_));
    grdDataGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdDataGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdDataGrid_->verticalHeader()->setDefaultSectionSize(grdDataGrid_->fontMetrics().height() + 8);
    grdDataGrid_->setMinimumSize(760, 300);
    outer->addWidget(grdDataGrid_, 1);
    // A list emptied by a run says so here: the run's summary is the one message of its click.
    lblEmpty_ = new QLabel(this);
    lblEmpty_->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty_->hide();
    outer->addWidget(lblEmpty_);
    // Only the column is passed on; the handler acts on the recordset's current record.
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* bar = new QHBoxLayout(picButtons);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    cmdRefresh_ = barButton(picButtons, bar, QStringLiteral("cmdRefresh"), config_.refreshCaption);
    cmdPost_ = barButton(picButtons, bar, QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdClose_ = barButton(picButtons, bar, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    outer->addWidget(picButtons);

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] {
        BusyCursor busy;
        LoadList();
    });
    connect(cmdPost_, &QPushButton::clicked, this, &BatchPostingWindow::cmdPost_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &BatchPostingWindow::cmdClose_Click);
    EscapeCloses::install(this, [this] { cmdClose_Click(); });
}

// rs_ is null when a load failed before the recordset was made, and may be there but not open when
// its query failed, so both are tested before the count.
bool BatchPostingWindow::hasRows() const
{
    return rs_ && rs_->isOpen() && rs_->recordCount() > 0;
}

// The one flag settles two things: LoadList() drops the statuses and may show the empty message in
// a box, LoadList(true) keeps them and leaves the message to the label.
void BatchPostingWindow::LoadList(bool afterRun)
{
    loadList(afterRun, !afterRun);
}

// Drops the old recordset, has the configuration refill the list, then opens listSql over it
// read-only. Callers that reload on their own account pass false for emptyInABox, so that no box
// appears unasked.
void BatchPostingWindow::loadList(bool afterRun, bool emptyInABox)
{
    // The model lets go of the recordset before it is deleted, or the grid would read a dead
    // object.
    model_->setRecordset(nullptr);
    if (rs_) {
        rs_->close();
        delete rs_;
    }
    // Stays 0 when the refill throws, which leaves Post and the cell buttons off.
    int listed = 0;
    QString unread; // why the list could not be read, in words that say what happened
    try {
        Database& db = CompanyDb::db();
        // The refill must come before the query, which reads what it stored.
        listed = config_.load(db, afterRun);
        rs_ = new Recordset(db, this);
        Recordset::Options o;
        o.source = config_.listSql;
        o.lock = Recordset::Lock::ReadOnly;
        rs_->open(o);
        model_->setRecordset(rs_);
    } catch (const DbError& e) {
        // A lost server or a full disk is said as it is; the list is not "empty" for it.
        if (e.isEnvironmental())
            unread = e.text();
        else
            ErrorLog::write(config_.caption, config_.loadProcedure, e, true);
    } catch (const std::exception& e) {
        ErrorLog::write(config_.caption, config_.loadProcedure, e, true);
    }
    // Refresh stays usable on an empty list: another workstation may finish a document meanwhile.
    cmdPost_->setEnabled(listed > 0);
    model_->setColumnButton(0, listed > 0);
    model_->setColumnButton(1, listed > 0);
    if (!unread.isEmpty()) {
        Messages::show(unread, QStringLiteral("Error"), Messages::Icon::Critical);
        return;
    }
    lblEmpty_->setText(config_.emptyMessage);
    lblEmpty_->setVisible(listed == 0);
    if (listed == 0) {
        if (emptyInABox)
            Messages::show(config_.emptyMessage, {}, Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    if (rs_ && rs_->recordCount() > 0) {
        // Recordset and grid both start on the first row, so a button has a current record to work
        // on.
        rs_->moveFirst();
        grdDataGrid_->setCurrentIndex(model_->index(0, 0));
    }
}

void BatchPostingWindow::grdDataGrid_ButtonClick(int column)
{
    if (!hasRows() || !rs_->hasCurrent())
        return;
    BusyCursor busy;
    try {
        if (column == 0) {
            // Positions count from 1. The requery loses the place, so it is put back if it still
            // exists: 5 of 5 rows is restored, but not when only 4 come back.
            const int position = rs_->absolutePosition();
            // A null tick gives false, the same as a ticked row.
            const QVariant tick = rs_->value(QStringLiteral("Post YN"));
            // "No" becomes "Yes"; "Yes" and "NA" become "No".
            const bool post = !tick.isNull() && !DbValue::toFlag(tick);
            // The recordset is read-only, so the tick is written through the configuration and
            // shows only after the requery.
            config_.setTick(CompanyDb::db(), int(rs_->integer(QStringLiteral("Row ID"))), post);
            rs_->requery();
            if (position > 0 && position <= rs_->recordCount())
                rs_->setAbsolutePosition(position);
        } else if (column == 1) {
            // Both values are taken out first because loadList below deletes the recordset they
            // come from.
            const QString type = rs_->text(QStringLiteral("Document Type"));
            const QString number = rs_->text(QStringLiteral("Document ID"));
            config_.openDocument(type, number);
            loadList(false, false);
            reloadWhenWindowsClose();
        }
    } catch (const DbError& e) {
        // The normal pointer returns before the box waits for the user.
        busy.restore();
        Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical);
    }
}

// Watches every other open window, since openDocument does not tell which one it used. watched_
// keeps a window from being connected twice: with A already watched, opening B adds only B.
void BatchPostingWindow::reloadWhenWindowsClose()
{
    for (QWidget* form : Forms::openForms()) {
        if (form == this || watched_.contains(form))
            continue;
        watched_.insert(form);
        // By this signal the window is nearly gone, so form serves only as a key and must not be
        // dereferenced. Removing it lets a later window at the same address be watched. With this
        // as context, the connection ends if the batch window goes first.
        connect(form, &QObject::destroyed, this, [this, form] {
            watched_.remove(form);
            // Not while every window closes with the company: there is no list left to read.
            if (!gClosingAllForms && CompanyDb::isOpen())
                loadList(false, false);
        });
    }
}

// The enabled state is tested again because the method is public and can be called without the
// button.
void BatchPostingWindow::cmdPost_Click()
{
    if (!cmdPost_->isEnabled() || ProgressRun::underWay())
        return;
    BusyCursor busy;
    {
        // Each document posts whole or not at all, so the run may stop between two of them.
        ProgressRun progress(this, QStringLiteral("Posting the ticked transactions..."), ProgressRun::Stopping::Cancellable);
        try {
            const BatchRun::RunResult result = config_.run(CompanyDb::db(), progress.callback(), progress.onCallback());
            // The progress window is finished and the pointer restored before any box opens.
            progress.finish();
            busy.restore();
            // A run that did not take place shows only its notices, and the list stays as it was,
            // ticks included.
            if (result.outcome != BatchRun::RunResult::Outcome::Ran) {
                NoticeBox::show(result.notices);
                return;
            }
            showSummary(result);
        } catch (const std::exception& e) {
            progress.finish();
            ErrorLog::write(config_.caption, QStringLiteral("cmdClick"), e, true);
        }
    }
    // Reached after a run and after an exception, once the progress object is gone, because
    // documents may have been posted before the fault.
    LoadList(true);
}

void BatchPostingWindow::showSummary(const BatchRun::RunResult& result)
{
    Messages::Message m;
    m.text = BatchRun::Counts(result);
    m.title = QStringLiteral("Posting");
    m.icon = Messages::Icon::Information;
    m.details = BatchRun::Summary(result);
    // What the run had to say of its documents goes in the same box, however many they are: one box
    // for the click, not one (or two) a document.
    const QList<Notice>& notices = result.notices.list;
    if (!notices.isEmpty()) {
        // Starting at Warning means that a run with any notice never shows a milder icon; the
        // maximum relies on severities being declared in rising order.
        Notice::Severity worst = Notice::Severity::Warning;
        for (const Notice& n : notices)
            worst = std::max(worst, n.severity);
        m.icon = NoticeBox::icon(worst);
        m.text += QStringLiteral("\n\n") + notices.first().text;
        // With 3 notices the box shows the first and says "2 more notices"; a single one needs no
        // such line.
        if (notices.size() > 1)
            m.text += QStringLiteral("\n\n%1 more notices of this run are under Show Details.").arg(notices.size() - 1);
        // The details repeat every notice, the first included, one to a line, ahead of the summary
        // set above.
        QStringList said;
        for (const Notice& n : notices)
            said << n.text;
        m.details = said.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + m.details;
    }
    Messages::show(m);
}

void BatchPostingWindow::cmdClose_Click()
{
    close();
}
