// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>

class QTableView;

// Columns as wide as their caption and their widest cell over every row, found in one pass over the
// model's texts. A table view measures each cell it sizes a column by through its delegate, every row
// while it is not yet shown: tens of thousands of text layouts for a long list. Here each text is only
// summed from the widths of its characters, and the few widest are measured as the view measures them.
namespace ColumnWidths {

// The width `column` needs: what QTableView::resizeColumnToContents would give it had it measured every row.
int contentWidth(const QTableView* view, int column);

// Sets each of `columns` to the width it needs.
void fit(QTableView* view, const QList<int>& columns);

} // namespace ColumnWidths
