// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/PickList.h"

#include "lookups/PickListQuery.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

PickList::PickList(QWidget* parent) : QDialog(parent)
{
    setModal(true);

    searchLabel_ = new QLabel(QStringLiteral("Search / Sorting:  "), this);
    searchLabel_->setObjectName(QStringLiteral("lblfieldsSearch(0)"));
    sort_ = new QComboBox(this);
    sort_->setObjectName(QStringLiteral("cbPurchase"));
    sort_->setEditable(false);
    fixedSearchLabel_ = new QLabel(this);
    fixedSearchLabel_->setObjectName(QStringLiteral("lblfieldsSearch(1)"));
    findLabel_ = new QLabel(QStringLiteral("Find what:     "), this);
    findLabel_->setObjectName(QStringLiteral("lblfieldsFind"));
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("txtFieldFind"));
    // Named by their captions, which pad them out with spaces, for screen readers and the keys.
    sort_->setAccessibleName(searchLabel_->text().trimmed());
    find_->setAccessibleName(findLabel_->text().trimmed());

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdDataGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(false);
    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    model_->attach(grid_);
    GridColumns::fitToContents(grid_);

    select_ = new QPushButton(QStringLiteral("&Select"), this);
    select_->setObjectName(QStringLiteral("CmdSelect"));
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("CmdClose"));
    // Enter in the find box or the grid selects (see eventFilter); no button is pressed by it.
    select_->setAutoDefault(false);
    close_->setAutoDefault(false);

    auto* top = new QGridLayout;
    top->addWidget(searchLabel_, 0, 0);
    top->addWidget(sort_, 0, 1);
    top->addWidget(fixedSearchLabel_, 0, 2);
    top->addWidget(findLabel_, 1, 0);
    top->addWidget(find_, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(sort_, &QComboBox::currentIndexChanged, this, [this] {
        if (!configuring_)
            onSortChosen();
    });
    connect(find_, &QLineEdit::textChanged, this, [this] {
        if (!configuring_)
            runFind();
    });
    connect(select_, &QPushButton::clicked, this, &PickList::onSelect);
    connect(close_, &QPushButton::clicked, this, &PickList::reject);
    // A double-click anywhere on the grid chooses, as on the grid's own rows.
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);
    find_->installEventFilter(this);
}

PickList::~PickList()
{
    releaseList();
}

void PickList::setConfig(const PickListConfig& config)
{
    configuring_ = true;
    config_ = config;
    setWindowTitle(config.caption);
    sort_->clear();
    sort_->addItems(config.sortChoices);
    sort_->setVisible(!config.sortChoices.isEmpty());
    searchLabel_->setText(config.searchCaption);
    fixedSearchLabel_->setText(config.fixedSearchCaption);
    fixedSearchLabel_->setVisible(!config.fixedSearchCaption.isEmpty());
    model_->setColumns(config.columns);
    configuring_ = false;
}

QString PickList::searchField() const
{
    if (config_.sortChoices.isEmpty() || sort_->currentIndex() < 0)
        return config_.searchField;
    const int i = sort_->currentIndex();
    const QString column = i < config_.sortColumns.size() && !config_.sortColumns[i].isEmpty() ? config_.sortColumns[i]
                                                                                               : sort_->currentText();
    return config_.columnPrefix + column;
}

void PickList::load()
{
    BusyCursor busy;
    releaseList();
    chosen_.reset();
    matchCount_ = 0;
    configuring_ = true;
    find_->clear();
    if (sort_->count() > 0)
        sort_->setCurrentIndex(0);
    configuring_ = false;
    setChoosable(true);
    try {
        QString sql = config_.listSql;
        if (sql.isEmpty())
            sql = PickListQuery::allRowsOrderedBy(config_.table, config_.filter, searchField());
        else if (config_.orderListBySearch)
            sql = PickListQuery::orderedBy(sql, searchField());
        openList(sql);
        if (list_->recordCount() > 0 || !config_.emptyMessage) {
            bindGrid();
            return;
        }
        releaseList();
        setChoosable(false);
        busy.restore();
        Messages::show(QStringLiteral("No data to publish."), config_.emptyTitle, Messages::Icon::Information);
    } catch (const DbError& e) {
        releaseList();
        busy.restore();
        Messages::show(e.text());
    }
}

