// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/ChartOfAccounts.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>

namespace ChartOfAccounts {

namespace {

// Every money column of an account: the balance, then beginning and period amounts of the three sets.
QStringList amountColumns()
{
    // Gives 43 names: the balance, then 14 for each set, such as "GL COA CY Beginning Amt" and "GL
    // COA CY Period 1 Amt" up to period 13. DeleteRefusal tests each of them, so a money column
    // left out here would not hold back a deletion.
    QStringList cols{kBalance};
    for (const char* set : {"CY", "PY", "BUD"}) {
        cols << QStringLiteral("GL COA %1 Beginning Amt").arg(QLatin1String(set));
        for (int n = 1; n <= 13; ++n)
            cols << QStringLiteral("GL COA %1 Period %2 Amt").arg(QLatin1String(set)).arg(n);
    }
    return cols;
}

// Expects a query that selects a constant such as 1: a null in the first column of a found row
// could be mistaken for no row.
bool anyRow(Database& db, const QString& sql, const QVariantList& params)
{
    return db.scalar(sql, params).isValid();
}

// Setting columns that hold an account number: named "... Acct" (any case) in the settings tables.
QStringList accountColumnsOf(Database& db, const QString& table)
{
    QStringList out;
    for (const ColumnInfo& c : db.columns(table)) {
        const QString n = c.name.trimmed();
        // The blank before "acct" is part of the test, so a name that merely ends in those letters
        // does not match. "SYS COM GL Number" lacks the ending and is therefore named outright.
        if (n.endsWith(QLatin1String(" acct"), Qt::CaseInsensitive)
            || n.compare(QLatin1String("SYS COM GL Number"), Qt::CaseInsensitive) == 0)
            out << n;
    }
    return out;
}

bool namedIn(Database& db, const QString& table, const QStringList& columns, const QString& accountNo)
{
    // Without columns the WHERE clause would be empty and the statement invalid.
    if (columns.isEmpty() || !db.relationExists(table))
        return false;
    QStringList tests;
    QVariantList params;
    // Each column gets its own placeholder, so the same number is bound once per column: three
    // columns give three tests joined by OR and three parameters.
    for (const QString& c : columns) {
        tests << QStringLiteral("[%1] = ?").arg(c);
        params << accountNo;
    }
    return anyRow(db, QStringLiteral("SELECT 1 FROM [%1] WHERE %2").arg(table, tests.join(QStringLiteral(" OR "))), params);
}

} // namespace

// The texts are compared literally elsewhere: the trial balances leave out rows whose type is
// exactly "Report Title", so a changed spelling here would make new headings appear there as
// accounts.
const QStringList& AccountTypes()
{
    static const QStringList types{QStringLiteral("Accounts Receivable"),
                                   QStringLiteral("Accum Depreciation"),
                                   QStringLiteral("Cash"),
                                   QStringLiteral("Fixed Assets"),
                                   QStringLiteral("Inventory"),
                                   QStringLiteral("Other Assets"),
                                   QStringLiteral("Other Current Assets"),
                                   QStringLiteral("Accounts Payable"),
                                   QStringLiteral("Credit Cards Payable"),
                                   QStringLiteral("Long Term Liabilities"),
                                   QStringLiteral("Other Current Liabilities"),
                                   QStringLiteral("Taxes Payable"),
                                   QStringLiteral("Equity"),
                                   QStringLiteral("Sales"),
                                   QStringLiteral("Cost of Goods Sold"),
                                   QStringLiteral("Expense"),
                                   QStringLiteral("Report Title")};
    return types;
}

// The trial balances test for "Debit" alone; "Credit" and "N/A" are both netted as credit less
// debit.
const QStringList& BalanceTypes()
{
    static const QStringList types{QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("N/A")};
    return types;
}

// The position in this list is the sortColumn that ChartQuery takes, so reordering it changes what
// each number sorts by.
const QStringList& ChartColumns()
{
    static const QStringList cols{kAccountNo, kAccountName, kAssetType, kBalance, kBalanceType};
    return cols;
}

QString ChartQuery(int sortColumn)
{
    const QStringList& cols = ChartColumns();
    // A number outside the list, the default -1 included, falls back to the account number. Column
    // 3 sorts by balance and then by number; column 0 needs no second key. Only names from the
    // fixed list get into the statement.
    const QString order = sortColumn >= 0 && sortColumn < cols.size() ? cols[sortColumn] : kAccountNo;
    QStringList list;
    for (const QString& c : cols)
        list << QStringLiteral("[%1]").arg(c);
    // The number breaks ties, so that equal balances or types keep one order on both backends.
    return QStringLiteral("select %1 from [GL Chart Of Accounts] Order by [%2]%3")
        .arg(list.join(QLatin1Char(',')), order, order == kAccountNo ? QString() : QStringLiteral(", [GL COA Account No]"));
}

Money ComputedBalance(Database& db, const QString& accountNo)
{
    // A null amount counts as zero; without COALESCE a single null would make the whole sum null.
    // A beginning amount of 1000 with 250 in period 1, -50 in period 2 and nothing else gives
    // 1200.
    QStringList terms{QStringLiteral("COALESCE([GL COA CY Beginning Amt], 0)")};
    for (int n = 1; n <= 13; ++n)
        terms << QStringLiteral("COALESCE([GL COA CY Period %1 Amt], 0)").arg(n);
    return Money::fromStored(db.scalar(
        QStringLiteral("SELECT %1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?").arg(terms.join(QStringLiteral(" + "))),
        {accountNo}));
}

// The tests run in a fixed order and the first that applies supplies the message, so an account
// with several obstacles shows only one at a time. It only reads; DeleteAccount calls it under its
// row lock to keep the answer valid until the deletion.
QString DeleteRefusal(Database& db, const QString& accountNo)
{
    QStringList tests;
    // Each amount is tested by itself, not their sum: 100 in one period and -100 in another add up
    // to zero but still hold the account.
    for (const QString& c : amountColumns())
        tests << QStringLiteral("COALESCE([%1], 0) <> 0").arg(c);
    if (anyRow(db,
               QStringLiteral("SELECT 1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ? AND (%1)")
                   .arg(tests.join(QStringLiteral(" OR "))),
               {accountNo}))
        return QStringLiteral("The account carries amounts and can not be deleted.");
    if (anyRow(db, QStringLiteral("SELECT 1 FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = ?"), {accountNo}))
        return QStringLiteral("The account has ledger entries and can not be deleted.");
    if (anyRow(db, QStringLiteral("SELECT 1 FROM [GL Work Detail] WHERE [GW TRANSD Account] = ?"), {accountNo}))
        return QStringLiteral("The account has ledger lines waiting to be posted and can not be deleted.");
    // The bank table may be absent from a database, and querying it then would fail. An account
    // counts as a bank account by its ID or as the cash account of one.
    if (db.relationExists(QStringLiteral("BANK Accounts"))
        && anyRow(db, QStringLiteral("SELECT 1 FROM [BANK Accounts] WHERE [BANK ACCT ID] = ? OR [BANK ACCT GL Cash Acct] = ?"),
                  {accountNo, accountNo}))
        return QStringLiteral("The account is a bank account and can not be deleted.");

    struct Settings {
        QString table;
        QStringList columns; // empty: the "... Acct" columns of the table
    };
    const Settings settings[] = {
        {QStringLiteral("SYS Company"), {}},
        {QStringLiteral("Pyrl - Setup"), {}},
        {QStringLiteral("Pyrl - Payroll Items"), {QStringLiteral("Account"), QStringLiteral("Account2"), QStringLiteral("Account3")}},
        {QStringLiteral("LIST Credit Cards"), {QStringLiteral("LIST Account Number")}},
    };
    for (const Settings& s : settings) {
        // Comes before the column look-up, which reads the columns of the table.
        if (!db.relationExists(s.table))
            continue;
        const QStringList cols = s.columns.isEmpty() ? accountColumnsOf(db, s.table) : s.columns;
        if (namedIn(db, s.table, cols, accountNo))
            return QStringLiteral("The account is named in the settings [%1] and can not be deleted.").arg(s.table);
    }
    return {};
}

QString RenumberRefusal(Database& db, const QString& accountNo)
{
    // The guard in the database holds the rule also for the write that follows this test.
    QString refusal = DeleteRefusal(db, accountNo);
    // Relies on every refusal containing the words "can not be deleted". "The account carries
    // amounts and can not be deleted." becomes "The account carries amounts and its number can not
    // be changed."; a message worded otherwise would pass through unchanged. An empty refusal
    // stays empty.
    refusal.replace(QStringLiteral("can not be deleted"), QStringLiteral("its number can not be changed"));
    return refusal;
}

QString DeleteAccount(Database& db, const QString& accountNo)
{
    Transaction t(db, Transaction::Mode::Immediate);
    // The row lock first, the same one a posting takes on the accounts it adds to: a posting still open
    // elsewhere commits before the tests below read its lines, and one that comes later waits and then
    // finds the account gone.
    db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = [GL COA Account Balance] "
                           "WHERE [GL COA Account No] = ?"),
            {accountNo});
    QString refusal = DeleteRefusal(db, accountNo);
    // Leaves before the commit, so a refused account keeps its row and its totals.
    if (!refusal.isEmpty())
        return refusal;
    db.exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"), {accountNo});
    // Totals of debits and credits that cancelled out leave no amount behind; they go with the account.
    db.exec(QStringLiteral("DELETE FROM [GL Account Totals] WHERE [GL ACT Account] = ?"), {accountNo});
    // The account and its totals go in one commit, so neither is deleted without the other.
    t.commit();
    return {};
}

} // namespace ChartOfAccounts
