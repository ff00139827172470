// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/CompanySettings.h"
#include "platform/db/Money.h"
#include "posting/DocumentPosting.h"
#include "posting/GLPosting.h"
#include "purchasing/engine/PurchaseKinds.h"
#include "vendors/engine/VendorStatistics.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <variant>

class Database;

// Working out and writing one purchase posting. The routines of Purchasing_Module read the rows
// (holding each row they will write from), build a plan from them, check it and write it, all in one
// transaction. Building the plan reads nothing, so every rule of it can be tried on given rows.
namespace PurchasePosting {

using Kind = Purchasing_Module::Kind;
using DocumentPosting::StagedLine;

// The document as stored; empty amounts read as 0 and empty texts as "" (trimmed).
struct Document {
    int number = 0;
    QString extNumber;
    QString type;
    bool posted = false;
    QDate date;
    QString vendorId;
    QString vendorName; // as stored: the ledger's reference
    QString vendorInvoiceNo;
    QVariant description; // as stored: the ledger keeps its blanks
    QString paymentMethod;
    QString checkNumber;
    QString checkAccount;
    Money subtotal;
    Money discount;
    Money misc;
    Money shipping;
    Money total;
    Money paid; // the amount paid at entry; an RMA's refund
};

struct Line {
    qlonglong id = 0;
    QString itemId;
    QString units;
    QString postingAccount;
    double qty = 0;      // ordered
    double received = 0; // received, or returned (RMA)
    QString fromOrder;   // a receiving's line made from an order: that order's document number
    Money unitCost;
    Money itemTotal;
};

struct Item {
    QString id;
    QString inventoryAccount;
    double onHand = 0;
    double onOrder = 0;
    Money lastCost{};
    Money averageCost{};
    bool keepsStock = true; // false for a service: its quantity on hand never moves
    QString costOfSalesAccount{};
};

struct Vendor {
    QString id;
    QString defaultGL;
};

// What an order still awaits of one item, in stock units, before the receiving posts; an order that is
// gone (deleted after its conversion) awaits nothing once one of its receivings has posted.
struct Awaited {
    double qty = 0;
    bool orderKept = true;
};
// The key of an order's item among Inputs::awaited.
QString awaitedKey(const QString& order, const QString& itemId);
// What a stored order still awaits: per item in small letters, what it ordered less what its posted
// receivings took in, in stock units and never below zero.
QHash<QString, double> stillAwaited(Database& db, int order);
// What the posted receivings of a stored order took in: per item in small letters, in stock units.
QHash<QString, double> receivedOnOrder(Database& db, int order);
// What the receivings of a stored order still to post (other than `leavingOut`) are to take in, per item
// in small letters, in stock units; and their numbers, in the order of their lines.
struct Waiting {
    QHash<QString, double> qty;
    QStringList numbers;
};
Waiting waitingOnOrder(Database& db, int order, int leavingOut = 0);

struct Inputs {
    Kind kind = Kind::Receiving;
    Document doc;
    CompanySettings company;
    QDate postingDate;
    QList<Line> lines;
    QList<double> breakQty;                    // per line: stock units in one unit of the line
    QHash<QString, std::optional<Item>> items; // by the lines' item ids in small letters (receiving, RMA)
    std::optional<Vendor> vendor;              // no value: not in [AP Vendor]
    QHash<QString, Awaited> awaited;           // a receiving's orders, by awaitedKey

