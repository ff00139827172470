// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QPointer>

namespace GridRecordset {

// Shows a new recordset over `options` in a window's grid, closing and freeing the one it showed.
inline void reopen(QPointer<Recordset>& rs, RecordsetModel* model, Database& db, QObject* owner, const Recordset::Options& options)
{
    model->setRecordset(nullptr);
    if (rs) {
        rs->close();
        delete rs;
    }
    rs = new Recordset(db, owner);
    rs->open(options);
    model->setRecordset(rs);
}

} // namespace GridRecordset
