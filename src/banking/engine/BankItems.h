// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Database;

// Everything posted that moves money in or out of a bank account: bank transactions, customer receipts,
// the reversals of receipts whose checks came back unpaid (NSF), vendor payments (payroll checks among
// them) and untaken vendor credit memos (refunds). Each item keeps the table and key of the row it came
// from, so marking it cleared touches that row alone.
namespace BankItems {

// A reversal's key is its receipt's: the receipt is one item and its reversal, dated as its ledger entry,
// another, which the statement shows as a returned item.
enum class Source { BankTransaction, CustomerReceipt, VendorPayment, ReturnedCheck };

// The type of a receipt's reversal: money out.
inline const QString ReturnedCheckType = QStringLiteral("NSF Check");

struct Item {
    Source source = Source::BankTransaction;
    int sourceId = 0;
    QString docNo;
    QDate date;
    QString description;
    QString type;
    Money amount;
    QString bankId;
    bool cleared = false;
};

// Money in; every type counts in the book figures and the cleared sum.
const QStringList& CreditTypes();
// Money out, as listed; "Payroll" is listed but counts nowhere.
const QStringList& DebitTypes();
// The debit types that count in the book figures and the cleared sum.
const QStringList& CountingDebitTypes();
bool isCredit(const QString& type);
bool isDebit(const QString& type);
bool counts(const QString& type);
// Whether an item of the type moved the bank's ledger balance. A deposit slip writes no ledger entry: its
// receipts stay in the account they were recorded to.
bool inLedger(const QString& type);

// The items of one bank (every bank when `bank` is null), bank transactions first, then receipts,
// payments and refunds, each in the order of its table's key.
// With a window, at least those open by its cutoff and those dated from its start (and a few more near
// its ends, to be judged by their dates): what a reconciliation of the period shows or counts.
struct Window {
    QDate start, cutoff;
};
QList<Item> Gather(Database& db, const QString& bank = QString(), const std::optional<Window>& window = std::nullopt);
// The statement Gather reads, in no order: [src] (the source's place in Gather's order), [k] (its key),
// [doc], [d], [descr], [typ], [amt], [bank], [clr]. Its values are appended to `params`. With `before`,
// the items of each source whose date is a column of its own are only those stored before that day
// (through the source's index on the bank and the date); the returned checks, dated by their ledger
// entries, are not bounded.
QString Statement(const QString& bank, const std::optional<Window>& window, QVariantList& params,
                  const std::optional<QDate>& before = std::nullopt);
// The earliest, among the sources whose date is a column of their own, of the date (as stored) of each
// one's n-th dated item of the bank by date: a bank's items up to that date are n at least. NULL when no
// source has n.
QString NthDateStatement(const QString& bank, qint64 n, QVariantList& params);

// Sets the cleared flag of the item's own row when it is not set yet. The row stays held until the
// caller's transaction ends, so of two reconciliations that clear it at once the second finds it
// cleared (ClearedAlready). Gone when the row is no longer there. A reversal has no flag of its own: it
// is cleared once a posted reconciliation has recorded it in [BANK Reconciliation Detail], which the
// caller does after this answers Done.
enum class Marked { Done, Gone, ClearedAlready };
Marked MarkCleared(Database& db, const Item& item);

} // namespace BankItems
