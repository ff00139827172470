// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LineKeyFirst.h"

#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"

#include <QScopedValueRollback>
#include <QTableView>

bool LineKeyFirst::sentBack(int row, int column, int previousRow)
{
    DocumentLinesModel& lines = doc_->linesModel();
    if (config_.keyFirstWhenLeft) {
        // A line begun (not the untouched new row, nor a line just deleted) and left without its key goes
        // back to its key cell, and is told so once: going back leaves the line the user went to, which
        // may lack its key too, and would send the grid back there, and so on without end.
        if (previousRow >= 0 && previousRow != row && previousRow < lines.rowCount() && !lines.isNewRow(previousRow)
            && previousRow < doc_->lines().recordCount()
            && lines.index(previousRow, config_.keyColumn).data(Qt::DisplayRole).toString().trimmed().isEmpty()) {
            {
                const QScopedValueRollback back(sendingBack_, true);
                grdDataGrid->setCurrentIndex(lines.index(previousRow, config_.keyColumn));
            }
            if (!config_.keyFirstMessage.isEmpty())
                Messages::show(config_.keyFirstMessage, config_.keyFirstTitle, Messages::Icon::Information, Messages::Buttons::Ok);
            return true;
        }
    } else if (column != config_.keyColumn && row < lines.rowCount()) {
        const QString key = lines.index(row, config_.keyColumn).data(Qt::DisplayRole).toString();
        if (key.trimmed().isEmpty()) {
            // A line's first cell is filled (through its button) before anything else of it.
            const QScopedValueRollback back(sendingBack_, true);
            grdDataGrid->setCurrentIndex(lines.index(row, config_.keyColumn));
            if (!config_.keyFirstMessage.isEmpty())
                Messages::show(config_.keyFirstMessage, config_.keyFirstTitle, Messages::Icon::Information, Messages::Buttons::Ok);
            return true;
        }
    }
    return false;
}
