// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FormUnload.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"

namespace FormUnload {

void lastWrites(QWidget* form, Database* db, const std::function<void(Database&)>& writes)
{
    BusyCursor busy;
    try {
        // The databases are compared by address, so the writes run only on the very database that
        // is open now, and db is not used before that is known.
        if (db && CompanyDb::isOpen() && &CompanyDb::db() == db)
            writes(*db);
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, form);
    }
}

void discard(Recordset* rs)
{
    if (!rs)
        return;
    if (rs->isOpen() && rs->editMode() != Recordset::EditMode::None)
        rs->cancelUpdate();
    rs->close();
}

namespace {

bool alike(const QVariant& a, const QVariant& b)
{
    // Emptiness is settled first: no value and an empty text are alike, while no value and 0
    // differ, as 0 has the text "0".
    const auto empty = [](const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().isEmpty(); };
    if (empty(a) || empty(b))
        return empty(a) && empty(b);
    if (a.metaType() == QMetaType::fromType<Money>() || b.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(a) == Money::fromVariant(b);
    // Values of different types still match by their text, as the number 5 and the text "5" do.
    return a == b || a.toString() == b.toString();
}

} // namespace

void BegunRecord::take(const Recordset& rs)
{
    values_.clear();
    values_.reserve(size_t(rs.fieldCount()));
    for (int i = 0; i < rs.fieldCount(); ++i)
        values_.push_back(rs.value(i));
}

bool BegunRecord::typedInto(const Recordset& rs) const
{
    // The values are compared by position, so a different number of fields cannot be compared and
    // counts as typed into, as does a record never noted.
    if (values_.size() != size_t(rs.fieldCount()))
        return true;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (!alike(values_[size_t(i)], rs.value(i)))
            return true;
    return false;
}

} // namespace FormUnload
