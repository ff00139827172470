// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QVariant>
#include <vector>

// One row of a recordset's snapshot. A row not read yet holds its key values alone in values (original is
// empty and loaded is false).
struct RecordsetRow {
    std::vector<QVariant> values;
    std::vector<QVariant> original;
    enum class Status { Unchanged, Modified, New } status = Status::Unchanged;
    quint64 serial = 0;
    bool loaded = true;
};
