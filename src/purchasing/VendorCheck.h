#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// Printing a vendor check: its stub lines in [Print Check Work] (this workstation's rows only), the check
// report table rptReceivingEntryCheck made from them with the vendor's row and the amount in words, and
// the bank's check numbers. The receiving's check writes one stub line; a payment's check writes one per
// document it pays.
namespace VendorCheck {

inline const QString kReportTable = QStringLiteral("rptReceivingEntryCheck");
inline const QString kReport = QStringLiteral("receiving_entry.htm");

struct StubLine {
    QString vendorId;
    QString checkNumber;
    Money totalAmount;     // the check's amount
    QDate transactionDate;
    int order = 1;
    bool visible = true;
    QString reference;     // the document's own number
    Money invoiceAmount;
    QString invoiceNumber; // the vendor's invoice number
    QDate invoiceDate;
    Money amountPaid;
    Money discount;
    Money netAmount;
};

// The name this workstation's stub lines are kept under.
QString workstation();

// Replaces this workstation's stub lines by these.
void FillCheckWork(Database& db, const QList<StubLine>& lines);
// (Re)makes the report table, private to this connection: every stub line of this workstation with its
// vendor's [AP Vendor] columns and TextPrice, the first line's Amount Paid in words.
void BuildCheckReport(Database& db);

// Whether a vendor payment already carries this check number.
bool CheckNumberUsed(Database& db, const QString& checkNumber);
// The bank's next check number becomes the printed one plus one, never less than it was (a check number
// that is no number changes nothing). Holds the bank's row; call inside the posting's transaction.
void TakeCheckNumber(Database& db, const QString& bankAccount, const QString& checkNumber);

// The record of a spoiled check: a void, posted payment with its number and amount, nothing unapplied.
struct Spoiled {
    QString paymentMethod; // "Cash" and "Company Check" make a "Payment", anything else a "Charge"
    QString checkNumber;
    QString vendorId;
    QDate date;
    Money amount;
    QString bankAccount;
};
int AddSpoiledCheck(Database& db, const Spoiled& check);

} // namespace VendorCheck
