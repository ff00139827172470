// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/StatementLines.h"

#include "ledger/engine/GL_Report_Module.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

namespace {

// A missing figure becomes an invalid QVariant, which keeps a heading without amounts apart from a
// total that is 0.
QVariant figure(const std::optional<Money>& m)
{
    return m ? QVariant::fromValue(*m) : QVariant();
}

// Makes the inside of an SQL IN list, so kEquity gives 'Equity' in quotes. Nothing is escaped, so
// only the SheetTypes constants may be passed.
QString quotedTypes(const QStringList& types)
{
    QStringList out;
    for (const QString& t : types)
        out << QLatin1Char('\'') + t + QLatin1Char('\''); // fixed names without quotes
    return out.join(QStringLiteral(", "));
}

} // namespace

// Answers the SQL expression that goes inside SUM: the bare column for the income statement table,
// a sign-correcting CASE for the balance sheet table. Both the single query in sum() and the
// combined one in batched() use it, so a line has the same sign either way.
QString StatementLines::summed(const QString& table, const QString& column)
{
    QString value = QStringLiteral("[%1]").arg(column);
    if (table != GL_Report_Module::kWorkBalanceSheet)
        return value;
    // The work table shows a debit-type account (and accumulated depreciation) debit-positive and every
    // other one credit-positive: where that is not its section's side, the line turns it round.
    static const QString sheet = [] {
        using namespace SheetTypes;
        // The first branch turns round assets that the table shows credit-positive, the second
        // turns round debit-type liabilities and equity. Treasury stock of type Debit shown as 500
        // thus counts as -500 in equity. The two-argument arg() fills %1 and %2 and leaves %3 for
        // the column.
        return QStringLiteral("CASE WHEN [GL COA Asset Type] IN (%1) AND NOT (COALESCE([GL COA Balance Type], '') = 'Debit' "
                              "OR [GL COA Asset Type] = 'Accum Depreciation') THEN -%3 "
                              "WHEN [GL COA Asset Type] IN (%2) AND COALESCE([GL COA Balance Type], '') = 'Debit' THEN -%3 ELSE %3 END")
            .arg(quotedTypes(kCurrentAssets + kNonCurrentAssets), quotedTypes(kCurrentLiabilities + kLongTermLiabilities + kEquity));
    }();
    // %3 is the only marker left in the cached text, so a single arg() replaces all of its
    // occurrences with the column.
    return sheet.arg(value);
}

void StatementLines::CreateRptBalanceSheet()
{
    // The inserts leave ID to the autoincrement, so the order of insertion is the reading order.
    // Inside a batched() body this runs on both passes, which loses no rows because they are held
    // until the end.
    db_.createTempTable(kTable, QStringLiteral("[ID] INTEGER PRIMARY KEY AUTOINCREMENT, [FieldName] VARCHAR(200) DEFAULT NULL, "
                                               "[Amount] BIGINT DEFAULT NULL, [Balance] BIGINT DEFAULT NULL"));
}

// The body is run twice, so whatever it does besides summing and writing rows also happens twice.
// Totals it adds up must start from zero inside the body. Calls must not be nested, since an inner
// one would clear the gathered ranges and set the mode back to Direct.
void StatementLines::batched(const std::function<void()>& body)
{
    mode_ = Mode::Gathering;
    ranges_.clear();
    sums_.clear();
    held_.clear();
    try {
        body();
        // One query per work table: a conditional sum for each range, with SUM's own answer (NULL)
        // where no row falls in it.
        for (qsizetype i = 0; i < ranges_.size();) {
            const QString table = ranges_[i].table;
            QStringList sums;
            QVariantList params;
            qsizetype j = i;
            // Takes only neighbouring ranges of the same table, which keeps sums_ in the order of
            // ranges_. A body that asks for the sheet, the income statement and the sheet again
            // causes three queries.
            for (; j < ranges_.size() && ranges_[j].table == table; ++j) {
                // Both names come from the fixed list of work tables and balance columns.
                sums << QStringLiteral("SUM(CASE WHEN [GL COA Account No] >= ? AND [GL COA Account No] <= ? THEN %1 END)")
                            .arg(summed(table, ranges_[j].column));
                // Two values per range, in the order of its two question marks.
                params << ranges_[j].from << ranges_[j].to;
            }
            const QSqlRecord r = db_.recordOf(QStringLiteral("SELECT %1 FROM [%2]").arg(sums.join(QStringLiteral(", ")), table), params);
            // One sum is appended per range, so sums_[n] belongs to ranges_[n]; sum() relies on
            // that.
            for (qsizetype k = 0; k < j - i; ++k)
                sums_ << Money::fromStored(r.value(int(k)));
            i = j;
        }
        mode_ = Mode::Answering;
        body();
        // Inside the try, so a failing insert also puts the mode back.
        flushRows();
    } catch (...) {
        // Without the reset, later sums would keep answering from this batch, and later rows would
        // be held and never written.
        mode_ = Mode::Direct;
        held_.clear();
        throw;
    }
    mode_ = Mode::Direct;
}

void StatementLines::flushRows()
{
    // Three parameters a row make at most 150 a statement; 120 rows go out as 50, 50 and 20.
    constexpr qsizetype kPerStatement = 50;
    for (qsizetype first = 0; first < held_.size(); first += kPerStatement) {
        const qsizetype n = std::min(kPerStatement, held_.size() - first);
        QString sql = QStringLiteral("INSERT INTO [rptBalanceSheet] ([FieldName], [Amount], [Balance]) VALUES (?, ?, ?)");
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i) {
            // The statement's text already holds the placeholders of the first row.
            if (i > first)
                sql += QStringLiteral(", (?, ?, ?)");
            params << held_[i].label << figure(held_[i].amount) << figure(held_[i].balance);
        }
        db_.exec(sql, params);
    }
    held_.clear();
}

