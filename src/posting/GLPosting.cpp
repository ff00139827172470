// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/GLPosting.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"

#include <QHash>
#include <QMap>
#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

const QString& emptyProject()
{
    static const QString empty = QStringLiteral("");
    return empty;
}

QVariant projectValue(const std::optional<QString>& project)
{
    if (!project)
        return QVariant(QMetaType::fromType<QString>());
    return project->isNull() ? QVariant(emptyProject()) : QVariant(*project);
}

GLPosting::Outcome refused(const QString& message, int entryNo = 0)
{
    GLPosting::Outcome out;
    out.message = message;
    out.entryNo = entryNo;
    return out;
}

// The debits and credits of each account the entry touches, in account order: balance rows are always
// locked in the same order, so two postings running at once never wait on each other in a circle.
struct Sides {
    Money debit, credit;
};
using AccountSides = QMap<QString, Sides>;

// Exact sums: an amount or total out of range stops the posting (refused with kAmountOutOfRange).
Money sum(Money a, Money b)
{
    if (const auto r = a.plus(b))
        return *r;
    throw std::overflow_error("amount out of range");
}

Money difference(Money a, Money b)
{
    if (const auto r = a.minus(b))
        return *r;
    throw std::overflow_error("amount out of range");
}

std::optional<GLPosting::Outcome> checkBalanced(Money debits, Money credits)
{
    if (debits == credits)
        return std::nullopt;
    return refused(LedgerMessages::unbalanced(debits, credits));
}

// The books hold whole cents: a line with a fraction of one (a figure typed or computed to four decimals)
// is refused whole, whatever window or routine staged it, before anything is written.
std::optional<GLPosting::Outcome> checkWholeCents(const QString& account, Money debit, Money credit, int entryNo = 0)
{
    for (const Money m : {debit, credit})
        if (m.units() % 100 != 0)
            return refused(LedgerMessages::fractionOfACent(account, m), entryNo);
    return std::nullopt;
}

std::vector<AccountBalances::Change> changesOf(const AccountSides& sides)
{
    std::vector<AccountBalances::Change> changes;
    changes.reserve(size_t(sides.size()));
    for (auto it = sides.cbegin(); it != sides.cend(); ++it)
        changes.push_back({it.key(), it->debit, it->credit});
    return changes;
}

// Adds every account's debits and credits; the refusal message of the first account that takes none.
QString applyBalances(Database& db, const AccountSides& sides, int period)
{
    if (const auto r = AccountBalances::addAll(db, changesOf(sides), period))
        return AccountBalances::refusal(db, r->account, r->why);
    return {};
}

constexpr qsizetype kLinesPerStatement = 50;

const QString kInsertHeader = QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                             "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], "
                                             "[GL TRANS Recurring YN], [GL TRANS Source], [GL TRANS System Generated]) "
                                             "VALUES (?, ?, ?, ?, ?, ?, 1, 0, ?, ?) RETURNING [GL TRANS Number]");

QVariantList headerValues(const GLPosting::Header& header, const QDate& postingDate, Money amount)
{
    return {header.documentNo,
            header.type,
            postingDate,
            header.reference,
            header.description,
            QVariant::fromValue(amount),
            header.source.isEmpty() ? header.documentNo : header.source,
            header.systemGenerated};
}

// The entry's lines in as few statements as the drivers take (one for a usual entry): each statement is
// a round trip to a server. Lines keep their order, so their ids follow it.
void insertLines(Database& db, int entryNo, const QList<GLPosting::Line>& lines)
{
    constexpr qsizetype kPerStatement = kLinesPerStatement;
    for (qsizetype first = 0; first < lines.size(); first += kPerStatement) {
        const qsizetype n = std::min(kPerStatement, lines.size() - first);
        QString sql = QStringLiteral(
            "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
            "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)");
        for (qsizetype i = 1; i < n; ++i)
            sql += QStringLiteral(", (?, ?, ?, ?, ?)");
        QVariantList params;
        params.reserve(n * 5);
        for (qsizetype i = first; i < first + n; ++i) {
            const GLPosting::Line& l = lines[i];
            params << entryNo << l.account << QVariant::fromValue(l.debit) << QVariant::fromValue(l.credit) << projectValue(l.project);
        }
        db.exec(sql, params);
    }
}