    const Item* item(const Line& line) const;
};

// A payment, refund or credit record of [AP Payment Header], with its application to the document
// when it has one.
struct PaymentRecord {
    QString type;
    QString checkNo;
    QDate date;
    Money amount;
    Money unapplied;
    QString bankAccount;
    bool credit = false;          // [AP PAY Credit YN]: an open credit of the vendor
    std::optional<int> payClass;  // [AP PAY Class]
    std::optional<Money> applied; // a cross reference to the document with this amount
    bool crossCleared = false;
};

// An item's figures after the document, written as they stand.
struct ItemChange {
    QString itemId;
    double onHand = 0;
    double onOrder = 0;
    Money lastCost;
    Money averageCost;
    bool keepsStock = true; // false for a service: no stock value moves
    bool operator==(const ItemChange&) const = default;
};

// Where a plan booked an item's stock value, and where a cost difference of it goes.
struct ItemAccounts {
    QString stock, stockField;
    QString cost, costField;
};

struct Plan {
    Kind kind = Kind::Receiving;
    int documentNumber = 0;
    QString vendorId;
    QDate documentDate;
    QDate postingDate;
    GLPosting::Header header;
    QList<StagedLine> lines;
    VendorStatistics::Change vendorChange;
    QList<PaymentRecord> records;
    QList<ItemChange> items;
    QList<ItemChange> itemsBefore;    // the same items' figures as the plan found them, in the same order
    QList<ItemAccounts> itemAccounts; // the same items' accounts, in the same order
};

// The document, its row held for the caller's transaction; no value when there is none.
std::optional<Document> readDocument(Database& db, int documentNumber);
// The vendor, its row held; no value when there is none.
std::optional<Vendor> readVendor(Database& db, const QString& vendorId);
// The lines, their items (rows held) and unit sizes, and the vendor into the inputs.
Inputs readInputs(Database& db, Kind kind, const Document& doc, const CompanySettings& company, const QDate& postingDate,
                  std::optional<Vendor> vendor);

// The plan, or why the document cannot be posted (a number among them that its column cannot hold).
std::variant<Plan, QString> buildPlan(const Inputs& in);

// What takes a posted plan back from `now`, the figures its items stand at now (found by ID without
// letter case; an item of the plan not among them is left alone). Items: on hand and on order less what
// the plan moved them by, so that what other postings moved since stays; the last cost as the plan found
// it unless something has bought the item since; the average at which the stock left holds its value
// less what the plan brought in (StockCosting::takeBack), the plan's own average back when nothing else
// moved the item. The ledger lines: what the stock's value changes by beyond what the plan's entry,
// taken back, gives back (stock below zero, a value that no longer holds what the plan brought), a cost
// difference between the item's stock account and its cost of sales, as the plan's own are. Throws
// std::overflow_error when an amount would leave the range of an amount.
struct TakingBack {
    QList<ItemChange> items;
    QList<StagedLine> costDifferences;
};
TakingBack takingBack(const Plan& plan, const QList<ItemChange>& now);
inline QList<ItemChange> itemsTakenBack(const Plan& plan, const QList<ItemChange>& now)
{
    return takingBack(plan, now).items;
}

// The account of a document line by its kind's chain, with the field it came from.
std::pair<QString, QString> lineAccount(const Inputs& in, const Line& line, qsizetype index);

// The date a document posts on: today when the company posts by date, else the document's own date.
QDate postingDateOf(const CompanySettings& company, const Document& doc);

struct WriteResult : DocumentPosting::WriteResult {
    std::optional<int> paymentId;
    std::optional<int> creditId;
};

// Writes the plan inside the caller's transaction, which commits it only on ok: the vendor's figures,
// the records, the items, the ledger entry and last the document's posted flag. Database failures
// throw DbError.
WriteResult writePlan(Database& db, const Plan& plan);

// Takes back, inside the caller's transaction, what writePlan wrote of a plan to the vendor's figures and
// the items, through the same writers: the vendor's change with its signs reversed, on the same date, and
// the items by takingBack from their rows as they stand now (held), with an entry of its own for the
// cost differences takingBack finds. The ledger entry, the records and the posted flag are the caller's. Throws DbError, also when an
// amount would leave the range of an amount (LedgerMessages::kAmountOutOfRange); nothing is then written that the caller keeps.
void takeBack(Database& db, const Plan& plan);

// The fault point of writePlan, reached before each write with its number (the vendor's figures and
// the ledger entry count as one write each, the posted flag is the last).
inline const QString kFaultPoint = QStringLiteral("purchase posting");
// The fault point of takeBack, reached before each write (the vendor's figures, the items, the entry of
// cost differences).
inline const QString kTakeBackFaultPoint = QStringLiteral("purchase take-back");

} // namespace PurchasePosting
