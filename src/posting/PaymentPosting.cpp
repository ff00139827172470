// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/PaymentPosting.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "posting/AccountBalances.h"
#include "posting/LedgerMessages.h"
#include "posting/Validation_Module.h"

#include <QHash>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace PaymentPosting {

namespace {

// Statements take a bounded number of values (SQLite's oldest limit is 999): longer lists go in parts.
constexpr qsizetype kRowsPerStatement = 200;

// Repeats `one` n times, separated by commas: 3 and "?" give "?, ?, ?". An n of 0 would still give
// one mark, so callers pass at least 1.
QString valueMarks(qsizetype n, const QString& one)
{
    QString out = one;
    for (qsizetype i = 1; i < n; ++i)
        out += QStringLiteral(", ") + one;
    return out;
}

// Calls `part` with the start and length of each slice: 450 items at 200 per part give (0, 200),
// (200, 200) and (400, 50). A count of 0 makes no call, so no statement with an empty list is
// built.
template <class F> void inPartsOf(qsizetype count, qsizetype perPart, F&& part)
{
    for (qsizetype first = 0; first < count; first += perPart)
        part(first, std::min(perPart, count - first));
}

} // namespace

Money sumApplied(const QList<Application>& apps)
{
    Money s;
    for (const Application& a : apps)
        s += a.applied;
    return s;
}

Money sumDiscounts(const QList<Application>& apps)
{
    Money s;
    for (const Application& a : apps)
        s += a.discount;
    return s;
}

// For one application of 90.00 applied, 8.00 discount and 2.00 written off this gives 100.00, the
// same figure MoveDocuments takes off the document. An empty list gives zero.
Money sumTaken(const QList<Application>& apps)
{
    Money s;
    for (const Application& a : apps)
        s += a.taken();
    return s;
}

QDate LedgerDate(const CompanySettings& company, const QDate& paymentDate)
{
    return company.glPostByDate() == 1 ? Clock::today() : paymentDate;
}

QString PeriodRefusal(Database& db, const QDate& date, const QString& closedPeriod, Notices& notices)
{
    // The checks run from the most basic to the most specific: a usable date, then company
    // periods, then the closed flag. Only a flag of exactly -1 refuses as closed.
    if (!date.isValid())
        return LedgerMessages::kBadDate;
    Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, date);
    notices.add(period.notices);
    if (!period.ok)
        return LedgerMessages::kNoCompany;
    if (period.closed == -1)
        return closedPeriod;
    return {};
}

