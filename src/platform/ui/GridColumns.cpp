// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/GridColumns.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

// Sizes a table's columns to their contents and gives the spare width to one text column.
// fitToContents creates one Fitter per view, which then keeps the widths up to date by itself.
// Model resets, layout changes and insertions lead to a full fit, postponed to the event loop;
// edited cells only widen their columns, and a resized view only redoes the stretch. All of these
// share content_, the widths found by the last fit, and must run after it. This limit caps the
// measured widths, while the stretched column may exceed it.
constexpr int kWidestColumn = 420;

// Row 0 speaks for the whole column; without rows, the header's alignment does. An alignment given
// by the model decides alone, and the value's type counts only when there is none, so an unaligned
// Int or Bool is numeric and a string is not.
bool numeric(const QAbstractItemModel* m, int column)
{
    if (m->rowCount() == 0) {
        const QVariant a = m->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        return a.isValid() && (Qt::Alignment(a.toInt()) & Qt::AlignRight);
    }
    const QModelIndex i = m->index(0, column);
    const QVariant a = i.data(Qt::TextAlignmentRole);
    if (a.isValid())
        return bool(Qt::Alignment(a.toInt()) & Qt::AlignRight);
    switch (i.data(Qt::DisplayRole).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

class Fitter : public QObject {
public:
    explicit Fitter(QTableView* view) : QObject(view), view_(view)
    {
        setObjectName(QStringLiteral("GridColumnsFitter"));
        // The viewport's own resize: by then its new width is known.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        watchModel();
    }

    // Folds a burst of model signals into one fit: ten insertions in a row start one timer.
    void fitSoon()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the fit, so that a change signalled during it can queue another one.
            pending_ = false;
            fit();
        });
    }

    // Measures every visible column afresh, which replaces widths set by hand. A column measuring
    // 600 is cut to 420, and a hidden one keeps 0 in content_.
    void fit()
    {
        if (!view_ || !view_->model())
            return;
        watchModel();
        QHeaderView* h = view_->horizontalHeader();
        // Qt's own stretching of the last section would compete with the column chosen in
        // stretch().
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::Interactive);
        const int columns = view_->model()->columnCount();
        content_.assign(size_t(std::max(columns, 0)), 0);
        for (int c = 0; c < columns; ++c) {
            if (view_->isColumnHidden(c))
                continue;
            view_->resizeColumnToContents(c);
            const int w = std::min(h->sectionSize(c), kWidestColumn);
            content_[size_t(c)] = w;
            h->resizeSection(c, w);
        }
        stretch();
    }

    // The spare width goes to the stretching column, which never gets narrower than its content.
    void stretch()
    {
        if (!view_ || !view_->model())
            return;
        const int c = GridColumns::stretchColumn(view_);
        // Before the first fit, or when columns have been added since, there is no measured width
        // to rely on.
        if (c < 0 || size_t(c) >= content_.size())
            return;
        QHeaderView* h = view_->horizontalHeader();
        int others = 0;
        for (int i = 0; i < h->count(); ++i)
            if (i != c && !h->isSectionHidden(i))
                others += h->sectionSize(i);
        // With a viewport of 800 and 500 taken by the others, the column gets 300. With a viewport
        // of 560 only 60 is left, so a content width of 120 wins and the columns run past the
        // edge.
        const int room = view_->viewport()->width() - others;
        h->resizeSection(c, std::max(content_[size_t(c)], room));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event's type first: while the view is being destroyed its viewport's last events still come
        // here, and the view is no longer one to ask for its viewport.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && view_
            && (watched == view_ || watched == view_->viewport())) {
            // A model exchanged since the last fit is noticed here, as content_ still describes
            // the old one.
            if (view_->model() != model_)
                fitSoon();
            else
                stretch();
        }
        return false;
    }

private:
    void watchModel()
    {
        QAbstractItemModel* m = view_->model();
        if (m == model_)
            return;
        // A replaced model may live on, and its signals must no longer start fits for this view.
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = m;
        if (!m)
            return;
        connect(m, &QAbstractItemModel::modelReset, this, &Fitter::fitSoon);
        connect(m, &QAbstractItemModel::layoutChanged, this, &Fitter::fitSoon);
        connect(m, &QAbstractItemModel::rowsInserted, this, &Fitter::fitSoon);
        connect(m, &QAbstractItemModel::columnsInserted, this, &Fitter::fitSoon);
        connect(m, &QAbstractItemModel::dataChanged, this, &Fitter::grow);
    }

    // A value written into a cell (typed or picked) that is wider than its column widens the column; a
    // column never narrows while its grid is being edited.
    void grow(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
    {
        // A change of many rows at once is a reread or a column's setting, which the fit covers.
        if (!view_ || !topLeft.isValid() || (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
            || bottomRight.row() - topLeft.row() > 50)
            return;
        QHeaderView* h = view_->horizontalHeader();
        bool grew = false;
        // Columns beyond the last fit have no entry in content_ and are left to the next fit.
        for (int c = topLeft.column(); c <= bottomRight.column() && size_t(c) < content_.size(); ++c) {
            if (view_->isColumnHidden(c))
                continue;
            int w = 0;
            for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
                w = std::max(w, view_->itemDelegateForIndex(view_->model()->index(r, c))
                                    ->sizeHint(QStyleOptionViewItem(), view_->model()->index(r, c))
                                    .width());
            w = std::min(w + 2 * view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin), kWidestColumn);
            if (w > h->sectionSize(c)) {
                // Raises the floor too, otherwise stretch() could shrink the column below the new
                // value.
                content_[size_t(c)] = w;
                h->resizeSection(c, w);
                grew = true;
            }
        }
        // The widened column took room, so the stretching column gives it back as far as its own
        // content allows.
        if (grew)
            stretch();
    }

    // Turns null when the view is destroyed, which is why each use tests it first.
    QPointer<QTableView> view_;
    QPointer<QAbstractItemModel> model_;
    std::vector<int> content_;
    bool pending_ = false;
};

} // namespace

namespace GridColumns {

// Searches from the right: with Id, Name and Amount, where only Name is text, the answer is 1.
int stretchColumn(const QTableView* view)
{
    const QAbstractItemModel* m = view ? view->model() : nullptr;
    if (!m)
        return -1;
    for (int c = m->columnCount() - 1; c >= 0; --c)
        if (!view->isColumnHidden(c) && !numeric(m, c))
            return c;
    return -1;
}

void fitToContents(QTableView* view)
{
    if (!view)
        return;
    // Reusing the view's Fitter keeps its event filters and model connections from being installed
    // twice.
    auto* f = view->findChild<Fitter*>(QStringLiteral("GridColumnsFitter"), Qt::FindDirectChildrenOnly);
    if (!f)
        f = new Fitter(view);
    f->fit();
}

} // namespace GridColumns
