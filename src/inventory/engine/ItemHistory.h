// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The posted movements of items: sales and purchase lines, inventory adjustments, production output and
// the movement rows that posting records ([INV History]). One query over the documents themselves, run
// for one item with bound values, so nothing is stored and two windows never share rows.
//
// Signs follow the direction of stock: invoice lines and returns to vendor (quantity and cost) go out,
// consumed components are negative as recorded, everything else keeps its stored sign. Every document
// line is a row of its own, two equal lines of one document included. Each row says which side it comes
// from, so a customer's credit memo shows under Sales and a vendor's under Purchases.
namespace ItemHistory {

enum class Source { Sales, Purchases, Inventory };

// The document types each side's filter shows.
QStringList typesOf(Source source);
QString sourceName(Source source); // "Sales", "Purchases", "Inventory": the [Source] column's value

struct Filter {
    bool sales = true;
    bool purchases = true;
    bool inventory = true;
    bool none() const { return !sales && !purchases && !inventory; }
};

struct Row {
    QDate date;
    QString type;
    double qty = 0;
    Money cost;
    QString docNumber;
    QString memo;
    QString itemId;
    QString source;
};

// The SELECT of the movements with the columns [Date], [Type], [Qty], [Cost], [Doc #], [Memo], [ID] and
// [Source]: sales, purchases, adjustments, production, recorded movements, each by date and document.
// Sources whose tables the company does not have are left out. With an item, only that item's rows (its
// ID compared without letter case); with a filter, only the types it shows. The item goes into `params`
// once per source.
QString selectSql(Database& db, const QString* itemId, const Filter* filter, QVariantList* params);

// The rows of one item that the filter shows, in the order of selectSql.
QList<Row> rowsOf(Database& db, const QString& itemId, const Filter& filter);

} // namespace ItemHistory
