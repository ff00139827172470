// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"

class DocumentModel;
class QTableView;

// A line's key cell (keyColumn) is filled before the rest of the line: the grid's cursor that moves into
// another cell of a line without its key, or (keyFirstWhenLeft) leaves such a line for another line, is
// sent back to the key cell, with keyFirstMessage.
class LineKeyFirst {
public:
    explicit LineKeyFirst(const DocumentConfig& config) : config_(config) {}

    // The documents whose lines the grid shows, once the window opened them, and the grid.
    void attach(DocumentModel* doc, QTableView* grid)
    {
        doc_ = doc;
        grdDataGrid = grid;
    }
    // While the grid is sent back to a line's key cell: that move leaves a line too, and is not judged.
    bool sendingBack() const { return sendingBack_; }
    // The grid's current cell moved to (row, column) from a cell of previousRow: sends it back to a line's
    // key cell, and says so, when the key comes first; answers whether it did.
    bool sentBack(int row, int column, int previousRow);

private:
    const DocumentConfig& config_;
    DocumentModel* doc_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    bool sendingBack_ = false;
};
