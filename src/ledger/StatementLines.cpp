/*
 * Sums ranges of accounts in the balance sheet and income statement work tables and writes
 * labelled figures as rows of rptBalanceSheet. CreateRptBalanceSheet comes first, since the rows
 * go into the table it makes. The one-figure methods return their sum and leave the totalling to
 * the caller, while the two-figure methods change running totals passed by reference. Lines of
 * both statements land in the same table, in the order of the calls.
 */
#include "ledger/StatementLines.h"

#include "ledger/GL_Report_Module.h"
#include "platform/db/Database.h"

namespace {

// An empty optional becomes an invalid QVariant, so a figure that was not given stays apart from
// one of zero.
QVariant figure(const std::optional<Money>& m)
{
    return m ? QVariant::fromValue(*m) : QVariant();
}

} // namespace

void StatementLines::CreateRptBalanceSheet()
{
    // The growing ID records the order in which the lines were written; the figures may be null,
    // for lines that have only a label or one figure.
    db_.createTempTable(kTable, QStringLiteral("[ID] INTEGER PRIMARY KEY AUTOINCREMENT, [FieldName] VARCHAR(200) DEFAULT NULL, "
                                               "[Amount] BIGINT DEFAULT NULL, [Balance] BIGINT DEFAULT NULL"));
}

void StatementLines::writeRow(const QString& label, std::optional<Money> amount, std::optional<Money> balance)
{
    db_.exec(QStringLiteral("INSERT INTO [rptBalanceSheet] ([FieldName], [Amount], [Balance]) VALUES (?, ?, ?)"),
             {label, figure(amount), figure(balance)});
}

// Both ends of the range count. The bounds are passed as text, and in a text column "150" lies
// between "1000" and "1999", so account numbers of unequal length can fall into a range
// unexpectedly.
Money StatementLines::sum(const QString& table, const QString& column, const QString& fromAccount, const QString& toAccount)
{
    // Both names come from the fixed list of work tables and balance columns.
    return Money::fromVariant(db_.scalar(QStringLiteral("SELECT SUM([%1]) FROM [%2] WHERE [GL COA Account No] >= ? AND [GL COA Account No] <= ?")
                                             .arg(column, table),
                                         {fromAccount, toAccount}));
}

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

// Writes no row, so a caller can use the figure in a calculation without showing it.
Money StatementLines::SumIncomeStatementRange(const QString& fromAccount, const QString& toAccount)
{
    return sum(GL_Report_Module::kWorkIncomeStatement, QStringLiteral("CY YTD Balance"), fromAccount, toAccount);
}

// The second figure goes into the Balance column. Without a label no row is written and only the
// totals move.
void StatementLines::twoFigures(const QString& table, const QString& first, const QString& second, const QString& fromAccount,
                                const QString& toAccount, Money& total, Money& secondTotal, bool subtract, const QString* label)
{
    const Money a = sum(table, first, fromAccount, toAccount);
    const Money b = sum(table, second, fromAccount, toAccount);
    if (label)
        writeRow(*label, a, b);
    // The sign touches the totals only, never the row. With sums 500 and 450 and totals 2000 and
    // 1900, subtracting leaves 1500 and 1450, while the row still shows 500 and 450.
    if (subtract) {
        total -= a;
        secondTotal -= b;
    } else {
        total += a;
        secondTotal += b;
    }
}

void StatementLines::AddBalanceSheetBudgetLine(const QString& label, const QString& fromAccount, const QString& toAccount, Money& total,
                                               Money& secondTotal, bool subtract)
{
    twoFigures(GL_Report_Module::kWorkBalanceSheet, QStringLiteral("CY Balance"), QStringLiteral("BUD Balance"), fromAccount, toAccount,
               total, secondTotal, subtract, &label);
}

void StatementLines::AddBalanceSheetPriorYearLine(const QString& label, const QString& fromAccount, const QString& toAccount, Money& total,
                                                  Money& secondTotal, bool subtract)
{
    twoFigures(GL_Report_Module::kWorkBalanceSheet, QStringLiteral("CY Balance"), QStringLiteral("PY Balance"), fromAccount, toAccount,
               total, secondTotal, subtract, &label);
}

void StatementLines::AddIncomeStatementBudgetLine(const QString& fromAccount, const QString& toAccount, Money& total, Money& secondTotal,
                                                  bool subtract)
{
    twoFigures(GL_Report_Module::kWorkIncomeStatement, QStringLiteral("CY YTD Balance"), QStringLiteral("BUD YTD Balance"), fromAccount,
               toAccount, total, secondTotal, subtract, nullptr);
}

void StatementLines::AddIncomeStatementPriorYearLine(const QString& fromAccount, const QString& toAccount, Money& total,
                                                     Money& secondTotal, bool subtract)
{
    twoFigures(GL_Report_Module::kWorkIncomeStatement, QStringLiteral("CY YTD Balance"), QStringLiteral("PY YTD Balance"), fromAccount,
               toAccount, total, secondTotal, subtract, nullptr);
}
