// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/ProductColumnMap.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/RecordsetModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>

namespace {

using S = ProductCell::Source;

// A missing field and a null one both come back as an empty string, so callers cannot tell them
// apart.
QString text(const PickRow& row, const char* field)
{
    const QVariant v = row.value(QLatin1String(field));
    return v.isNull() ? QString() : v.toString();
}

Money money(const PickRow& row, const char* field)
{
    return Money::fromStored(row.value(QLatin1String(field)));
}

double quantity(const PickRow& row, const char* field)
{
    return row.value(QLatin1String(field)).toDouble();
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3", and 12.0 reads
// "12".
QString quantityText(double v)
{
    return QString::number(v, 'g', 15);
}

// The kind of the field under a grid column; Text when the grid is no recordset grid.
ColumnInfo::Kind kindOfColumn(const QAbstractItemModel* model, int column)
{
    const auto* rm = qobject_cast<const RecordsetModel*>(model);
    if (!rm || !rm->recordset() || column < 0 || column >= rm->columns().size())
        return ColumnInfo::Kind::Text;
    // Goes by field name because a grid column's position need not be its field's position in the
    // recordset.
    const int f = rm->recordset()->fieldIndex(rm->columns()[column].field);
    return f < 0 ? ColumnInfo::Kind::Text : rm->recordset()->field(f).kind;
}

} // namespace

// Reads from the row's fields, not its displayed texts, so a column the list does not show can
// still be used.
ProductChoice ProductChoice::fromRow(const PickRow& row)
{
    ProductChoice c;
    c.itemId = text(row, "INV ITEM Id");
    c.description = text(row, "INV ITEM Description");
    c.unit = text(row, "INV ITEM Unit");
    c.salesAccount = text(row, "INV ITEM Sales Account");
    c.inventoryAccount = text(row, "INV ITEM Inventory Account");
    c.standardCost = money(row, "INV ITEM Standard Cost");
    c.price = money(row, "INV ITEM Price");
    c.newPrice = money(row, "INV ITEM New Price");
    c.lastCost = money(row, "INV ITEM Last Cost");
    c.averageCost = money(row, "INV ITEM Average Cost");
    c.qtyOnHand = quantity(row, "INV ITEM Qty On Hand");
    c.qtyOnOrder = quantity(row, "INV ITEM Qty On Order");
    // Stays unset when the field is null or absent, which valueOf() and forColumn() carry through
    // as "unknown" rather than "No". Any nonzero number, -1 as well as 1, counts as taxable.
    const QVariant taxable = row.value(QStringLiteral("INV ITEM Taxable YN"));
    if (!taxable.isNull() && taxable.isValid())
        c.taxable = taxable.toInt() != 0;
    return c;
}

QList<ProductCell> ProductColumnMap::lineStart()
{
    return {{0, S::ItemId, {}}, {1, S::Description, {}}, {2, S::Zero, {}}};
}

// Returns the map itself so that calls can be chained. Cells are written in the order added, so of
// two for one column the later is written last.
ProductColumnMap& ProductColumnMap::add(int column, ProductCell::Source source, const QString& text)
{
    cells_.append({column, source, text});
    return *this;
}

QVariant ProductColumnMap::valueOf(const ProductCell& cell, const ProductChoice& choice, const QWidget* caller)
{
    const auto m = [](Money v) { return QVariant::fromValue(v); };
    switch (cell.source) {
    case S::ItemId: return choice.itemId;
    case S::Description: return choice.description;
    case S::Zero: return 0.0;
    case S::Unit: return choice.unit;
    case S::StandardCost: return m(choice.standardCost);
    case S::Price: return m(choice.price);
    case S::NewPrice: return m(choice.newPrice);
    case S::SalesAccount: return choice.salesAccount;
    case S::InventoryAccount: return choice.inventoryAccount;
    case S::QtyOnHand: return choice.qtyOnHand;
    // The unknown case is a null that still has type bool; an untyped QVariant would miss the bool
    // branch of forColumn() and be treated as text.
    case S::Taxable: return choice.taxable ? QVariant(*choice.taxable) : QVariant(QMetaType::fromType<bool>());
    case S::LastCost: return m(choice.lastCost);
    case S::CostByDirection: {
        // The word must match exactly: any other text, the same word in other letters too, is a decrease.
        const auto* direction = caller ? caller->findChild<const QComboBox*>(QStringLiteral("cbfields(6)")) : nullptr;
        // With no caller or no such combo box, the average cost is used, as for a decrease.
        return m(direction && direction->currentText() == QLatin1String("Increase") ? choice.lastCost : choice.averageCost);
    }
    case S::Today: return Clock::today();
    case S::Text: return cell.text;
    }
    return {};
}

// Branches on the value's type first and the column's kind second; what matches no typed branch
// falls through to the text parsing at the end.
QVariant ProductColumnMap::forColumn(const QVariant& value, int columnKind)
{
    using K = ColumnInfo::Kind;
    const auto kind = K(columnKind);
    const int type = value.metaType().id();
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money v = value.value<Money>();
        switch (kind) {
        case K::Text: return v.toCurrencyString();
        case K::Real: return v.toDouble();
        // A flag column records only whether there is an amount: 0.00 gives 0, anything else 1.
        case K::Flag: return v.isZero() ? 0 : 1;
        default: return value;
        }
    }
    if (type == QMetaType::Bool) {
        // Null has to be tested before toBool(), which returns false for a null and would show
        // "No" instead of "N/A".
        if (kind == K::Text)
            return value.isNull() ? QStringLiteral("N/A") : value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        if (value.isNull())
            return QVariant(QMetaType::fromType<int>());
        return value.toBool() ? 1 : 0;
    }
    if (type == QMetaType::Double) {
        const double v = value.toDouble();
        switch (kind) {
        case K::Text: return quantityText(v);
        case K::Money: return QVariant::fromValue(Money::fromDouble(v));
        // Rounds to the nearest whole number where a cast would cut off: 2.6 becomes 3, not 2.
        case K::Integer: return qlonglong(qRound64(v));
        case K::Flag: return v != 0 ? 1 : 0;
        default: return v;
        }
    }
    if (type == QMetaType::QDate) {
        if (kind == K::Text)
            return DisplayText::formatDate(value.toDate());
        return value;
    }
    // Text: read as the column's kind, as the column would read it typed.
    const QString s = value.toString();
    switch (kind) {
    case K::Money:
        if (const auto v = DisplayText::parseAmount(s))
            return QVariant::fromValue(*v);
        // Text that cannot be read as an amount gives a typed null, not a zero that would look
        // like a real price.
        return QVariant(QMetaType::fromType<Money>());
    case K::Real:
    case K::Integer:
        if (const auto v = DisplayText::parseNumber(s))
            return kind == K::Real ? QVariant(*v) : QVariant(qlonglong(qRound64(*v)));
        return QVariant(QMetaType::fromType<double>());
    case K::Date: return DisplayText::parseDate(s);
    default: return s;
    }
}

