// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupBankAccount.h"

#include "lookups/BankAccountCodes.h"
#include "platform/ui/Forms.h"
#include "posting/AccountBalances.h"

#include <QPointer>

// Offers a two-column list of accounts and writes the chosen one into the opener. The static
// lookup takes one caller code through three steps: BankAccountCodes gives the list for it,
// OpenFind configures the dialog with that list, and the hand-back table places the picked row.
// The constructor configures the bank accounts under code 0, so the dialog has a list before an
// opener sets its own.
frm_LookupBankAccount::frm_LookupBankAccount(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupBankAccount"));
    OpenFind(QStringLiteral("Bank Account"), 0, QStringLiteral("BANK ACCT ID"), QStringLiteral("BANK ACCT Name"),
             QStringLiteral("BANK Accounts"), BankAccountCodes::bankAccounts().str);
}

void frm_LookupBankAccount::OpenFind(const QString& NameForm, int NCase, const QString& fld1, const QString& fld2, const QString& tbl,
                                     const QString& str)
{
    nCase_ = NCase;
    // Starts from a fresh configuration, so the filter set for code 42 does not stay on for the
    // next opener.
    PickListConfig c;
    c.caption = NameForm;
    c.table = tbl;
    c.listSql = str;
    // The statement in str comes without an ordering, so the list is ordered by the search
    // instead.
    c.orderListBySearch = true;
    c.searchField = fld1;
    c.searchCaption = QStringLiteral("Search:  ");
    c.fixedSearchCaption = QStringLiteral("Account No:  ");
    c.columns = {pickColumn(QStringLiteral("Account No"), fld1), pickColumn(QStringLiteral("Account Description"), fld2)};
    c.thing = QStringLiteral("vendor");
    // The pay run's finds keep to its list: no heading rows of the chart.
    if (NCase == 42)
        c.filter = AccountBalances::kTakesPostings;
    setConfig(c);
}

bool frm_LookupBankAccount::lookup(QWidget* opener, int code)
{
    const BankAccountCodes::AccountList list = BankAccountCodes::listFor(code);
    QPointer<frm_LookupBankAccount> dialog = Forms::get<frm_LookupBankAccount>();
    dialog->OpenFind(QStringLiteral("Account Description"), code, list.fld1, list.fld2, list.tbl, list.str);
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // With no row picked, the && stops before apply: the opener's controls stay as they were and
    // the result is false.
    return row && BankAccountCodes::table().apply(code, *row, opener);
}
