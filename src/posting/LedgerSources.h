// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "posting/GLPosting.h"

#include <QString>

// Where a ledger entry comes from: the beginning of its Document # and its Type, per posting routine.
// The Document # is the prefix followed by the number of the document, check or entry.
namespace LedgerSources {

struct Source {
    QString prefix;
    QString type;
    QString documentNo(const QString& number) const { return prefix + number; }
    // A header for GLPosting::post: Document # and Source the prefixed number, written by the system.
    GLPosting::Header header(const QString& number, const QString& reference = {}, const QString& description = {}) const
    {
        GLPosting::Header h;
        h.documentNo = documentNo(number);
        h.type = type;
        h.reference = reference;
        h.description = description;
        h.source = h.documentNo;
        h.systemGenerated = true;
        return h;
    }
};

// Inventory
inline const Source InventoryAdjustment{QStringLiteral("INV ADJ "), QStringLiteral("Inv Adjustment")};
inline const Source InventoryProduction{QStringLiteral("INV PRO "), QStringLiteral("Inv Production")};
// Sales posting
inline const Source Invoice{QStringLiteral("INV "), QStringLiteral("Invoice")};
inline const QString kServiceInvoiceType = QStringLiteral("SERINV"); // an invoice of document type "Service Invoice"
inline const Source CreditMemo{QStringLiteral("CREDIT MEMO "), QStringLiteral("Credit Memo")};
inline const Source Return{QStringLiteral("RET "), QStringLiteral("Return")};
inline const Source SalesMemo{QStringLiteral("SALES MEMO "), QStringLiteral("Sales Memo")};
// Customer cash receipts
inline const Source CashReceipt{QStringLiteral("CASH REC "), QStringLiteral("Cash Receipt")};
inline const Source NSF{QStringLiteral("NSF "), QStringLiteral("NSF ")};
// Receivables period work
inline const Source FinanceCharges{QStringLiteral("FC "), QStringLiteral("Finance Charges")};
// Purchase posting
inline const Source POCreditMemo{QStringLiteral("POCM "), QStringLiteral("Credit Memo")};
inline const Source Receiving{QStringLiteral("REC "), QStringLiteral("Receiving")};
inline const Source Voucher{QStringLiteral("VOU "), QStringLiteral("Voucher")};
inline const Source RMA{QStringLiteral("RMA "), QStringLiteral("RMA")};
inline const Source VoidVendorCheck{QStringLiteral("VOID "), QStringLiteral("Void Check")};
// Vendor payments
inline const Source CashPayment{QStringLiteral("CASH PAY "), QStringLiteral("Cash Payment")};
// Banking
inline const Source MiscDeposit{QStringLiteral("MDEP "), QStringLiteral("Misc Deposit")};
inline const Source Transfer{QStringLiteral("TRFR "), QStringLiteral("Transfer")};
inline const Source Withdrawal{QStringLiteral("WDRL "), QStringLiteral("Withdrawal")};
inline const Source BankReconciliation{QStringLiteral("BANK REC "), QStringLiteral("BANK")};
// Payroll
inline const Source PayrollEntry{QStringLiteral("Pyrl-"), QStringLiteral("Payroll Entry")};
inline const Source PayrollVoid{QStringLiteral("Payroll Void "), QStringLiteral("Void Check")};
// Journal entry: "GL " and the entry number with the date as "MMddyy"; the type once posted.
inline const Source JournalEntry{QStringLiteral("GL "), QStringLiteral("GL Entry")};

} // namespace LedgerSources
