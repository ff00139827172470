// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/frm_INV_Production.h"

#include "inventory/InventoryLines.h"
#include "inventory/engine/Inventory_Module.h"
#include "lookups/frm_LookupProject.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"

#include <stdexcept>

namespace {

// The column whose pick list is the production's own.
constexpr int kProductionProjectColumn = 5;

// Describes the production document to the base window. Its quantity is the one typed column; the
// two cost columns are filled by CalcLineTotal.
InventoryDocumentForm::Kind productionKind()
{
    using InventoryLines::column;
    InventoryDocumentForm::Kind k;
    k.formName = QStringLiteral("frm_INV_Production");
    k.caption = QStringLiteral("Inventory Production");
    k.emptyName = QStringLiteral("Inventory Production");
    k.tables = &InventoryDocuments::Production();
    k.numbering = QStringLiteral("projInvProdNumber");
    k.prefix = QStringLiteral("INV PRO ");
    k.typeLabel = QStringLiteral("Production Type:");
    k.types = {QStringLiteral("Assembly"), QStringLiteral("System")};
    k.defaultType = QStringLiteral("System");
    k.memoLabel = QStringLiteral("Description:");
    k.memoColumn = QStringLiteral("Memo");
    k.memoName = QStringLiteral("Description");
    k.memoBlankMessage = QStringLiteral("Please enter the Notes for the Production");
    k.calendarCode = 1302;
    k.finderTip = QStringLiteral("Open inventory production  lookup form");
    k.quantityRequired = true;

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto qty = column(QStringLiteral("Prod Qty."), QStringLiteral("INV PROD Quantity"), {}, right);
    qty.typed = qty.numericGuard = qty.quantity = true;
    // Positions are relied on elsewhere in the file: CalcLineTotal reads the item at 0 and the
    // quantity at 2 and writes the costs at 3 and 4, and lineButton expects the project at 5. Move
    // a column and those numbers must move too.
    k.lineColumns = {InventoryDocumentForm::itemColumn(QStringLiteral("INV PROD Item ID")),
                     column(QStringLiteral("Description"), QStringLiteral("INV PROD Description")),
                     qty,
                     column(QStringLiteral("Prod. Cost"), QStringLiteral("INV PROD Cost"), DisplayFormat::currency(), right),
                     column(QStringLiteral("Ext. Cost"), QStringLiteral("INV PROD Ext Cost"), DisplayFormat::currency(), right),
                     InventoryDocumentForm::projectColumn(QStringLiteral("INV PROD Project"))};
    k.itemCells = InventoryLines::productionItemCells();
    k.poster = [](Database& db, int documentNo) { return Inventory_Module::PostProduction2(db, documentNo); };
    return k;
}

// The amount into the line's cell, unless the cell holds it already.
void putProductionCost(DocumentLinesModel& lines, const QModelIndex& cell, Money value)
{
    // The cell is compared first so that recalculating an unchanged line writes nothing to the
    // model. A null cell counts as different even from zero, so an amount of 0.00 is still written
    // into an empty cell.
    const QVariant now = cell.data(RecordsetModel::ValueRole);
    if (now.isNull() || Money::fromVariant(now) != value)
        lines.setData(cell, value.toVariant(), Qt::EditRole);
}

} // namespace

frm_INV_Production::frm_INV_Production(QWidget* parent) : InventoryDocumentForm(productionKind(), parent)
{
    // The stored flattening serves readers of [INV Kit Items 2]; posting flattens afresh, so a failure
    // here is reported and the window opens all the same.
    try {
        // Runs before the documents are loaded, and only a database error is caught, so
        // loadDocuments below is reached whether or not the flattening succeeded.
        Inventory_Module::FlattenAssemblies(CompanyDb::db());
    } catch (const DbError& e) {
        Messages::show(e.text(), QString(), Messages::Icon::None, Messages::Buttons::Ok);
    }
    loadDocuments();
}

void frm_INV_Production::lineButton(int row, int column)
{
    // The project is the only pick list handled here; the item button is left to the base window.
    if (column == kProductionProjectColumn)
        LookupProject(row);
    else
        InventoryDocumentForm::lineButton(row, column);
}

void frm_INV_Production::LookupProject(int row)
{
    InventoryLines::pickInto(*this, row, [this] { frm_LookupProject::lookup(this); });
}

// Asks Inventory_Module for the build cost first. If there is one, it fills both cost cells; if
// not, the unit cost already in the line is multiplied by the quantity. With no build cost, a
// quantity of 4 at 2.50 gives an extended cost of 10.00.
void frm_INV_Production::CalcLineTotal(int row)
{
    DocumentLinesModel& lines = document()->linesModel();
    // A row outside the model or the grid's blank new row is left alone, so calculating puts no
    // amounts into a line that does not exist yet.
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    // An empty or unreadable quantity becomes 0 here, which makes the extended cost of a line
    // without a build cost zero.
    const double qty = lines.index(row, 2).data(RecordsetModel::ValueRole).toDouble();
    // An assembly with a bill of materials is posted at what its components go out at: shown so before.
    std::optional<Inventory_Module::BuildCost> built;
    // When either exception is caught, built stays empty, so the line falls back to its own unit
    // cost times the quantity.
    try {
        built = Inventory_Module::BuildCostOf(database(), lines.index(row, 0).data(RecordsetModel::ValueRole).toString(), qty);
    } catch (const DbError& e) {
        Messages::show(e.text());
    } catch (const std::overflow_error&) {
        // Too large to show; the posting refuses it with its own message.
    }
    // Only a build cost replaces the unit cost; otherwise the line's own figure stands.
    if (built)
        putProductionCost(lines, lines.index(row, 3), built->unit);
    // The extended amount is taken as returned and not worked out again from the unit cost just
    // written, so it does not depend on how that unit cost was rounded.
    const Money total = built ? built->extended : Money::fromVariant(lines.index(row, 3).data(RecordsetModel::ValueRole)).times(qty);
    // A total outside the range of Money is not written, and the cell keeps what it had.
    if (total.inRange())
        putProductionCost(lines, lines.index(row, 4), total);
}
