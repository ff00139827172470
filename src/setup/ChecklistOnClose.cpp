// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/ChecklistOnClose.h"

#include "common/Primary_SUB.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Messages.h"

namespace ChecklistOnClose {

int savedRows(const Recordset* rs)
{
    if (!rs || !rs->isOpen())
        return 0;
    // While a new row is being added the count includes it, so three rows with one unsaved give 2.
    return rs->recordCount() - (rs->editMode() == Recordset::EditMode::Add ? 1 : 0);
}

bool recordOnClose(QWidget* form, const Recordset* rs, const QString& column, OnFailure onFailure)
{
    try {
        // A null or closed recordset counts as no rows and so writes the flag as false.
        Primary_SUB::SetChecklistFlag(CompanyDb::db(), column, savedRows(rs) > 0, 1);
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, form);
        // The message is shown either way; only OnFailure::Close lets the window go.
        return onFailure == OnFailure::Close;
    }
    return true;
}

} // namespace ChecklistOnClose
