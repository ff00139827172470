// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/TemplateCharts.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QSqlRecord>
#include <optional>

namespace TemplateCharts {

namespace {

// The account number as a whole number in decimal digits, when it is one ("0111000" gives "111000").
std::optional<QString> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Tested character by character because toULongLong() alone would take a leading sign. A
    // number with a dash or a point, such as 1000-10, is refused too.
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    // Digits that exceed 64 bits are treated as no whole number rather than cut short.
    if (!ok)
        return std::nullopt;
    return QString::number(n);
}

} // namespace

// These texts are also the endings of the template names: Industries() searches for them and
// Load() appends them.
const QStringList& BusinessTypes()
{
    static const QStringList types{QStringLiteral("C Corp"), QStringLiteral("S Corp"), QStringLiteral("Partnership")};
    return types;
}

// A single row in the view is enough to refuse, so the query stops at the first; no valid value
// means the view is empty.
bool MayReplaceChart(Database& db)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM [projSYSSetupCOA] LIMIT 1")).isValid();
}

QStringList Industries(Database& db, const QString& businessType)
{
    QStringList out;
    const QString marker = QStringLiteral("- ") + businessType;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL COA Industry] FROM [projGLCOAIndustry] ORDER BY [GL COA Industry]"))) {
        const QString v = r.value(0).toString();
        const qsizetype p = v.indexOf(marker);
        // Cuts off the space before the dash as well: in "Retail - C Corp" the marker is at 7, so
        // the first 6 characters, "Retail", remain. qMax keeps the length from going negative when
        // the marker stands at the start.
        if (p >= 0)
            out << v.left(qMax<qsizetype>(0, p - 1));
    }
    return out;
}

// Works in two passes: first it adds records for the cash accounts that lack one, then it deletes
// those whose id matches no account. Load() calls it after the new accounts are in, since both
// passes read the chart as it stands.
BankCards CreateBankCards(Database& db)
{
    BankCards result;
    // Holds the ids of all bank records, including those added below, and is walked again by the
    // deleting pass.
    QSet<QString> banks;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [BANK ACCT ID] FROM [BANK Accounts]")))
        banks.insert(r.value(0).toString());

    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [projGLCOACash] "
                                                      "ORDER BY [GL COA Account No]"))) {
        const std::optional<QString> id = wholeNumber(r.value(0).toString());
        // An existing record is left untouched, so its check number and other columns survive.
        if (!id || banks.contains(*id))
            continue;
        // A missing name is stored as an empty text, not as a null string. The id serves as the
        // cash account too.
        db.exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Number], "
                               "[BANK ACCT Next Check No], [BANK ACCT GL Cash Acct]) VALUES (?, ?, ?, ?, ?)"),
                {*id, r.isNull(1) ? QString(QLatin1String("")) : r.value(1).toString(), QStringLiteral("0"), 0, *id});
        // Keeps two account numbers that differ only in leading zeros from inserting the same id
        // twice.
        banks.insert(*id);
        ++result.created;
    }

    QSet<QString> accounts;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts]")))
        accounts.insert(r.value(0).toString());
    for (const QString& bank : std::as_const(banks)) {
        const std::optional<QString> m = wholeNumber(bank);
        // The id is compared as stored and then as a whole number, so a record 0111000 stays when
        // the chart has 111000.
        if (accounts.contains(bank) || (m && accounts.contains(*m)))
            continue;
        db.exec(QStringLiteral("DELETE FROM [BANK Accounts] WHERE [BANK ACCT ID] = ?"), {bank});
        ++result.removed;
    }
    return result;
}

