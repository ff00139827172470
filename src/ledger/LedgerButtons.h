// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QLayout;
class QPushButton;
class QWidget;

// The push buttons of the ledger's windows: named for lookup, never the default button (Enter belongs to
// the box being typed in).
namespace LedgerButtons {

// A button in parent, added to layout when one is given.
QPushButton* make(QWidget* parent, const QString& name, const QString& caption, QLayout* layout = nullptr);

} // namespace LedgerButtons
