// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentDrill.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/RecordsetModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Shows a read-only list of rows fetched for one key and opens the document behind the row that is
// double-clicked. The constructor builds the grid, the navigation bar and the connections from the
// configuration but reads no data; OpenForm stores the key and has openBase run the query. The
// recordset is shared by the model, the buttons and the status label, and its moveComplete signal
// keeps the label in step. Navigation keys, whether they reach the grid or the window, end in the
// same handlers as the buttons. With emptyListActs off, an empty list ignores sorting, refreshing
// and keys.
DocumentDrill::DocumentDrill(DocumentDrillConfig config, QWidget* parent) : QWidget(parent), config_(std::move(config))
{
    setObjectName(config_.formName);
    setWindowTitle(config_.caption);
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->horizontalHeader()->setStretchLastSection(true);
    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    QList<GridColumn> columns;
    for (int i = 0; i < config_.fields.size(); ++i) {
        GridColumn c;
        // value() yields an empty caption when there are fewer captions than fields, where an
        // index would be out of range.
        c.caption = config_.captions.value(i);
        c.field = config_.fields[i];
        c.readOnly = true;
        // Formats go by position, so the order of config_.fields matters: 0 is shown as a date and
        // 3 as a right-aligned amount, while openCurrent reads 1 as the type and 2 as the number.
        if (i == 0)
            c.format = DisplayFormat::shortDate();
        if (i == 3) {
            c.format = DisplayFormat::currency();
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columns << c;
    }
    model_->setColumns(columns);
    model_->attach(grdDataGrid);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* nav = new QHBoxLayout;
    // Each call also appends the button to the bar, so the order of the calls below is the order
    // on screen, with the status label stretched between Previous and Next.
    auto button = [this, nav](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        nav->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("cmdFirst"), QStringLiteral("|<")), &QPushButton::clicked, this, &DocumentDrill::cmdFirst_Click);
    connect(button(QStringLiteral("cmdPrevious"), QStringLiteral("<")), &QPushButton::clicked, this, &DocumentDrill::cmdPrevious_Click);
    nav->addWidget(lblStatus, 1);
    connect(button(QStringLiteral("cmdNext"), QStringLiteral(">")), &QPushButton::clicked, this, &DocumentDrill::cmdNext_Click);
    connect(button(QStringLiteral("cmdLast"), QStringLiteral(">|")), &QPushButton::clicked, this, &DocumentDrill::cmdLast_Click);
    connect(button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh")), &QPushButton::clicked, this,
            &DocumentDrill::cmdRefresh_Click);
    // Close works on an empty list too, unlike Escape below, which first asks listActs.
    connect(button(QStringLiteral("cmdClose"), QStringLiteral("&Close")), &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdDataGrid, 1);
    layout->addLayout(nav);
    connect(grdDataGrid, &QTableView::doubleClicked, this, [this] { openCurrent(); });
    // The grid would take the navigation keys for its own cursor: they move the window's record instead.
    grdDataGrid->installEventFilter(this);
    EscapeCloses::install(this, [this] {
        if (listActs())
            close();
    });
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &DocumentDrill::sortByColumn);
    resize(640, 420);
}

// Starts in the query's own order: a sort chosen for an earlier key is not carried over.
void DocumentDrill::OpenForm(const QString& key)
{
    key_ = key;
    openBase(QString());
}

