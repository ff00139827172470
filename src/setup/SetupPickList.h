// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

#include <optional>

// A pick list the setup windows fill with their own list (tax authorities, tax groups, accounts): the
// chosen row is handed back to the opener, which writes it into its own controls.
class SetupPickList : public PickList {
    Q_OBJECT
public:
    explicit SetupPickList(QWidget* parent = nullptr);

    void configure(const PickListConfig& config) { setConfig(config); }

    // Shows the list modally over the opener; the chosen row, or nothing when closed without one.
    static std::optional<PickRow> pick(QWidget* opener, const PickListConfig& config);

    // A list searched on one column, with the kind of row it offers.
    static PickListConfig list(const QString& caption, const QString& table, const QString& listSql, const QString& searchField,
                               const QList<GridColumn>& columns, const QString& thing);

    // The ledger accounts: number and name under "Account No" and "Description".
    static PickListConfig accounts();
};
