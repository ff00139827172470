// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two sides of the books, receivables and payables, as the aging benchmark fills them and its floors
// read them: their tables have the same shape under names of their own. A statement names what differs by
// a token in braces, which sideSql() replaces; everything else it writes once for both.
#include <QString>

struct BenchSide {
    const char* name;      // receivables, payables
    QString partyColumn;   // the work table's party column: Customer ID, Vendor ID
    QString partyPrefix;   // the parties' own IDs: C, V
    QString documentType;  // the documents filled: Invoice, Voucher
    QString settings;      // the company settings' word for the side's aging: Sales, Purchase
    QString tokens[13][2]; // token, name
};

// {side}: the prefix of the payment header and cross reference tables and of their columns (AR, AP);
// {doc}: the documents' column prefix for the columns both sides name alike (Date, Document Type,
// Description).
inline const BenchSide& receivablesSide()
{
    static const BenchSide side{"receivables",
                                QStringLiteral("Customer ID"),
                                QStringLiteral("C"),
                                QStringLiteral("Invoice"),
                                QStringLiteral("Sales"),
                                {{QStringLiteral("{side}"), QStringLiteral("AR")},
                                 {QStringLiteral("{parties}"), QStringLiteral("[AR Customer]")},
                                 {QStringLiteral("{partyId}"), QStringLiteral("[AR CUST Customer ID]")},
                                 {QStringLiteral("{partyName}"), QStringLiteral("[AR CUST Name]")},
                                 {QStringLiteral("{documents}"), QStringLiteral("[AR Sales]")},
                                 {QStringLiteral("{doc}"), QStringLiteral("AR SALE")},
                                 {QStringLiteral("{docParty}"), QStringLiteral("[AR SALE Customer ID]")},
                                 {QStringLiteral("{docKey}"), QStringLiteral("[AR SALE Document #]")},
                                 {QStringLiteral("{docExt}"), QStringLiteral("[AR SALE Ext Document #]")},
                                 {QStringLiteral("{docTotal}"), QStringLiteral("[AR SALE Total]")},
                                 {QStringLiteral("{docPosted}"), QStringLiteral("[AR SALE Posted YN]")},
                                 {QStringLiteral("{payParty}"), QStringLiteral("[AR PAY Customer No]")},
                                 {QStringLiteral("{payCancelled}"), QStringLiteral("[AR PAY NSF]")}}};
    return side;
}

inline const BenchSide& payablesSide()
{
    static const BenchSide side{"payables",
                                QStringLiteral("Vendor ID"),
                                QStringLiteral("V"),
                                QStringLiteral("Voucher"),
                                QStringLiteral("Purchase"),
                                {{QStringLiteral("{side}"), QStringLiteral("AP")},
                                 {QStringLiteral("{parties}"), QStringLiteral("[AP Vendor]")},
                                 {QStringLiteral("{partyId}"), QStringLiteral("[AP VEN ID]")},
                                 {QStringLiteral("{partyName}"), QStringLiteral("[AP VEN Name]")},
                                 {QStringLiteral("{documents}"), QStringLiteral("[AP Purchase]")},
                                 {QStringLiteral("{doc}"), QStringLiteral("AP PO")},
                                 {QStringLiteral("{docParty}"), QStringLiteral("[AP PO Vendor ID]")},
                                 {QStringLiteral("{docKey}"), QStringLiteral("[AP PO Document No]")},
                                 {QStringLiteral("{docExt}"), QStringLiteral("[AP PO Ext Document No]")},
                                 {QStringLiteral("{docTotal}"), QStringLiteral("[AP PO Total Amount]")},
                                 {QStringLiteral("{docPosted}"), QStringLiteral("[AP PO Posted YN]")},
                                 {QStringLiteral("{payParty}"), QStringLiteral("[AP PAY Vendor No]")},
                                 {QStringLiteral("{payCancelled}"), QStringLiteral("[AP PAY Void]")}}};
    return side;
}

// The statement with the side's names in place of its tokens.
inline QString sideSql(const BenchSide& side, QString sql)
{
    for (const auto& [token, name] : side.tokens)
        sql.replace(token, name);
    return sql;
}
