// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/DocumentPosting.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
class QSqlRecord;

// The rows a sales posting reads: the document, its lines, their items and the customer. Empty amounts
// read as 0 and empty texts as "" (texts trimmed of surrounding blanks, which no code or account carries).
namespace SalesPosting {

struct Document {
    int number = 0;
    QString extNumber;
    QString type;
    bool posted = false;
    QDate date;
    QString customerId;
    QString billTo;
    QVariant description; // as stored: the ledger keeps its blanks
    QString taxGroup;
    QString checkNumber;
    QString checkAccount;
    QString recurType;
    QString paymentTerms;
    bool paymentTermsNull = true;
    Money subtotal;
    Money discount;
    Money taxableSubtotal;
    Money salesTax;
    Money freight;
    Money total;
    Money amountPaid;
};

struct DocumentLine {
    qlonglong id = 0;
    QString itemId;
    QString units;
    QString rowType;
    QString postingAccount;
    double qty = 0;
    Money itemTotal;
    Money itemCost;
    // A miscellaneous line: booked on the company's miscellaneous account, its quantity taken as it is.
    bool isMisc() const { return rowType == QLatin1String("N"); }
};

struct Item {
    QString id;
    Money averageCost;
    Money standardCost;
    QString salesAccount;
    QString inventoryAccount;
    QString costOfSalesAccount;
    double onHand = 0;
    bool keepsStock = true; // false for a service: no stock moves, and none of its value
};

// The columns read of each, in the order the readers below take them.
extern const QString kDocumentColumns; // of [AR Sales]
extern const QString kLineColumns;     // of [AR Sales Detail]
extern const QString kItemColumns;     // of [INV Items]

std::optional<Document> readDocument(Database& db, int documentNumber);
// A row's values from column `at` on, in the order of the columns above.
Document documentFrom(const QSqlRecord& r, int at);
DocumentLine lineFrom(const QSqlRecord& r, int at);
Item itemFrom(const QSqlRecord& r, int at);
QList<DocumentLine> readLines(Database& db, int documentNumber);
// The items of the given IDs (compared without letter case), by the ID as given, in one read; their rows
// held until the caller's transaction ends. No value for an ID that names no item.
QHash<QString, std::optional<Item>> readItems(Database& db, const QStringList& itemIds);
// The customer's [AR CUST Sales Account] ("" when empty); no value when there is no such customer.
std::optional<QString> readCustomerSalesAccount(Database& db, const QString& customerId);

using DocumentPosting::textValue;

} // namespace SalesPosting
