// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTableView;

// Grid columns that show what they hold: each column is as wide as its caption and its content (up to a
// limit), and the last text column takes the room that is left, so names neither wrap nor get cut when
// the window grows. The sizes follow the model (reset, rows added) and the view's width; a column the user
// widened by hand keeps its width until the model is read again.
namespace GridColumns {

void fitToContents(QTableView* view);

// The column that takes the spare width: the last visible one whose cells are not right-aligned
// numbers; -1 when there is none.
int stretchColumn(const QTableView* view);

} // namespace GridColumns