void StatementLines::writeRow(const QString& label, std::optional<Money> amount, std::optional<Money> balance)
{
    // The figures of the first pass are placeholders of 0, so the row is dropped; the second pass
    // brings it again with real amounts.
    if (mode_ == Mode::Gathering)
        return;
    if (mode_ == Mode::Answering) {
        held_.append(Row{label, amount, balance}); // IDs follow the order of the rows
        return;
    }
    db_.exec(QStringLiteral("INSERT INTO [rptBalanceSheet] ([FieldName], [Amount], [Balance]) VALUES (?, ?, ?)"),
             {label, figure(amount), figure(balance)});
}

// Direct mode queries at once, Gathering notes the range and answers 0, and Answering looks the
// range up among the sums already fetched.
Money StatementLines::sum(const QString& table, const QString& column, const QString& fromAccount, const QString& toAccount)
{
    if (mode_ != Mode::Direct) {
        const Range range{table, column, fromAccount, toAccount};
        // Ranges are equal when table, column and both account numbers match, so a sum asked for
        // twice is gathered once.
        const qsizetype at = ranges_.indexOf(range);
        if (mode_ == Mode::Gathering) {
            if (at < 0)
                ranges_.append(range);
            return Money();
        }
        // A range that was not gathered falls through to its own query, so it costs a round trip
        // but still gets its real sum.
        if (at >= 0)
            return sums_[at];
    }
    // Both names come from the fixed list of work tables and balance columns.
    return Money::fromStored(
        db_.scalar(QStringLiteral("SELECT SUM(%1) FROM [%2] WHERE [GL COA Account No] >= ? AND [GL COA Account No] <= ?")
                       .arg(summed(table, column), table),
                   {fromAccount, toAccount}));
}

// Answers the sum as well as writing it, so the caller can build section totals from the lines.
Money StatementLines::AddBalanceSheetLine(const QString& label, const QString& fromAccount, const QString& toAccount)
{
    const Money s = sum(GL_Report_Module::kWorkBalanceSheet, QStringLiteral("CY Balance"), fromAccount, toAccount);
    writeRow(label, s);
    return s;
}

Money StatementLines::AddIncomeStatementLine(const QString& label, const QString& fromAccount, const QString& toAccount)
{
    const Money s = SumIncomeStatementRange(fromAccount, toAccount);
    writeRow(label, s);
    return s;
}

Money StatementLines::SumIncomeStatementRange(const QString& fromAccount, const QString& toAccount)
{
    return sum(GL_Report_Module::kWorkIncomeStatement, QStringLiteral("CY YTD Balance"), fromAccount, toAccount);
}

// Shared by the four two-figure methods. Both sums come from the same table and follow each other,
// so batched() can put them in one query. A null label means that no row is written.
void StatementLines::twoFigures(const QString& table, const QString& first, const QString& second, const QString& fromAccount,
                                const QString& toAccount, Money& total, Money& secondTotal, bool subtract, const QString* label)
{
    const Money a = sum(table, first, fromAccount, toAccount);
    const Money b = sum(table, second, fromAccount, toAccount);
    if (label)
        writeRow(*label, a, b);
    // Only the totals feel `subtract`: with a total of 1000 and a sum of 300 the row shows 300 and
    // the total becomes 700.
    if (subtract) {
        total -= a;
        secondTotal -= b;
    } else {
        total += a;
        secondTotal += b;
    }
}

// Amount gets the current year and Balance the budget, each in the sign of its section.
void StatementLines::AddBalanceSheetBudgetLine(const QString& label, const QString& fromAccount, const QString& toAccount, Money& total,
                                               Money& secondTotal, bool subtract)
{
    twoFigures(GL_Report_Module::kWorkBalanceSheet, QStringLiteral("CY Balance"), QStringLiteral("BUD Balance"), fromAccount, toAccount,
               total, secondTotal, subtract, &label);
}

// As the budget line, with the previous year's balance as the second figure.
void StatementLines::AddBalanceSheetPriorYearLine(const QString& label, const QString& fromAccount, const QString& toAccount, Money& total,
                                                  Money& secondTotal, bool subtract)
{
    twoFigures(GL_Report_Module::kWorkBalanceSheet, QStringLiteral("CY Balance"), QStringLiteral("PY Balance"), fromAccount, toAccount,
               total, secondTotal, subtract, &label);
}

// Passes no label, so the range only moves the two totals and several ranges can go into one row.
void StatementLines::AddIncomeStatementBudgetLine(const QString& fromAccount, const QString& toAccount, Money& total, Money& secondTotal,
                                                  bool subtract)
{
    twoFigures(GL_Report_Module::kWorkIncomeStatement, QStringLiteral("CY YTD Balance"), QStringLiteral("BUD YTD Balance"), fromAccount,
               toAccount, total, secondTotal, subtract, nullptr);
}

// The previous year's year-to-date column takes the budget's place; no row is written.
void StatementLines::AddIncomeStatementPriorYearLine(const QString& fromAccount, const QString& toAccount, Money& total, Money& secondTotal,
                                                     bool subtract)
{
    twoFigures(GL_Report_Module::kWorkIncomeStatement, QStringLiteral("CY YTD Balance"), QStringLiteral("PY YTD Balance"), fromAccount,
               toAccount, total, secondTotal, subtract, nullptr);
}