// Goes through a fixed table of rules, one per setting, and writes each setting whether or not an
// account was found.
int PointPayrollAccounts(Database& db)
{
    struct Rule {
        const char* column;   // a fixed column of [Pyrl - Setup]
        const char* type;     // [GL COA Asset Type]
        const char* names[2]; // LIKE patterns on the account name, tried in order (null: none)
    };
    // The patterns are in lower case because the query lowers the account name before LIKE. The
    // payroll cash account falls back to "%", which is any Cash account; the wage settings try
    // salaries before wages.
    static const Rule rules[] = {
        {"PYRL CASH ACCT", "Cash", {"%payroll%", "%"}},
        {"FIT PAY ACCT", "Taxes Payable", {"%federal income tax%", nullptr}},
        {"FICA PAY ACCT", "Taxes Payable", {"%fica%", nullptr}},
        {"SUI PAY ACCT", "Taxes Payable", {"%sui%", nullptr}},
        {"FUTA PAY ACCT", "Taxes Payable", {"%futa%", nullptr}},
        {"FICA EXP ACCT", "Expense", {"%payroll tax%", nullptr}},
        {"SUI EXP ACCT", "Expense", {"%payroll tax%", nullptr}},
        {"FUTA EXP ACCT", "Expense", {"%payroll tax%", nullptr}},
        {"SALES EXP ACCT", "Expense", {"%salar%", "%wage%"}},
        {"OFFICE EXP ACCT", "Expense", {"%salar%", "%wage%"}},
        {"WHSE EXP ACCT", "Expense", {"%salar%", "%wage%"}},
        {"PROD EXP ACCT", "Expense", {"%salar%", "%wage%"}},
        {"WAGES PAY ACCT", "Other Current Liabilities", {"%wages payable%", nullptr}},
    };
    int pointed = 0;
    for (const Rule& r : rules) {
        // Starts as a null text, which is what the setting receives when no pattern matches.
        QVariant account(QMetaType::fromType<QString>());
        for (const char* pattern : r.names) {
            if (!pattern)
                break;
            // When several accounts match, the first in the order of the account numbers is taken,
            // so the choice is repeatable.
            const QVariant found = db.scalar(QStringLiteral(
                                                 "SELECT [GL COA Account No] FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] = ? "
                                                 "AND LOWER([GL COA Account Name]) LIKE ? ORDER BY [GL COA Account No] LIMIT 1"),
                                             {QString::fromLatin1(r.type), QString::fromLatin1(pattern)});
            if (found.isValid() && !found.isNull()) {
                account = found.toString();
                ++pointed;
                // The first pattern that finds an account wins; later ones are only fallbacks.
                break;
            }
        }
        // Runs without a match too, so a setting cannot keep an account number of the chart just
        // replaced. There is no WHERE: every row of the table is set.
        db.exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [%1] = ?").arg(QLatin1String(r.column)), {account});
    }
    return pointed;
}

// Checks everything that can refuse the load before the first delete, then empties, fills, and
// adjusts banks and payroll. A refusal or an unknown template comes back in the result; a database
// failure leaves as an exception.
LoadResult Load(Database& db, const QString& industry, const QString& businessType)
{
    LoadResult result;
    // Must match the stored name exactly: "Retail" and "S Corp" look for "Retail - S Corp".
    const QString name = industry.trimmed() + QStringLiteral(" - ") + businessType;
    // Opened before the guard, so the test and the deletes belong to one transaction. The early
    // returns below leave without a commit.
    Transaction t(db, Transaction::Mode::Immediate);
    if (!MayReplaceChart(db)) {
        result.refused = true;
        result.message = kHasBalances;
        return result;
    }
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Industry Chart Of Accounts] WHERE [GL COA Industry] = ?"), {name})
                         .toInt();
    // Tested before the deletes, since a name without a template would otherwise leave the chart
    // empty.
    if (rows == 0) {
        result.message = QStringLiteral("There is no chart of accounts for %1.").arg(name);
        return result;
    }

    // Each next() stands directly before the write it counts. A new step in between shifts the
    // numbers described at kFaultPoint.
    FaultSeam::Writes writes(db, kFaultPoint);
    writes.next();
    db.exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    writes.next();
    db.exec(QStringLiteral("DELETE FROM [GL Account Totals]"));
    // One balance and three sets of 14 amounts make 43 columns. They are named because the
    // template supplies no amounts; the order of the sets does not matter, as each gets 0.
    QStringList zeroCols{QStringLiteral("[GL COA Account Balance]")};
    for (const char* set : {"CY", "BUD", "PY"}) {
        zeroCols << QStringLiteral("[GL COA %1 Beginning Amt]").arg(QLatin1String(set));
        for (int n = 1; n <= 13; ++n)
            zeroCols << QStringLiteral("[GL COA %1 Period %2 Amt]").arg(QLatin1String(set)).arg(n);
    }
    QStringList zeros;
    // One zero per column, counted from the list itself, so the INSERT and SELECT lists keep the
    // same length.
    for (qsizetype i = 0; i < zeroCols.size(); ++i)
        zeros << QStringLiteral("0");
    writes.next();
    // The row count answered by exec() is reported as the number of accounts. Missing template
    // texts become empty ones, while the two report levels are copied as they are, NULL included.
    result.accounts = db.exec(
        QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type], "
                       "[GL COA Balance Type], [GL COA Report Level], [GL COA Reporting Level], [GL COA Inactive YN], %1) "
                       "SELECT COALESCE([GL COA Account No], ''), COALESCE([GL COA Account Name], ''), COALESCE([GL COA Asset Type], ''), "
                       "COALESCE([GL COA Balance Type], ''), [GL COA Report Level], [GL COA Reporting Level], 0, %2 "
                       "FROM [GL Industry Chart Of Accounts] WHERE [GL COA Industry] = ? ORDER BY [GL IND ID]")
            .arg(zeroCols.join(QStringLiteral(", ")), zeros.join(QStringLiteral(", "))),
        {name});
    writes.next();
    // Both steps search the new chart, so they must follow the insert; they precede the commit so
    // that a failure in either also undoes the chart.
    result.banks = CreateBankCards(db);
    PointPayrollAccounts(db);
    t.commit();
    // Set only after the commit, so a commit that throws never reports success.
    result.ok = true;
    return result;
}

} // namespace TemplateCharts
