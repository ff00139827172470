// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollLedgerEntry.h"

#include "payroll/engine/PaycheckValues.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace PayrollLedgerEntry {

namespace {

using PaycheckValues::money;
using PaycheckValues::text;

struct SetupAccount {
    const char* column;
    const char* message;
};

// The setup's accounts of the fixed lines, in the order the lines are written.
const SetupAccount kFicaExpense{"FICA EXP ACCT", "Enter a FICA Expense Account in Payroll Setup!"};
const SetupAccount kFutaExpense{"FUTA EXP ACCT", "Enter a FUTA Expense Account in Payroll Setup!"};
const SetupAccount kSuiExpense{"SUI EXP ACCT", "Enter a SUI Expense Account in Payroll Setup!"};
const SetupAccount kFicaPayable{"FICA PAY ACCT", "Enter a FICA Payable Account in Payroll Setup!"};
const SetupAccount kFitPayable{"FIT PAY ACCT", "Enter a FIT Payable Account in Payroll Setup!"};
const SetupAccount kFutaPayable{"FUTA PAY ACCT", "Enter a FUTA Payable Account in Payroll Setup!"};
const SetupAccount kSuiPayable{"SUI PAY ACCT", "Enter a SUI Payable Account in Payroll Setup!"};
const SetupAccount kFixed[] = {kFicaExpense, kFutaExpense, kSuiExpense, kFicaPayable, kFitPayable, kFutaPayable, kSuiPayable};

const QString kNoWageAccount = QStringLiteral("Enter GL posting accounts in payroll setup!");

// A sum or difference beyond the range of an amount stays out of range, so the posting refuses it.
Money plus(Money a, Money b)
{
    return a.plus(b).value_or(Money::fromUnits(INT64_MIN));
}
Money minus(Money a, Money b)
{
    return a.minus(b).value_or(Money::fromUnits(INT64_MIN));
}

QString itemMessage(const QString& description, bool employer)
{
    return QStringLiteral("Payroll item'  %1'  %2")
        .arg(description, employer ? QStringLiteral("needs an employer account number") : QStringLiteral("needs an account number"));
}

// The wage account of a department, by its exact name.
QString wageColumn(const QString& department)
{
    if (department == QLatin1String("Office"))
        return QStringLiteral("OFFICE EXP ACCT");
    if (department == QLatin1String("Sales"))
        return QStringLiteral("SALES EXP ACCT");
    if (department == QLatin1String("Warehouse"))
        return QStringLiteral("WHSE EXP ACCT");
    if (department == QLatin1String("Production"))
        return QStringLiteral("PROD EXP ACCT");
    return {};
}

// Which employee and which box the wage account is missing for, so the bookkeeper knows where to go.
QString wageAccountHint(const QString& employee, const QString& department)
{
    if (wageColumn(department).isEmpty())
        return QStringLiteral("\n\nEmployee %1 has no department (Department: on the Additions/Earnings page of Setup Employee); "
                              "the department chooses the wage account.")
            .arg(employee.trimmed());
    return QStringLiteral("\n\nEmployee %1 is in the %2 department, and the %2 wage account (%3) of Payroll Setup is empty.")
        .arg(employee.trimmed(), department, wageColumn(department));
}

// The message of a missing wage account of an employee's department; empty when the account is set.
QString wageAccountMissing(const QSqlRecord& setup, const QString& employee, const QString& department)
{
    const QString column = wageColumn(department);
    if (!setup.isEmpty() && !column.isEmpty() && !text(setup, column).trimmed().isEmpty())
        return {};
    return kNoWageAccount + wageAccountHint(employee, department);
}

QSqlRecord setupRow(Database& db)
{
    return db.recordOf(QStringLiteral("SELECT * FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID] LIMIT 1"));
}

} // namespace

QString MissingWageAccount(Database& db, const QString& employeeId)
{
    const QVariant department = db.scalar(QStringLiteral(
                                              "SELECT [DEPARTMENT] FROM [Pyrl - Employee Data] WHERE LOWER([EMP ID]) = LOWER(?)"),
                                          {employeeId});
    return wageAccountMissing(setupRow(db), employeeId, department.toString());
}