// On a server: the new header and its lines as statements that run with the balance changes, in one
// round trip. The lines follow the header's number and keep their order. The texts depend on the
// number of lines alone.
AccountBalances::Alongside headerAndLines(const GLPosting::Header& header, const QDate& postingDate, Money amount,
                                          const QList<GLPosting::Line>& lines)
{
    AccountBalances::Alongside a;
    a.shape = QStringLiteral("entry of %1 lines").arg(lines.size());
    a.ctes = QStringLiteral("h AS (%1)").arg(kInsertHeader);
    a.params = headerValues(header, postingDate, amount);
    a.query = QStringLiteral("SELECT 0, CAST([GL TRANS Number] AS VARCHAR) FROM h");
    // An entry whose sums cancel out per account has no line: a list of no values is no SQL.
    if (lines.isEmpty())
        return a;
    thread_local QHash<qsizetype, QString> lineTexts;
    auto text = lineTexts.constFind(lines.size());
    if (text == lineTexts.cend()) {
        QStringList values;
        for (qsizetype i = 0; i < lines.size(); ++i)
            values << QStringLiteral("(%1, CAST(? AS VARCHAR), CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS VARCHAR))").arg(i);
        // Written only when every balance was added, as the lines come after the balances otherwise: an
        // account the chart has not gives its refusal, not a failure of a line.
        text = lineTexts.insert(lines.size(),
                                QStringLiteral("l AS (INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                               "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [GL TRANSD Project]) "
                                               "SELECT h.[GL TRANS Number], lv.account, lv.debit, lv.credit, lv.project FROM h CROSS JOIN "
                                               "(VALUES %1) AS lv (ord, account, debit, credit, project) WHERE %2 ORDER BY lv.ord)")
                                    .arg(values.join(QStringLiteral(", ")), QStringLiteral("%1")));
    }
    a.afterCtes = *text;
    a.afterParams.reserve(lines.size() * 4);
    for (const GLPosting::Line& l : lines)
        a.afterParams << l.account << QVariant::fromValue(l.debit) << QVariant::fromValue(l.credit) << projectValue(l.project);
    return a;
}

GLPosting::Outcome failed(const DbError& e, int entryNo)
{
    GLPosting::Outcome out = refused(e.kind() == DbError::Kind::UniqueViolation ? LedgerMessages::kDuplicate
                                                                                : LedgerMessages::postingFailed(e),
                                     entryNo);
    out.databaseError = true;
    if (e.isEnvironmental()) {
        out.environmentalText = e.postingText();
        out.environmentalKind = e.kind();
    }
    return out;
}

GLPosting::Outcome posted(int entryNo, Money amount, const FiscalPeriods::Placement& place)
{
    GLPosting::Outcome out;
    out.ok = true;
    out.entryNo = entryNo;
    out.amount = amount;
    out.period = place.period;
    out.pastFiscalEnd = place.pastFiscalEnd;
    return out;
}

// The opening both posting paths share: one transaction (a savepoint of the caller's, unless the caller
// takes everything back itself on a refusal or failure), the ledger's tables, and the posting date placed
// in its period. `body` writes the entry and answers its outcome, which is committed when it is ok; a
// company without its settings or a closed period refuses before, and a database failure anywhere is
// the entry's failure. `entryNo` is the entry's number as far as it is known.
template <class Body>
GLPosting::Outcome inPostingTransaction(Database& db, const int& entryNo, const QDate& postingDate, bool ownSavepoint, Body&& body,
                                        const FiscalPeriods* known = nullptr)
{
    try {
        std::optional<Transaction> tx;
        if (ownSavepoint || db.transactionDepth() == 0)
            tx.emplace(db, Transaction::Mode::Immediate);
        // The caller's periods were read, held, in its transaction; without one of the caller's they are
        // read (and held till the commit) here. Either way the periods tested are the ones the lines
        // are placed by, and no close commits before the entry does.
        const std::optional<FiscalPeriods> periods = known && !tx ? std::optional<FiscalPeriods>(*known) : FiscalPeriods::load(db);
        if (!periods)
            return refused(LedgerMessages::kNoCompany, entryNo);
        const FiscalPeriods::Placement place = periods->place(postingDate);
        if (place.closed)
            return refused(LedgerMessages::kClosedPeriod, entryNo);
        GLPosting::Outcome out = body(place);
        if (out.ok && tx)
            tx->commit();
        return out;
    } catch (const DbError& e) {
        return failed(e, entryNo);
    }
}