// The order is appended to listSql as it stands, so it must begin with a space and listSql must
// end where an ORDER BY may follow. The key is bound as the query's single parameter.
void DocumentDrill::openBase(const QString& order)
{
    try {
        if (!rs_)
            rs_ = new Recordset(CompanyDb::db(), this);
        // The model lets go of the recordset before it is opened again and gets it back only after
        // success; when the open fails, the grid stays without one.
        model_->setRecordset(nullptr);
        Recordset::Options o;
        o.source = config_.listSql + order;
        o.params = {key_};
        o.lock = Recordset::Lock::ReadOnly;
        o.updateTable = config_.updateTable;
        rs_->open(o);
        // The same recordset is reused for each sort or key, so UniqueConnection keeps
        // updateStatus from being connected once more every time.
        connect(rs_, &Recordset::moveComplete, this, &DocumentDrill::updateStatus, Qt::UniqueConnection);
        model_->setRecordset(rs_);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    updateStatus();
}

void DocumentDrill::updateStatus()
{
    if (!rs_ || !rs_->isOpen() || !rs_->hasCurrent()) {
        lblStatus->clear();
        return;
    }
    lblStatus->setText(NavigationKeys::statusText(rs_->absolutePosition(), rs_->recordCount()));
}

// Returns false when there is no current row, no open handler or a DbError, which is shown here;
// otherwise the handler's own result.
bool DocumentDrill::openCurrent()
{
    if (!rs_ || !rs_->isOpen() || !rs_->hasCurrent() || !config_.open)
        return false;
    const QString type = rs_->text(config_.fields.value(1));
    const QString number = rs_->text(config_.fields.value(2));
    try {
        return config_.open(this, type, number);
    } catch (const DbError& e) {
        Messages::show(e.kind() == DbError::Kind::NotFound ? QStringLiteral("Wendrel can't find your document!!!") : e.text());
        return false;
    }
}

void DocumentDrill::sortByColumn(int column)
{
    if (!rs_ || !rs_->isOpen() || column < 0 || column >= config_.fields.size())
        return;
    // An empty list is not queried again for a header click unless emptyListActs is set.
    if (!config_.emptyListActs && rs_->recordCount() == 0)
        return;
    // Always one column, ascending: orders never accumulate. The fields are the configuration's own.
    openBase(QStringLiteral(" ORDER BY %1[%2]").arg(config_.sortAlias, config_.fields[column]));
}

void DocumentDrill::cmdFirst_Click()
{
    if (rs_ && rs_->recordCount() > 0)
        rs_->moveFirst();
}

void DocumentDrill::cmdLast_Click()
{
    if (rs_ && rs_->recordCount() > 0)
        rs_->moveLast();
}

void DocumentDrill::cmdNext_Click()
{
    if (!rs_ || rs_->recordCount() == 0)
        return;
    // Stepping past the end is how the last row is detected: on row 3 of 3 the move reaches eof,
    // beeps and returns to row 3, so a current row remains.
    rs_->moveNext();
    if (rs_->eof()) {
        QApplication::beep();
        rs_->moveLast();
    }
}

void DocumentDrill::cmdPrevious_Click()
{
    if (!rs_ || rs_->recordCount() == 0)
        return;
    rs_->movePrevious();
    if (rs_->bof()) {
        QApplication::beep();
        rs_->moveFirst();
    }
}

void DocumentDrill::cmdRefresh_Click()
{
    if (!rs_ || !rs_->isOpen() || (!config_.emptyListActs && rs_->recordCount() == 0))
        return;
    try {
        rs_->requery();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

// Returns true for any navigation key, even when the list does not act, so that the grid never
// moves its own cursor with it.
bool DocumentDrill::navigate(QKeyEvent* event)
{
    if (!NavigationKeys::moveFor(event->key(), event->modifiers()))
        return false;
    if (listActs())
        NavigationKeys::run(event->key(), event->modifiers(),
                            {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); },
                             [this] { cmdLast_Click(); }});
    return true;
}

bool DocumentDrill::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdDataGrid && event->type() == QEvent::KeyPress && navigate(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// With emptyListActs set this is true even before a recordset exists, so callers still need their
// own checks on rs_.
bool DocumentDrill::listActs() const
{
    return config_.emptyListActs || (rs_ && rs_->recordCount() > 0);
}

void DocumentDrill::keyPressEvent(QKeyEvent* event)
{
    // Returning without the base class leaves the event accepted, so the key goes no further to a
    // parent widget.
    if (!listActs())
        return;
    if (!navigate(event))
        QWidget::keyPressEvent(event);
}
