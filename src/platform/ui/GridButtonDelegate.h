// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStyledItemDelegate>

class QTableView;
class RecordsetModel;

// Draws the cell button of a grid column that has one ("..." at the right of the current row's cell)
// and turns a click on it into RecordsetModel::pressButton.
class GridButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridButtonDelegate(QTableView* view, RecordsetModel* model);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // Where the button of a cell is drawn.
    static QRect buttonRect(const QRect& cell);

private:
    bool showsButton(const QModelIndex& index) const;

    QTableView* view_;
    RecordsetModel* model_;
};