// Works in three passes: lock and read the documents, apply every application to the figures in
// memory, then write the results. A refusal comes out of the second pass, before any new figure
// has been written.
void MoveDocuments(Database& db, const Side& side, const QString& partyId, const QList<Application>& apps, int sign, const Refuse& refuse)
{
    const Documents& t = side.documents;
    // The side's refusal throws; should it not, nothing more is written.
    auto refused = [&](const QString& text, bool documentChanged) {
        refuse(text, documentChanged);
        throw std::logic_error("a payment's refusal did not stop its posting");
    };
    // Each document is listed once however many applications name it, so it is locked, read and
    // written once.
    QList<int> documents;
    for (const Application& a : apps)
        if (!documents.contains(a.documentNo))
            documents << a.documentNo;
    // The running figures of one document. Each application starts from what the one before it
    // left, and the last state is what gets stored.
    struct Amounts {
        Money paid;
        Money due;
        bool raised = false; // the balance due rose: the document is open again
    };
    QHash<int, Amounts> held;
    const bool sqlite = db.backend() == Backend::SQLite;
    inPartsOf(documents.size(), kRowsPerStatement, [&](qsizetype first, qsizetype n) {
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i)
            params << documents[i];
        // The party's ID goes last because its mark follows the list of document numbers in the
        // condition. The touching update and the select share both the condition and these values.
        params << partyId;
        const QString key = QStringLiteral(" WHERE [%1] IN (%2) AND [%3] = 1 AND LOWER([%4]) = LOWER(?)")
                                .arg(t.key, valueMarks(n, QStringLiteral("?")), t.posted, t.party)
                            + t.kinds;
        // Two payments of one document add up: on SQLite touching the rows takes the write lock, on a
        // server the read locks them (in the order of their numbers, as every posting takes them).
        if (sqlite)
            db.exec(QStringLiteral("UPDATE [%1] SET [%2] = [%2]").arg(t.table, t.due) + key, params);
        const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT [%1], [%2], [%3] FROM [%4]").arg(t.key, t.paid, t.due, t.table) + key
                                                   + (sqlite ? QString() : QStringLiteral(" ORDER BY [%1] FOR UPDATE").arg(t.key)),
                                               params);
        for (const QSqlRecord& r : rows)
            held.insert(r.value(0).toInt(), Amounts{Money::fromStored(r.value(1)), Money::fromStored(r.value(2)), false});
    });

    for (const Application& a : apps) {
        // ReadApplications leaves the reference empty when the document is gone, so messages fall
        // back on the key.
        const QString reference = a.reference.isEmpty() ? QString::number(a.documentNo) : a.reference;
        // Positive when paying, negative when reversing: `by` is added to the amount paid and
        // taken from the balance due.
        const Money by = sign > 0 ? a.taken() : -a.taken();
        const auto d = held.find(a.documentNo);
        // A document is missing from `held` when its row is gone, is not posted, belongs to
        // another party or fails the side's further condition. The two messages take different
        // arguments: only the "not open" one names the amount.
        if (d == held.end())
            refused((sign > 0 && t.goneIsNotOpen ? t.notOpen.arg(reference, by.toCurrencyString()) : t.notPosted.arg(reference)), true);
        const std::optional<Money> due = d->due.plus(-by);
        const std::optional<Money> paid = d->paid.plus(by);
        // Money::plus gives no value when the sum does not fit. That says nothing about the
        // document having changed, hence the false.
        if (!due || !paid)
            refused(LedgerMessages::kAmountOutOfRange, false);
        // The test is on the running balance. With 100.00 due and two applications of 60.00 to the
        // same document, the first leaves 40.00 and the second would leave -20.00, so the second
        // is refused.
        if ((sign > 0 || t.dueTestedOnReversal) && *due < Money())
            refused(t.notOpen.arg(reference, by.toCurrencyString()), true);
        *d = Amounts{*paid, *due, d->raised || by < Money()};
    }

    inPartsOf(documents.size(), kRowsPerStatement, [&](qsizetype first, qsizetype n) {
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i) {
            // The values must follow the order of the marks below: number, paid, due, raised flag.
            // At four values a row, a full part of 200 rows binds 800.
            const Amounts& d = held[documents[i]];
            params << documents[i] << d.paid.toVariant() << d.due.toVariant() << (d.raised ? 1 : 0);
        }
        // SQLite and PostgreSQL both name the columns of a VALUES list column1, column2 and so on.
        // The casts give the bound values their types, since PostgreSQL would otherwise take
        // untyped ones as text. The cleared mark is set to 0 only for a raised document and
        // otherwise keeps its value.
        db.exec(QStringLiteral("UPDATE [%1] SET [%2] = v.column2, [%3] = v.column3, [%6] = CASE WHEN v.column4 = 1 THEN 0 ELSE [%6] END "
                               "FROM (VALUES %4) AS v WHERE [%5] = v.column1")
                    .arg(t.table, t.paid, t.due,
                         valueMarks(n, QStringLiteral("(CAST(? AS INTEGER), CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS INTEGER))")),
                         t.key, t.cleared),
                params);
    });
}

QList<Application> ReadApplications(Database& db, const Side& side, int paymentId)
{
    const Documents& t = side.documents;
    QList<Application> out;
    // The left join keeps an application whose document no longer exists, so a reversal still sees
    // it. Sorting by the row's own ID gives a stable order for MoveDocuments and StageLines.
    for (const QSqlRecord& x : db.rows(QStringLiteral("SELECT x.[%1 Payed ID], d.[%2], x.[%1 Applied Amount], x.[%1 Discount Taken], "
                                                      "x.[%1 Write Off Amount] FROM [%3] x LEFT JOIN [%4] d ON d.[%5] = x.[%1 Payed ID] "
                                                      "WHERE x.[%1 Payment ID] = ? ORDER BY x.[%1 ID]")
                                           .arg(side.crossColumn, t.reference, side.crossTable, t.table, t.key),
                                       {paymentId}))
        out << Application{x.value(0).toInt(), DbValue::text(x.value(1)), Money::fromStored(x.value(2)), Money::fromStored(x.value(3)),
                           side.writeOffs ? Money::fromStored(x.value(4)) : Money()};
    return out;
}