// The entry's header could not be marked posted: it is posted already, or it is not there.
GLPosting::Outcome headerNotTaken(Database& db, int entryNo)
{
    const bool exists = db.scalar(QStringLiteral("SELECT 1 FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo}).isValid();
    return refused(exists ? LedgerMessages::kDuplicate : LedgerMessages::noSuchEntry(entryNo), entryNo);
}

} // namespace

void GLPosting::stage(const QString& account, Money debit, Money credit, std::optional<QString> project)
{
    if (project && project->isNull())
        project = emptyProject();
    staged_.append(Line{account, debit, credit, std::move(project)});
}

QList<GLPosting::Line> GLPosting::linesOf(const QString& account, Money debit, Money credit, const std::optional<QString>& project)
{
    if (debit == credit)
        return {};
    if (debit > Money() && credit > Money()) {
        // The pair's credit line always carries a project text, an empty one when the sum has none.
        return {Line{account, debit, Money(), project}, Line{account, Money(), credit, project ? project : emptyProject()}};
    }
    if (debit > credit)
        return {Line{account, difference(debit, credit), Money(), project}};
    return {Line{account, Money(), difference(credit, debit), project}};
}

QList<GLPosting::Line> GLPosting::lines() const
{
    QList<Line> out;
    if (condense_ == Condense::None) {
        for (const Line& s : staged_)
            out += linesOf(s.account, s.debit, s.credit, s.project);
        return out;
    }
    QList<Line> sums;
    QHash<QString, qsizetype> index;
    for (const Line& s : staged_) {
        QString key = s.account;
        key += QChar(0x1f);
        if (s.project) {
            key += QLatin1Char('+');
            key += *s.project;
        }
        auto it = index.constFind(key);
        if (it == index.cend()) {
            index.insert(key, sums.size());
            sums.append(s);
        } else {
            Line& total = sums[*it];
            total.debit = sum(total.debit, s.debit);
            total.credit = sum(total.credit, s.credit);
        }
    }
    for (const Line& sum : sums)
        out += linesOf(sum.account, sum.debit, sum.credit, sum.project);
    return out;
}

GLPosting::Outcome GLPosting::post(Database& db, int entryNo, const QDate& postingDate) const
{
    if (entryNo <= 0)
        return refused(LedgerMessages::kNoEntry);
    return write(db, entryNo, nullptr, postingDate);
}

GLPosting::Outcome GLPosting::post(Database& db, const Header& header, const QDate& postingDate) const
{
    return write(db, 0, &header, postingDate);
}

GLPosting::Outcome GLPosting::postInCallersTransaction(Database& db, const Header& header, const QDate& postingDate) const
{
    return write(db, 0, &header, postingDate, false);
}

GLPosting::Outcome GLPosting::postInCallersTransaction(Database& db, const Header& header, const QDate& postingDate,
                                                       const FiscalPeriods& periods) const
{
    return write(db, 0, &header, postingDate, false, &periods);
}

GLPosting::Outcome GLPosting::write(Database& db, int entryNo, const Header* header, const QDate& postingDate, bool ownSavepoint,
                                    const FiscalPeriods* periods) const
{
    if (!postingDate.isValid())
        return refused(LedgerMessages::kBadDate, entryNo);
    if (staged_.isEmpty())
        return refused(LedgerMessages::kNothingStaged, entryNo);

    QList<Line> ls;
    Money debits, credits;
    AccountSides sides;
    try {
        for (const Line& s : staged_) {
            if (!s.debit.inRange() || !s.credit.inRange())
                throw std::overflow_error("amount out of range");
            sides.insert(s.account, Sides()); // every staged account is checked, also one whose sums cancel out
        }
        ls = lines();
        for (const Line& l : ls) {
            debits = sum(debits, l.debit);
            credits = sum(credits, l.credit);
            Sides& a = sides[l.account];
            a.debit = sum(a.debit, l.debit);
            a.credit = sum(a.credit, l.credit);
        }
    } catch (const std::overflow_error&) {
        return refused(LedgerMessages::kAmountOutOfRange, entryNo);
    }
    if (auto r = checkBalanced(debits, credits))
        return *r;
    for (const Line& s : staged_)
        if (auto r = checkWholeCents(s.account, s.debit, s.credit, entryNo))
            return *r;

    return inPostingTransaction(
        db, entryNo, postingDate, ownSavepoint,
        [&](const FiscalPeriods::Placement& place) {
            if (header && db.backend() == Backend::PostgreSQL && ls.size() <= kLinesPerStatement) {
                // On a server the header, lines, balances and totals go in one statement: one round trip.
                AccountBalances::Alongside alongside = headerAndLines(*header, postingDate, debits, ls);
                const auto r = AccountBalances::addAll(db, changesOf(sides), place.period, alongside);
                entryNo = alongside.result.toInt();
                if (r)
                    return refused(AccountBalances::refusal(db, r->account, r->why), entryNo);
                return posted(entryNo, debits, place);
            }
            if (header) {
                entryNo = db.insertReturning(kInsertHeader, headerValues(*header, postingDate, debits)).toInt();
            } else {
                // Taking the header first locks it: a second posting of the same entry waits here and then
                // finds the lines of the first.
                const int touched = db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Amount] = ?, [GL TRANS Posted YN] = 1 "
                                                           "WHERE [GL TRANS Number] = ? AND NOT EXISTS "
                                                           "(SELECT 1 FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?)"),
                                            {QVariant::fromValue(debits), entryNo, entryNo});
                if (touched != 1)
                    return headerNotTaken(db, entryNo);
            }

            if (const QString why = applyBalances(db, sides, place.period); !why.isEmpty())
                return refused(why, entryNo);

            insertLines(db, entryNo, ls);

            return posted(entryNo, debits, place);
        },
        periods);
}