Lines Build(Database& db, const QString& bankAccountId)
{
    Lines out;
    const QSqlRecord setup = setupRow(db);
    auto setupAccount = [&](const QString& column) {
        return setup.isEmpty() || column.isEmpty() ? QString() : text(setup, column).trimmed();
    };
    auto fixed = [&](const SetupAccount& a) { return setupAccount(QString::fromLatin1(a.column)); };

    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM [Pyrl - Register Query] ORDER BY [ID]"));
    if (rows.isEmpty())
        return out;
    // Every setup account is needed whatever the amounts.
    for (const SetupAccount& a : kFixed) {
        if (fixed(a).isEmpty()) {
            out.missing = QString::fromLatin1(a.message);
            return out;
        }
    }
    auto fail = [&](const QString& message) {
        out.checks.clear();
        out.missing = message;
        return out;
    };

    for (qsizetype i = 0; i < rows.size();) {
        const QSqlRecord& first = rows[i];
        Check check;
        check.id = first.value(QStringLiteral("ID")).toLongLong();
        const Money ficaEr = money(first, QStringLiteral("FICAER")), fica = money(first, QStringLiteral("FICA"));
        const Money futa = money(first, QStringLiteral("FUTA")), sui = money(first, QStringLiteral("SUI"));
        const Money fit = money(first, QStringLiteral("FIT")), net = money(first, QStringLiteral("NETPAY"));
        const Money gross = money(first, QStringLiteral("GROSS"));
        check.lines = {
            {fixed(kFicaExpense), ficaEr, {}}, {fixed(kFutaExpense), futa, {}},
            {fixed(kSuiExpense), sui, {}},     {fixed(kFicaPayable), {}, plus(ficaEr, fica)},
            {fixed(kFitPayable), {}, fit},     {fixed(kFutaPayable), {}, futa},
            {fixed(kSuiPayable), {}, sui},     {bankAccountId, {}, net},
        };
        Money additions;
        for (; i < rows.size() && rows[i].value(QStringLiteral("ID")).toLongLong() == check.id; ++i) {
            const QSqlRecord& item = rows[i];
            if (text(item, QStringLiteral("PyrlItemID")).isEmpty())
                continue;
            const QString description = text(item, QStringLiteral("Description"));
            const QString account = text(item, QStringLiteral("Account")).trimmed();
            if (account.isEmpty())
                return fail(itemMessage(description, false));
            const QString type = text(item, QStringLiteral("Type"));
            const QVariant basis = item.value(QStringLiteral("Basis"));
            const bool employer = PaycheckValues::real(item, QStringLiteral("EmployerYN")) != 0;
            const Money amount = money(item, QStringLiteral("TotalAmount"));
            const Money employerAmount = money(item, QStringLiteral("TotalAmountEmployer"));
            const bool addition = type == QLatin1String("Addition"), deduction = type == QLatin1String("Deduction");
            if (addition || deduction) {
                check.lines.append(addition ? Line{account, amount, {}} : Line{account, {}, amount});
                if (employer) {
                    const QString debitAccount = text(item, QStringLiteral("Account2")).trimmed();
                    const QString creditAccount = text(item, QStringLiteral("Account3")).trimmed();
                    if (debitAccount.isEmpty() || creditAccount.isEmpty())
                        return fail(itemMessage(description, true));
                    check.lines.append({debitAccount, employerAmount, {}});
                    check.lines.append({creditAccount, {}, employerAmount});
                }
                if (addition && !basis.isNull() && basis.toString() != QLatin1String("Net"))
                    additions = plus(additions, amount);
            } else if (type == QLatin1String("State Tax") || type == QLatin1String("Local Tax")) {
                check.lines.append({account, {}, amount});
            }
        }
        const QString department = text(first, QStringLiteral("DEPARTMENT"));
        const QString wageAccount = setupAccount(wageColumn(department));
        if (wageAccount.isEmpty())
            return fail(wageAccountMissing(setup, text(first, QStringLiteral("EMP ID")), department));
        // Additions outside the Net pass are in gross already and have their own debit.
        check.lines.append({wageAccount, minus(gross, additions), {}});
        out.checks.append(check);
    }
    return out;
}

