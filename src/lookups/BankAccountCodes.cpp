// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/BankAccountCodes.h"

#include "platform/db/CompanyDb.h"
#include "posting/AccountBalances.h"
#include "posting/PaymentPosting.h"

namespace BankAccountCodes {

namespace {

using T = HandBackTarget;

// A using-declaration cannot bring a class's static function into a namespace, so box and
// boxAndLabel are constant pointers to the factory functions.
constexpr auto box = &HandBackRoute::box;                 // NOLINT(readability-identifier-naming): called as the route function it names
constexpr auto boxAndLabel = &HandBackRoute::boxAndLabel; // NOLINT(readability-identifier-naming): likewise

// The opening-balance payments take the account into the Bank column of their grid's current row, but
// only one a customer's receipt may be kept in, or a vendor's payment drawn on; another is refused and the
// cell emptied.
HandBackRoute openingBalanceBank(int code, const QString& form, bool receipt)
{
    HandBackRoute r{code, form, {T::cell(QStringLiteral("grdDataGrid"), 1)}, {}, {}, {}};
    // apply() runs this test at each choice, with the account ID from the list's first column; an
    // empty result accepts it. receipt is captured by value because the route outlives this call.
    r.refusalOf = [receipt](const PickRow& row) {
        return receipt ? PaymentPosting::ReceiptAccountRefusal(CompanyDb::db(), row.text(0))
                       : PaymentPosting::CashAccountRefusal(CompanyDb::db(), row.text(0));
    };
    // The message text stays empty here: apply() shows the reason refusalOf returned and takes
    // only the title, icon and buttons from this.
    r.refusal = {{}, QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok};
    return r;
}

QList<HandBackRoute> routes()
{
    const QString purchases = QStringLiteral("frm_SYS_Setup_Purchases");
    const QString sales = QStringLiteral("frm_SYS_Setup_Sales");
    // A code may appear once per form, since find() returns the first route that matches both.
    // Codes 34 and 35 are two codes that fill the same sales box.
    QList<HandBackRoute> r{
        box(1, QStringLiteral("frm_AR_Customer"), QStringLiteral("txtFields(18)")),
        box(2, QStringLiteral("frm_AR_Order_Entry"), QStringLiteral("txtFields(35)")),
        box(3, QStringLiteral("frm_AR_Sales_Entry"), QStringLiteral("txtFields(35)")),
        box(6, QStringLiteral("frm_AR_Sales_Memo_Entry"), QStringLiteral("txtFields(35)")),
        box(8, QStringLiteral("frm_AP_Receiving_Entry"), QStringLiteral("txtFields(35)")),
        box(9, QStringLiteral("frm_AP_Voucher_Entry"), QStringLiteral("txtFields(35)")),
        box(11, QStringLiteral("frm_AP_RMA_Entry"), QStringLiteral("txtFields(35)")),
        box(39, purchases, QStringLiteral("txtFields(0)")),
        box(34, sales, QStringLiteral("txtFields(10)")),
        box(35, sales, QStringLiteral("txtFields(10)")),
        box(37, sales, QStringLiteral("txtFields(11)")),
        box(40, sales, QStringLiteral("txtFields(12)")),
        box(100, sales, QStringLiteral("txtFields(100)")),
        boxAndLabel(36, QStringLiteral("frm_Pay_Voids"), QStringLiteral("txtFields(0)"), QStringLiteral("lblAccts")),
        boxAndLabel(41, QStringLiteral("frm_Bank_Reconciliation"), QStringLiteral("txtFields(1)"), QStringLiteral("lblLabels(27)")),
        boxAndLabel(42, QStringLiteral("frm_Pay_Employees"), QStringLiteral("txtFields"), QStringLiteral("lblNameBank")),
        openingBalanceBank(43, QStringLiteral("frm_Customer_Beginning_Balances_Payment"), true),
        openingBalanceBank(44, QStringLiteral("frm_Vendor_Beginning_Balances_Payment"), false),
        box(45, QStringLiteral("frm_AP_Cash_Payments"), QStringLiteral("txtFields(1)")),
        box(46, QStringLiteral("frm_AP_Pay_Many_Vendors"), QStringLiteral("txtFields(1)")),
        box(47, QStringLiteral("frm_AR_Cash_Receipts"), QStringLiteral("txtFields(1)")),
    };
    // The default accounts of the purchasing and sales preferences, in order of their boxes.
    for (int i = 1; i <= 8; ++i) {
        // i = 1 to 8 gives purchasing codes 17 to 24 and sales codes 26 to 33, each filling the
        // box numbered i. Box 0 of purchases and boxes 10 and up of sales have their own routes
        // above.
        r << box(16 + i, purchases, QStringLiteral("txtFields(%1)").arg(i));
        r << box(25 + i, sales, QStringLiteral("txtFields(%1)").arg(i));
    }
    return r;
}

} // namespace

AccountList bankAccounts()
{
    // The ID comes first and the name second, because the routes write column 0 into the box and
    // column 1 into a label.
    return {QStringLiteral("BANK ACCT ID"), QStringLiteral("BANK ACCT Name"), QStringLiteral("BANK Accounts"),
            QStringLiteral("select [BANK ACCT ID], [BANK ACCT Name] from [BANK Accounts]")};
}

AccountList ledgerAccounts()
{
    return {QStringLiteral("GL COA Account No"), QStringLiteral("GL COA Account Name"), QStringLiteral("GL Chart of Accounts"),
            QStringLiteral("select [GL COA Account No], [GL COA Account Name] from [GL Chart of Accounts]")};
}

// The condition is appended as SQL text, so the literal before it has to end in a space after
// "where".
AccountList payRunAccounts()
{
    // Heading rows of the chart carry the type "Report Title"; they take no postings.
    return {QStringLiteral("GL COA Account No"), QStringLiteral("GL COA Account Name"), QStringLiteral("GL Chart of Accounts"),
            QStringLiteral("select [GL COA Account No], [GL COA Account Name] from [GL Chart of Accounts] where ")
                + AccountBalances::kTakesPostings};
}

AccountList listFor(int code)
{
    // Must be kept in step with routes(): a new code whose box takes a bank account needs an entry
    // here too, or it falls through to the ledger accounts, as codes 1 and 17 do.
    static const QList<int> bankCodes{2, 3, 6, 8, 9, 11, 36, 41, 43, 44, 45, 46, 47};
    if (bankCodes.contains(code))
        return bankAccounts();
    if (code == 42)
        return payRunAccounts();
    return ledgerAccounts();
}

const HandBackTable& table()
{
    // Built on the first call and kept until the program ends, so the pointers find() returns into
    // it stay valid.
    static const HandBackTable t(routes());
    return t;
}

} // namespace BankAccountCodes
