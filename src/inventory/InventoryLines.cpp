// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/InventoryLines.h"

#include "common/DocumentForm.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"

#include <QTableView>

namespace InventoryLines {

DocumentConfig::LineColumn column(const QString& caption, const QString& field, const DisplayFormat& format, Qt::Alignment align)
{
    DocumentConfig::LineColumn l;
    l.column.caption = caption;
    l.column.field = field;
    l.column.format = format;
    l.column.alignment = align;
    return l;
}

void pickInto(DocumentForm& form, int row, const std::function<void()>& pick)
{
    DocumentLinesModel& lines = form.document()->linesModel();
    if (row < 0 || row >= lines.rowCount())
        return;
    form.grid()->setCurrentIndex(lines.index(row, 0));
    const bool was = form.bindingFlag();
    form.setBindingFlag(true);
    pick();
    form.setBindingFlag(was);
}

QList<ProductCell> adjustmentItemCells()
{
    using S = ProductCell::Source;
    // An adjustment's line account is the side of the stock itself (the other is the cost of sales):
    // the item's inventory account, so that the stock and its account move together.
    return {{2, S::InventoryAccount, {}}, {3, S::QtyOnHand, {}}, {4, S::Zero, {}}, {5, S::CostByDirection, {}}};
}

QList<ProductCell> productionItemCells()
{
    using S = ProductCell::Source;
    return {{2, S::Zero, {}}, {3, S::LastCost, {}}, {4, S::Text, QStringLiteral("$0.00")}};
}

} // namespace InventoryLines
