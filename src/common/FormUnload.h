// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QVariant>
#include <functional>
#include <vector>

class Database;
class QWidget;
class Recordset;

// What a window does as it unloads.
namespace FormUnload {

// The window's last writes, under the busy cursor and only while its company is still the one open
// (once it is gone there is nothing left to write); a database error is shown over the window.
void lastWrites(QWidget* form, Database* db, const std::function<void(Database&)>& writes);

// What is still pending when the window unloads goes with it (the close has asked about it first).
void discard(Recordset* rs);

// What a new record held when it was begun (its number, its type and its defaults), so that closing
// can tell a record the user typed into, which is asked about, from one begun and left untouched,
// which goes without a word.
class BegunRecord {
public:
    // Notes the values of the recordset's current row.
    void take(const Recordset& rs);
    void clear() { values_.clear(); }
    // Whether a value of the current row differs from what it was begun with (an empty text and no
    // value are alike: a box left empty is not typed into). True when nothing was noted.
    bool typedInto(const Recordset& rs) const;

private:
    std::vector<QVariant> values_;
};

} // namespace FormUnload
