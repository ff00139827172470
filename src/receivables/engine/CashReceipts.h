// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/PaymentWorkTable.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// A customer's payment record of [AR Payment Header] as the cash receipts window shows it.
struct Receipt {
    int id = 0; // 0 until saved
    QString type = QStringLiteral("Payment");
    QString checkNo;
    QString customerId;
    QDate date;
    Money amount;
    Money unapplied;
    QString bankAccount;
    QString status;
    QString notes;
    bool posted = false;
    bool nsf = false;
    bool cleared = false;
    bool reconciled = false;
    bool deposited = false;
};

// One listed document of the receipt on screen: a row of the work table [Cash Receipts Work].
using ReceiptWorkRow = PaymentWorkRow;

// The receipts of the cash receipts window and their list of documents. The list lives in
// [Cash Receipts Work], a table private to the connection, so two workstations entering receipts at once
// never see or post each other's rows. Every routine runs on the connection given; DbError on failure.
namespace CashReceipts {

// The grid's editable columns.
using Column = PaymentWork::Column;
// The work table, as the shared routines take it.
const PaymentWork::Table& WorkTable();

// The customer's record with this check number (letter case aside), if any.
std::optional<Receipt> Find(Database& db, const QString& customerId, const QString& checkNo);
std::optional<Receipt> Read(Database& db, int paymentId);
// Whether any payment record, of any customer or kind, carries the check number.
bool CheckNoInUse(Database& db, const QString& checkNo);
// Stores a new or unposted receipt and answers its id. A posted receipt keeps its figures: only its
// notes are stored.
int Save(Database& db, Receipt& receipt);
// Save with the receipt's unapplied amount first set to what the applied amounts of the list leave of it.
int SaveApplied(Database& db, Receipt& receipt);
// Why the receipt as entered cannot be saved for applying or posting (empty: it can): the bank account
// must be one a receipt may be recorded to (PaymentPosting::ReceiptAccountRefusal), the check number given and the
// amount above 0, asked in that order. DbError when the chart cannot be read.
QString EntryRefusal(Database& db, const QString& bankAccount, const QString& checkNo, Money amount);

// Refills the list: for an unposted receipt (or none) the customer's open posted documents, each with the
// terms discount it earns on `paymentDate` unless it was paid on before; for a posted receipt every
// posted document it paid, with its amounts, and the customer's documents still open. Answers the rows.
int RebuildTable(Database& db, const QString& customerId, const std::optional<Receipt>& receipt, const QDate& paymentDate);
void ClearTable(Database& db);
// The rows, ordered by Reference (as the grid shows them) or by document number.
QList<ReceiptWorkRow> Rows(Database& db, bool byDocumentNo = false);

// Distributes an amount over the listed documents, oldest document number first; answers what it
// applied (never more than the amount or the documents' open amounts).
Money AutoApply(Database& db, Money amount);

// A grid edit: one amount of one row. Refused (the row unchanged, the reason answered) when the amount is
// negative, when the row's discount, write-off and applied amount together exceed its balance due, or
// when the applied amounts of the list together exceed the receipt amount. Otherwise stored with the
// Balance recomputed, and the answer is empty.
QString EditRow(Database& db, int rowId, Column column, Money value, Money receiptAmount);
// The same checks over the whole list, before a posting.
QString CheckRows(const QList<ReceiptWorkRow>& rows, Money receiptAmount);

using Totals = PaymentWork::Totals;
Totals TotalsOf(const QList<ReceiptWorkRow>& rows);

} // namespace CashReceipts
