// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

#include <QVariant>
#include <optional>

// The finder of the inventory windows: every adjustment (or, for the production window, every
// production) by its visible number or date; the chosen document's internal number goes back to the
// caller, which moves to it.
class frm_LookupInventory : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupInventory(QWidget* parent = nullptr);

    // Sets the list up for a caller: "frm_INV_Production" lists productions, any other name adjustments.
    void OpenForm(const QString& Name);
    QString callerName() const { return name_; }
    // The internal number of a document listed for that caller.
    static std::optional<QVariant> keyOf(const QString& callerName, const PickRow& row);

    // Opens the list for a caller, shows it modally, and answers the chosen document's internal number.
    static std::optional<QVariant> choose(const QString& callerName);

private:
    static QString prefixFor(const QString& callerName);
    QString name_;
};
