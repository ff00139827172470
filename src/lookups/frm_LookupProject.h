// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;

// Picks a project of [PROJ Projects] for a line of the production window. An empty project table is
// shown as an empty list, without a message.
class frm_LookupProject : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupProject(QWidget* parent = nullptr);

    void OpenLookupForm(const QString& Name);
    QString openerName() const { return name_; }

    static const HandBackTable& targets();
    static bool lookup(QWidget* opener);

private:
    QString name_;
};
