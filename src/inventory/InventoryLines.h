// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"
#include "lookups/ProductColumnMap.h"

#include <functional>

class DocumentForm;

// Helpers of the inventory windows' line grids.
namespace InventoryLines {

// A grid column of a line field.
DocumentConfig::LineColumn column(const QString& caption, const QString& field, const DisplayFormat& format = {},
                                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Runs a pick list that writes into the grid's current line with that line made current first; the
// cells it writes are stored once, after it closes.
void pickInto(DocumentForm& form, int row, const std::function<void()>& pick);

// What an item picked from the product list writes into a line of each window, after the item, its
// description and a zero quantity in columns 0 to 2.
QList<ProductCell> adjustmentItemCells();
QList<ProductCell> productionItemCells();

} // namespace InventoryLines
