#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;
class Recordset;

// The figures of a purchase document that its posting takes: what a window shows of it and what is
// stored, in one form, so that a window can tell whether another workstation changed the document
// since it read it. Lines compare in no particular order (a new line has no key yet).
namespace PurchaseFigures {

struct Line {
    QString itemId;
    QString units;
    QString account;
    double qty = 0;
    double received = 0;
    Money unitCost;
    Money itemTotal;
    bool operator==(const Line&) const = default;
};

struct Figures {
    QDate date;
    QString vendorId;
    QString vendorInvoiceNo;
    QString paymentMethod;
    QString checkNumber;
    QString checkAccount;
    Money subtotal;
    Money discount;
    Money misc;
    Money shipping;
    Money total;
    Money paid;
    QList<Line> lines; // in a fixed order of their figures
    bool operator==(const Figures&) const = default;
};

// The current header row and every line of the two recordsets (a window's, or those read by stored()).
Figures of(const Recordset& header, const Recordset& lines);
// The document as stored now; no lines and an invalid date when there is no such document.
Figures stored(Database& db, int documentNo);

// Said when a posting finds the document changed since the window read it.
inline const QString kChangedSinceShown = QStringLiteral(
    "Another workstation changed this document after this window read it, so it was not posted. "
    "The window now shows the document as it is stored.");

} // namespace PurchaseFigures