void ReplaceApplications(Database& db, const Side& side, int paymentId, const QList<Application>& apps)
{
    const QString c = side.crossColumn;
    // The old rows go first, so an empty list simply leaves the payment without applications.
    // Delete and inserts are separate statements, and it is for the caller to hold them in one
    // transaction.
    db.exec(QStringLiteral("DELETE FROM [%1] WHERE [%2 Payment ID] = ?").arg(side.crossTable, c), {paymentId});
    for (qsizetype first = 0; first < apps.size(); first += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, apps.size() - first);
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i)
            params << paymentId << apps[i].documentNo << apps[i].applied.toVariant() << apps[i].discount.toVariant()
                   << apps[i].writeOff.toVariant();
        db.exec(QStringLiteral("INSERT INTO [%1] ([%2 Payment ID], [%2 Payed ID], [%2 Applied Amount], [%2 Discount Taken], "
                               "[%2 Write Off Amount], [%2 Cleared]) VALUES ")
                        .arg(side.crossTable, c)
                    + valueMarks(n, QStringLiteral("(?, ?, ?, ?, ?, 0)")),
                params);
    }
}

GLPosting StageLines(const Side& side, const Accounts& acc, const QList<Application>& apps, Money unapplied, bool reverse)
{
    GLPosting entry;
    // The cash-side account (bank, discount, write-off) of a pair is debited when the side's money comes
    // in, credited when it goes out; the party's account takes the other side.
    const bool cashDebited = side.cashDebited != reverse;
    auto pair = [&](const QString& cashSide, Money amount) {
        // Amounts of zero or less stage nothing, which is why the discount and write-off accounts
        // may be empty when none is taken.
        if (amount <= Money())
            return;
        const QString& debited = cashDebited ? cashSide : acc.party;
        const QString& credited = cashDebited ? acc.party : cashSide;
        // Under CashAccountFirst the cash-side line leads, which is the debit line whenever that
        // side is debited. Only a credited cash side with that order, such as a reversed receipt,
        // stages its credit first.
        if (side.order == StagingOrder::DebitFirst || cashDebited) {
            entry.debit(debited, amount);
            entry.credit(credited, amount);
        } else {
            entry.credit(credited, amount);
            entry.debit(debited, amount);
        }
    };
    for (const Application& a : apps) {
        pair(acc.cash, a.applied);
        pair(acc.discount, a.discount);
        pair(acc.writeOff, a.writeOff);
    }
    pair(acc.cash, unapplied);
    return entry;
}

QString CashAccountRefusal(Database& db, const QString& bankAccount)
{
    const QString bank = bankAccount.trimmed();
    if (bank.isEmpty() || bank == QLatin1String("None"))
        return QStringLiteral("Not a valid Bank Account!");
    // Both in one read. An account of the chart that is no cash account is said to be so first, whether
    // or not it has a bank card: that is what the bookkeeper chose wrongly.
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT (SELECT 1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ? "
                                                    "AND %1 LIMIT 1), "
                                                    "(SELECT 1 FROM [BANK Accounts] WHERE [BANK ACCT ID] = ? LIMIT 1)")
                                         .arg(AccountBalances::kCashAccount),
                                     {bank, bank});
    if (r.isNull(0))
        return QStringLiteral("Not a valid Cash Account!");
    if (r.isNull(1))
        return QStringLiteral("Not a valid Bank Account!");
    return {};
}

namespace {

// Which accounts of the chart a receipt may be kept in: the one rule of ReceiptAccountsQuery and
// ReceiptAccountRefusal.
const QString kReceiptAccountRule = QStringLiteral(
    "([GL COA Account No] IN (SELECT [BANK ACCT ID] FROM [BANK Accounts]) "
    "OR [GL COA Account No] IN (SELECT [BANK TRANS Bank Acct 2] FROM [BANK Transaction] WHERE [BANK TRANS Type] = 'Deposit Slip') "
    "OR LOWER([GL COA Account Name]) = 'undeposited funds')");

} // namespace

// The pick list and ReceiptAccountRefusal share one rule text, so an account offered here also
// passes the check unless the data changes in between. A change to the rule belongs in that
// constant.
QString ReceiptAccountsQuery()
{
    return QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart of Accounts] WHERE ") + kReceiptAccountRule;
}

QString ReceiptAccountRefusal(Database& db, const QString& account)
{
    const QString a = account.trimmed();
    // Blank and "None" are turned down before the database is asked. Otherwise a row found under
    // the rule makes the scalar valid, and no row leaves it invalid.
    const bool may = !a.isEmpty() && a != QLatin1String("None")
                     && db.scalar(QStringLiteral("SELECT 1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ? AND ")
                                      + kReceiptAccountRule,
                                  {a})
                            .isValid();
    return may ? QString() : QStringLiteral("Not a valid Bank Account!");
}

} // namespace PaymentPosting
