// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickRow.h"
#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

// The item a product pick list hands back, each value in its own type.
struct ProductChoice {
    QString itemId;
    QString description;
    QString unit;
    QString salesAccount;
    QString inventoryAccount;
    Money standardCost;
    Money price;
    Money newPrice;
    Money lastCost;
    Money averageCost;
    double qtyOnHand = 0;
    double qtyOnOrder = 0;
    std::optional<bool> taxable; // none when the item's flag is empty

    // Reads a row of [INV Items] as the pick list hands it back.
    static ProductChoice fromRow(const PickRow& row);
};

// One column of a caller's line that a chosen item fills, and from what.
struct ProductCell {
    enum class Source {
        ItemId,
        Description,
        Zero, // a quantity or discount that starts at nothing
        Unit,
        StandardCost,
        Price,
        NewPrice,
        SalesAccount,
        InventoryAccount,
        QtyOnHand,
        Taxable,
        LastCost,
        CostByDirection, // the last cost for an increase ("Increase" in the caller's cbfields(6)), else the average
        Today,
        Text, // the cell's own text
    };
    int column = 0;
    Source source = Source::Zero;
    QString text;

    bool operator==(const ProductCell&) const = default;
};

// Which columns of a caller's line grid receive what from the chosen item: each window passes its own
// map when it opens the pick list.
class ProductColumnMap {
public:
    ProductColumnMap() = default;
    explicit ProductColumnMap(QList<ProductCell> cells) : cells_(std::move(cells)) {}

    // Item ID, description and a zero quantity into columns 0 to 2: what every line starts with.
    static QList<ProductCell> lineStart();

    const QList<ProductCell>& cells() const { return cells_; }
    ProductColumnMap& add(int column, ProductCell::Source source, const QString& text = {});

    // The value a cell receives, in the type of its source (text, Money, a quantity, a flag or a date).
    static QVariant valueOf(const ProductCell& cell, const ProductChoice& choice, const QWidget* caller);
    // The value converted to what a column of the given kind stores (a money column keeps Money, a text
    // column the shown text, a yes/no column 1, 0 or null).
    static QVariant forColumn(const QVariant& value, int columnKind);

    // Writes the choice into the current row of the caller's line grid (objectName grdDataGrid). False when
    // the caller has no such grid or current row, or the grid refused every cell.
    bool apply(const ProductChoice& choice, QWidget* caller) const;

private:
    QList<ProductCell> cells_;
};