std::optional<PickRow> PickList::choose()
{
    std::optional<PickRow> result;
    sink_ = &result;
    QPointer<PickList> alive(this);
    // A list opened from a box (F4) starts at what was typed there; a box only lists fill has nothing typed,
    // and a grid's cell editor is closed by the list's hand-back.
    const auto* opener = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    const bool inGrid = opener && opener->parentWidget() && qobject_cast<const QAbstractItemView*>(opener->parentWidget()->parentWidget());
    const QString typed = opener && !opener->isReadOnly() && !inGrid && !isAncestorOf(opener) ? opener->text().trimmed() : QString();
    load();
    WindowPlacement::FocusReturn back;
    WindowPlacement::keepOver(this, WindowPlacement::caller());
    // Typing goes into the find box, not into the sort choice that comes first.
    if (find_->isEnabled()) {
        find_->setFocus(Qt::OtherFocusReason);
        if (!typed.isEmpty() && find_->text() != typed)
            find_->setText(typed); // finds as any typing does
        else if (!typed.isEmpty())
            runFind();
    }
    exec();
    // A form made by the registry deletes itself when it closes.
    if (alive)
        sink_ = nullptr;
    return result;
}

void PickList::openList(const QString& sql)
{
    auto rs = std::make_unique<Recordset>(CompanyDb::db());
    Recordset::Options o;
    o.source = sql;
    o.lock = Recordset::Lock::ReadOnly;
    o.updateTable = config_.table; // the column kinds, for display and for comparing found values
    rs->open(o);
    list_ = std::move(rs);
}

void PickList::bindGrid()
{
    model_->setRecordset(list_.get());
}

void PickList::releaseList()
{
    model_->setRecordset(nullptr);
    list_.reset();
}

void PickList::setChoosable(bool on)
{
    select_->setEnabled(on);
    find_->setEnabled(on);
    sort_->setEnabled(on);
}

void PickList::showRuntimeError(const QString& text)
{
    Messages::show(text);
}

void PickList::onSortChosen()
{
    if (!list_)
        return;
    try {
        BusyCursor busy;
        model_->setRecordset(nullptr);
        openList(PickListQuery::allRowsOrderedBy(config_.table, config_.filter, searchField()));
        bindGrid();
    } catch (const DbError& e) {
        releaseList();
        showRuntimeError(e.text());
        return;
    }
    runFind();
}

void PickList::runFind()
{
    if (!list_)
        return;
    QItemSelectionModel* sel = grid_->selectionModel();
    sel->clearSelection();
    const QString text = find_->text();
    if (text.isEmpty()) {
        matchCount_ = 0;
        return;
    }
    PickListQuery::Found found;
    try {
        found = PickListQuery::find(CompanyDb::db(), *list_, config_.table, config_.filter, searchField(), text);
    } catch (const DbError& e) {
        showRuntimeError(e.text());
        return;
    }
    matchCount_ = found.matchCount;
    if (found.rows.empty())
        return;
    // The first match becomes the current row, at the top of the grid with the others below it; every
    // match stays highlighted.
    const int first = found.rows.front();
    const QRect firstRect = grid_->visualRect(model_->index(first, 0));
    const bool firstShown = firstRect.isValid() && grid_->viewport()->rect().contains(firstRect);
    list_->setAbsolutePosition(first + 1);
    if (!firstShown)
        grid_->scrollTo(model_->index(first, 0), QAbstractItemView::PositionAtTop);
    // One range a run of neighbouring matches (the list is ordered by the searched column, so a typed
    // beginning is mostly one run): a selection of one range a row costs the view and the selection
    // model a look at every range for every row, seconds a key over a long list.
    QItemSelection highlight;
    const int lastColumn = std::max(model_->columnCount() - 1, 0);
    for (size_t i = 0; i < found.rows.size();) {
        size_t end = i + 1;
        while (end < found.rows.size() && found.rows[end] == found.rows[end - 1] + 1)
            ++end;
        highlight.append(QItemSelectionRange(model_->index(found.rows[i], 0), model_->index(found.rows[end - 1], lastColumn)));
        i = end;
    }
    sel->select(highlight, QItemSelectionModel::Select);
}