GLPosting::Outcome GLPosting::postStoredLines(Database& db, int entryNo, const QDate& postingDate)
{
    if (entryNo <= 0)
        return refused(LedgerMessages::kNoEntry);
    if (!postingDate.isValid())
        return refused(LedgerMessages::kBadDate, entryNo);
    return inPostingTransaction(db, entryNo, postingDate, true, [&](const FiscalPeriods::Placement& place) {
        const int touched = db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Posted YN] = 1 "
                                                   "WHERE [GL TRANS Number] = ? AND COALESCE([GL TRANS Posted YN], 0) = 0"),
                                    {entryNo});
        if (touched != 1)
            return headerNotTaken(db, entryNo);

        const QList<QSqlRecord> rows = db.rows(QStringLiteral(
                                                   "SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                                   "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? ORDER BY [GL TRANSD ID]"),
                                               {entryNo});
        if (rows.isEmpty())
            return refused(LedgerMessages::kNoDetail, entryNo);
        Money debits, credits;
        AccountSides sides;
        try {
            for (const QSqlRecord& r : rows) {
                const Money d = Money::fromStored(r.value(1));
                const Money c = Money::fromStored(r.value(2));
                debits = sum(debits, d);
                credits = sum(credits, c);
                Sides& a = sides[r.value(0).toString()];
                a.debit = sum(a.debit, d);
                a.credit = sum(a.credit, c);
            }
        } catch (const std::overflow_error&) {
            return refused(LedgerMessages::kAmountOutOfRange, entryNo);
        }
        if (auto r = checkBalanced(debits, credits)) {
            r->entryNo = entryNo;
            return *r;
        }
        for (const QSqlRecord& r : rows)
            if (auto cents = checkWholeCents(r.value(0).toString(), Money::fromStored(r.value(1)), Money::fromStored(r.value(2)), entryNo))
                return *cents;
        if (const QString why = applyBalances(db, sides, place.period); !why.isEmpty())
            return refused(why, entryNo);

        return posted(entryNo, debits, place);
    });
}

void GLPosting::takeBack(Database& db, int entryNo)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    const std::optional<QDate> date = FiscalPeriods::readDate(
        db.scalar(QStringLiteral("SELECT [GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo}));
    const std::optional<FiscalPeriods> periods = FiscalPeriods::load(db);
    if (!date || !periods)
        throw DbError(DbError::Kind::NotFound, LedgerMessages::noSuchEntry(entryNo));
    AccountSides sides;
    try {
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                                          "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"),
                                           {entryNo})) {
            Sides& a = sides[r.value(0).toString()];
            a.debit = difference(a.debit, Money::fromStored(r.value(1)));
            a.credit = difference(a.credit, Money::fromStored(r.value(2)));
        }
    } catch (const std::overflow_error&) {
        throw DbError(DbError::Kind::Other, LedgerMessages::kAmountOutOfRange);
    }
    if (const auto r = AccountBalances::addAll(db, changesOf(sides), periods->place(*date).period))
        throw DbError(DbError::Kind::Other, QStringLiteral("The balance of account %1 cannot be given back.").arg(r->account));
    // A totals row of these accounts that holds nothing now goes, so the entry leaves no empty row behind.
    for (auto it = sides.cbegin(); it != sides.cend(); ++it)
        db.exec(QStringLiteral("DELETE FROM [GL Account Totals] WHERE [GL ACT Account] = ? AND COALESCE([GL ACT Debit Amount], 0) = 0 "
                               "AND COALESCE([GL ACT Credit Amount], 0) = 0"),
                {it.key()});
    db.exec(QStringLiteral("DELETE FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"), {entryNo});
    db.exec(QStringLiteral("DELETE FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo});
    tx.commit();
}