// Writes the choice into the current row of the caller's grid and returns whether at least one
// cell accepted its value. It needs a grid named grdDataGrid with a model and a current cell, and
// a choice with an item ID; otherwise it changes nothing and returns false.
bool ProductColumnMap::apply(const ProductChoice& choice, QWidget* caller) const
{
    auto* grid = caller ? caller->findChild<QAbstractItemView*>(QStringLiteral("grdDataGrid")) : nullptr;
    if (!grid || !grid->model() || choice.itemId.isEmpty())
        return false;
    QAbstractItemModel* model = grid->model();
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return false;
    // The row number is taken once, so every cell goes to the same row even if a write moves the
    // current cell.
    const int row = current.row();
    bool wrote = false;
    for (const ProductCell& cell : cells_) {
        // Cells beyond the grid's columns are skipped, so one map can serve grids of different
        // widths.
        if (cell.column < 0 || cell.column >= model->columnCount())
            continue;
        const QVariant v = forColumn(valueOf(cell, choice, caller), int(kindOfColumn(model, cell.column)));
        // setData() stands left of the || on purpose: with wrote first, the first success would
        // short-circuit the rest and leave the later cells unwritten.
        wrote = model->setData(model->index(row, cell.column), v, Qt::EditRole) || wrote;
    }
    return wrote;
}
