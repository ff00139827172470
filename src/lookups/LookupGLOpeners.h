// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/HandBack.h"

#include <optional>

// The openers of frm_LookupGL, by form name: the list each passes and what a choice does to it.
namespace LookupGLOpeners {

struct Opener {
    enum class Routine { Entries, PayrollItems, Employees };
    Routine routine;
    QString fl0; // column prefix of the sort choices
    QString tlb;
    QString st;
};
std::optional<Opener> opener(const QString& formName);

// Routes by opener name (code 0).
const HandBackTable& table();

} // namespace LookupGLOpeners