QList<int> PickList::highlightedRows() const
{
    // Read from the ranges, not row by row through selectedRows(), which asks every range of every row.
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& r : grid_->selectionModel()->selection())
        if (r.isValid())
            spans.emplace_back(r.top(), r.bottom());
    std::sort(spans.begin(), spans.end());
    QList<int> rows;
    int next = 0;
    for (const auto& [top, bottom] : spans) {
        for (int row = std::max(top, next); row <= bottom; ++row)
            rows << row;
        next = std::max(next, bottom + 1);
    }
    return rows;
}

void PickList::onSelect()
{
    const QList<int> rows = highlightedRows();
    if (rows.size() >= 2) {
        Messages::show(QStringLiteral("You should select one ") + config_.thing, {}, config_.severalIcon);
        return;
    }
    // The one highlighted row is the row handed back; with none, the current row.
    handBack(rows.size() == 1 ? rows.first() : (list_ ? list_->currentRow() : -1));
}

void PickList::onEnter()
{
    // Several rows begin with what was typed: the one that is exactly it, else the first of them. A row
    // the user clicked is the only one highlighted and goes back as with Select.
    const QList<int> rows = highlightedRows();
    if (rows.size() < 2) {
        onSelect();
        return;
    }
    const QString typed = find_->text();
    const int f = list_ ? list_->fieldIndex(searchField()) : -1;
    for (int r : rows)
        if (f >= 0 && list_->valueAt(r, f).toString().trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0) {
            handBack(r);
            return;
        }
    handBack(rows.first());
}

bool PickList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex index = grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        handBack(index.isValid() ? index.row() : (list_ ? list_->currentRow() : -1));
        return true;
    }
    if ((watched == grid_ || watched == find_) && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (select_->isEnabled())
                onEnter();
            return true;
        }
        // Tab after what was typed into the find box takes the row found, as Enter does: a typist who
        // types an ID and Tab into a box that only this list fills meant to leave that box with it.
        if (watched == find_ && key == Qt::Key_Tab && keyEvent->modifiers() == Qt::NoModifier && !find_->text().isEmpty()
            && select_->isEnabled() && !highlightedRows().isEmpty()) {
            onEnter();
            return true;
        }
        // Typing in the grid is typing into the find box: one type-ahead, one rule for Enter.
        const QString typed = keyEvent->text();
        if (watched == grid_ && find_->isEnabled() && !typed.isEmpty() && typed.at(0).isPrint()
            && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            find_->setFocus(Qt::OtherFocusReason);
            find_->end(false);
            find_->insert(typed);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

PickRow PickList::rowAt(int row) const
{
    QStringList texts;
    for (int c = 0; c < model_->columnCount(); ++c)
        texts << model_->data(model_->index(row, c), Qt::DisplayRole).toString();
    QStringList names;
    QVariantList values;
    for (int f = 0; f < list_->fieldCount(); ++f) {
        names << list_->field(f).name;
        values << list_->valueAt(row, f);
    }
    return PickRow(texts, names, values);
}

void PickList::handBack(int row)
{
    if (list_ && row >= 0 && row < list_->recordCount()) {
        chosen_ = rowAt(row);
        if (sink_)
            *sink_ = chosen_;
    }
    accept();
}

void PickList::done(int result)
{
    if (result != Accepted)
        chosen_.reset();
    matchCount_ = 0;
    releaseList();
    QDialog::done(result);
}