QString NextDocumentNumber(Database& db)
{
    qlonglong highest = 0;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [GL TRANS Document #] FROM [GL Transaction] WHERE [GL TRANS Type] = 'Payroll'"))) {
        bool ok = false;
        const qlonglong n = r.value(0).toString().mid(5).trimmed().toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return QStringLiteral("Pyrl-%1").arg(highest + 1);
}

QList<Line> NetPerAccount(const QList<Line>& lines)
{
    QList<Line> sums;
    for (const Line& l : lines) {
        auto it = std::find_if(sums.begin(), sums.end(), [&](const Line& s) { return s.account == l.account; });
        if (it == sums.end())
            sums.append({l.account, minus(l.debit, l.credit), {}});
        else
            it->debit = plus(it->debit, minus(l.debit, l.credit));
    }
    QList<Line> out;
    for (const Line& s : sums) {
        if (!s.debit.inRange())
            out.append(s);
        else if (s.debit > Money())
            out.append({s.account, s.debit, {}});
        else if (s.debit < Money())
            out.append({s.account, {}, -s.debit});
    }
    return out;
}

GLPosting::Outcome Post(Database& db, const Lines& lines, const QHash<qlonglong, int>& checkNumbers, const QString& bankAccountId,
                        const QDate& checkDate)
{
    // Each check is netted on its own, so an account debited on one check and credited on another keeps
    // both sides in the entry.
    GLPosting posting;
    for (const Check& c : lines.checks)
        for (const Line& l : NetPerAccount(c.lines))
            posting.stage(l.account, l.debit, l.credit);
    GLPosting::Header header;
    header.documentNo = NextDocumentNumber(db);
    header.type = QStringLiteral("Payroll");
    header.reference = QStringLiteral("Payroll Entry");
    header.description = QStringLiteral("Payroll Entry");
    GLPosting::Outcome outcome = posting.post(db, header, checkDate);
    if (!outcome)
        return outcome;
    for (const Check& c : lines.checks) {
        for (const Line& l : c.lines)
            db.exec(QStringLiteral(
                        "INSERT INTO [Pyrl - GL Trans Detail Work] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                        "[GL TRANSD Credit Amount], [GL TRANSD Project], [BankAcctNumber], [CheckNumber]) VALUES (?, ?, ?, ?, '0', ?, ?)"),
                    {outcome.entryNo, l.account, PaycheckValues::bind(l.debit), PaycheckValues::bind(l.credit), bankAccountId,
                     checkNumbers.value(c.id)});
    }
    return outcome;
}

GLPosting::Outcome Reverse(Database& db, int entryNo, const QDate& date)
{
    GLPosting posting(GLPosting::Condense::None);
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], "
                                                      "[GL TRANSD Project] FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? "
                                                      "ORDER BY [GL TRANSD ID]"),
                                       {entryNo}))
        posting.stage(r.value(0).toString(), money(r, QStringLiteral("GL TRANSD Credit Amount")),
                      money(r, QStringLiteral("GL TRANSD Debit Amount")),
                      r.value(3).isNull() ? std::nullopt : std::optional<QString>(r.value(3).toString()));
    const QString documentNo =
        db.scalar(QStringLiteral("SELECT [GL TRANS Document #] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo}).toString();
    GLPosting::Header header;
    header.documentNo = QStringLiteral("Payroll Void ") + documentNo;
    header.type = QStringLiteral("Void Check");
    header.reference = documentNo;
    header.description = QStringLiteral("Payroll Entry");
    header.source = QStringLiteral("Payroll");
    GLPosting::Outcome outcome = posting.post(db, header, date);
    if (outcome)
        db.exec(QStringLiteral("DELETE FROM [Pyrl - GL Trans Detail Work] WHERE [GL TRANSD Number] = ?"), {entryNo});
    return outcome;
}

} // namespace PayrollLedgerEntry
