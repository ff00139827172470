// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Database;

// Printing vendor checks: their stub lines in [Print Check Work] (this workstation's rows only), the check
// report table rptReceivingEntryCheck made from them with the payee's row and the amount in words, and
// the record of a spoiled check; the bank's check numbers are posting/CheckNumbers. A receiving's check
// has one stub line; a payment's check one per document it pays (the 11 newest shown, older ones summed
// into a "Balance Forward" line). A check run collects all its checks before the report table is made.
namespace VendorCheck {

inline const QString kReportTable = QStringLiteral("rptReceivingEntryCheck");
inline const QString kReport = QStringLiteral("receiving_entry.htm");

struct StubLine {
    QString vendorId;
    QString checkNumber;
    Money totalAmount; // the check's amount
    QDate transactionDate;
    int order = 1;
    bool visible = true;
    QString reference; // the document's own number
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
void ClearCheckWork(Database& db);
void AppendCheckWork(Database& db, const QList<StubLine>& lines);

// The stub of one recorded payment, found by vendor, check number and bank (a single match only), dated
// `checkDate`: a line per document it pays, newest first, the 11 newest shown with [Order] 11 down to 1
// and the rest hidden (-1) and summed into a "Balance Forward" line (order 0) when 11 or more are paid;
// a payment with nothing applied gets one hidden line. The Cash Payments window prints one check at a
// time (`emptyFirst`); a check run empties the stub lines once and appends each check. False when no
// single payment matches (nothing is appended then).
inline const QString kBalanceForward = QStringLiteral("Balance Forward");
constexpr int kShownLines = 11;
QList<StubLine> StubLines(Database& db, const QString& vendorId, const QString& checkNumber, const QString& bankAccount,
                          const QDate& checkDate, bool* found = nullptr);
bool PrintCheck(Database& db, const QString& vendorId, const QString& checkNumber, const QString& bankAccount, const QDate& checkDate,
                bool emptyFirst);

// (Re)makes the report table, private to this connection: every stub line of this workstation whose
// payee is in [AP Vendor], with the payee's columns, TextPrice, the line's check amount in words, and
// [Check Group], the check's number (a number when every check number of the run is plain digits), by
// which the report makes a page a check and the viewer lists them.
void BuildCheckReport(Database& db);
inline void BuildCheckReportTable(Database& db)
{
    BuildCheckReport(db);
}

// The one rule of a printed check, for every window that prints one after its posting has committed:
// `fill` makes this workstation's stub lines, the report table is made from them, the check is shown
// and the user asked whether it printed correctly. A check that could not be made or shown has not
// printed: the failure is logged (`label`, `procName`) and its text added to `notices`. False means
// the check is spoiled and its posting must be taken back or its payment voided.
bool PrintedCorrectly(Database& db, const std::function<void()>& fill, const std::function<void()>& showCheck,
                      const std::function<bool()>& printedCorrectly, const QString& label, const QString& procName, Notices& notices);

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
