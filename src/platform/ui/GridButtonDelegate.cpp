// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/GridButtonDelegate.h"

#include "platform/ui/RecordsetModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

// Puts a push button over the right end of a cell whose model data asks for one through
// HasButtonRole. Painting and click handling both depend on showsButton and buttonRect, so a click
// counts exactly where the button is visible. The size hint asks the role alone, so a column keeps
// room for the button whichever row is current. A hit is passed to the RecordsetModel given here.
GridButtonDelegate::GridButtonDelegate(QTableView* view, RecordsetModel* model) : QStyledItemDelegate(view), view_(view), model_(model) {}

// QRect::right() is left + width - 1, hence the + 1: a cell at x 100, 80 wide and 24 high, gets a
// 20 wide button covering 160 to 179.
QRect GridButtonDelegate::buttonRect(const QRect& cell)
{
    const int w = std::min(cell.height(), 20);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

bool GridButtonDelegate::showsButton(const QModelIndex& index) const
{
    return index.isValid() && index.data(RecordsetModel::HasButtonRole).toBool() && view_ && view_->currentIndex().row() == index.row();
}

void GridButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class paints first, so the button lies on top of the value.
    QStyledItemDelegate::paint(painter, option, index);
    if (!showsButton(index))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QWidget* w = view_ ? view_->viewport() : nullptr;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, w);
}

QSize GridButtonDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Room for the button beside the value, so that sizing a column to its contents never hides it.
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (index.isValid() && index.data(RecordsetModel::HasButtonRole).toBool())
        s.rwidth() += buttonRect(QRect(0, 0, s.width(), std::max(s.height(), option.rect.height()))).width() + 2;
    return s;
}

bool GridButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Acts on the release; the press goes to the base class below. Returning true marks the
    // release as handled.
    if (event->type() == QEvent::MouseButtonRelease && showsButton(index)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && buttonRect(option.rect).contains(me->position().toPoint())) {
            model_->pressButton(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
