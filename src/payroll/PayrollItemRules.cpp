// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/PayrollItemRules.h"

namespace PayrollItemRules {

const QStringList& Types()
{
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid and callers can hold it. The two lists below work the same way.
    static const QStringList l{QStringLiteral("Addition"), QStringLiteral("Deduction"), QStringLiteral("State Tax"),
                               QStringLiteral("Local Tax")};
    return l;
}

const QStringList& Bases()
{
    static const QStringList l{QStringLiteral("Gross"), QStringLiteral("AGI"), QStringLiteral("Net")};
    return l;
}

const QStringList& Trackings()
{
    static const QStringList l{QStringLiteral("User Defined or None"),
                               QStringLiteral("Compensation"),
                               QStringLiteral("Non-Taxable Sick Pay"),
                               QStringLiteral("Advanced EIC"),
                               QStringLiteral("401K Plan"),
                               QStringLiteral("Other"),
                               QStringLiteral("Tips"),
                               QStringLiteral("Qualified Moving Expense"),
                               QStringLiteral("Other Moving Expense"),
                               QStringLiteral("State Income Tax"),
                               QStringLiteral("Local Income Tax"),
                               QStringLiteral("403(b) Plan"),
                               QStringLiteral("408(k)(6) SEP Plan"),
                               QStringLiteral("Elective 457(b) Plan"),
                               QStringLiteral("501(c)(18))d) Plan"),
                               QStringLiteral("SEC 457 Distribution"),
                               QStringLiteral("Fringe Benefits")};
    return l;
}

// The type is tested first and the basis only within "Addition" and "Deduction"; for the two taxes
// it has no effect. Comparisons are exact and case-sensitive. For example, "Deduction" with "Net"
// gives "Credit Account" and "AfterTax Deduction", while "Addition" with "Net" gives "Debit
// Account" and "Reimbursement".
Captions CaptionsFor(const QString& type, const QString& basis)
{
    const QString debit = QStringLiteral("Debit Account");
    const QString credit = QStringLiteral("Credit Account");
    if (type == QLatin1String("Addition")) {
        if (basis == QLatin1String("Gross"))
            return {debit, QStringLiteral("Taxable Income")};
        if (basis == QLatin1String("AGI"))
            return {debit, QStringLiteral("NonTaxable Income")};
        if (basis == QLatin1String("Net"))
            return {debit, QStringLiteral("Reimbursement")};
        // A basis that is empty or not in Bases() still settles the account caption, since the
        // type alone decides that; only the description stays empty.
        return {debit, {}};
    }
    if (type == QLatin1String("Deduction")) {
        if (basis == QLatin1String("Gross"))
            return {credit, QStringLiteral("NonTaxable Deduction")};
        if (basis == QLatin1String("AGI") || basis == QLatin1String("Net"))
            return {credit, QStringLiteral("AfterTax Deduction")};
        return {credit, {}};
    }
    if (type == QLatin1String("State Tax"))
        return {credit, QStringLiteral("State Tax")};
    if (type == QLatin1String("Local Tax"))
        return {credit, QStringLiteral("Local Tax")};
    // An empty type and an unknown one differ: the empty type puts the neutral "Account" on the
    // label, the unknown one below returns no caption, so the label keeps what it shows.
    if (type.isEmpty())
        return {QStringLiteral("Account"), {}};
    return {std::nullopt, {}};
}

// Tests the fields in table order and stops at the first empty one: with both basis and
// description empty, the message names "Basis" alone. Text is not trimmed, so a field holding only
// spaces counts as filled.
QString MissingField(const QString& account, const QString& type, const QString& basis, const QString& tracking, const QString& description)
{
    // The pairs refer to the caller's strings without copying them, so the table must not outlive
    // this call.
    const std::pair<const QString&, const char*> fields[] = {
        {account, "Account"}, {type, "Type"}, {basis, "Basis"}, {tracking, "Item Tracking"}, {description, "Description:"}};
    for (const auto& [text, name] : fields)
        if (text.isEmpty())
            return QStringLiteral("There is an empty data in ") + QLatin1String(name);
    return {};
}

} // namespace PayrollItemRules
