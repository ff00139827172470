// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupCOA.h"

#include "lookups/CoaCodes.h"
#include "platform/ui/Forms.h"

#include <QPointer>

// Shows ledger accounts in three columns and writes the chosen one into the opener. The static
// lookup gives its caller code to openStandard, which fetches the list statement for that code and
// passes it to OpenFind; the same code then selects the hand-back entry for the picked row.
frm_LookupCOA::frm_LookupCOA(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupCOA"));
    openStandard(0);
    setWindowTitle(QStringLiteral("COA"));
}

void frm_LookupCOA::OpenFind(const QString& NameForm, const QString& Col0, const QString& Col1, const QString& Col2, int NCase,
                             const QString& fld1, const QString& fld2, const QString& fld3, const QString& tbl, const QString& str)
{
    nCase_ = NCase;
    PickListConfig c;
    c.caption = NameForm;
    c.table = tbl;
    c.listSql = str;
    // fld1 is both the first column shown and the field searched, so the account number has to be
    // passed first.
    c.searchField = fld1;
    c.searchCaption = QStringLiteral("Search:  ");
    c.fixedSearchCaption = QStringLiteral("Account No:  ");
    c.columns = {pickColumn(Col0, fld1), pickColumn(Col1, fld2), pickColumn(Col2, fld3)};
    c.thing = QStringLiteral("vendor");
    c.emptyTitle = QStringLiteral("I'm sorry");
    setConfig(c);
}

// Only the list statement depends on NCase. The captions, fields and table are fixed, so a
// statement from CoaCodes::listFor has to deliver the three fields named here.
void frm_LookupCOA::openStandard(int NCase)
{
    OpenFind(QStringLiteral("GL Accounts"), QStringLiteral("Account No"), QStringLiteral("Account Name"), QStringLiteral("Account Type"),
             NCase, QStringLiteral("GL COA Account No"), QStringLiteral("GL COA Account Name"), QStringLiteral("GL COA Asset Type"),
             QStringLiteral("GL Chart Of Accounts"), CoaCodes::listFor(NCase));
}

bool frm_LookupCOA::lookup(QWidget* opener, int code)
{
    QPointer<frm_LookupCOA> dialog = Forms::get<frm_LookupCOA>();
    dialog->openStandard(code);
    const std::optional<PickRow> row = dialog->choose();
    // The dialog can be destroyed during the modal show, which makes the QPointer null; row is
    // held by value and stays usable either way.
    if (dialog)
        dialog->close();
    return row && CoaCodes::table().apply(code, *row, opener);
}
