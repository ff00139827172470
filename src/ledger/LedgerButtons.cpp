// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/LedgerButtons.h"

#include "common/SetupControls.h"

#include <QLayout>
#include <QPushButton>

namespace LedgerButtons {

QPushButton* make(QWidget* parent, const QString& name, const QString& caption, QLayout* layout)
{
    QPushButton* b = SetupControls::button(parent, name, caption);
    // Without a layout the button is returned unplaced, so the caller has to position it or add it
    // to a layout itself.
    if (layout)
        layout->addWidget(b);
    return b;
}

} // namespace LedgerButtons
