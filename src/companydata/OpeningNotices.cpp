// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/OpeningNotices.h"

#include "platform/db/DbError.h"

#include <QList>

namespace OpeningNotices {

namespace {

// Collects notice sources in one list for the whole process and runs them in turn against a
// database; a source that throws DbError is skipped and the next still runs.
QList<Source>& sources()
{
    static QList<Source> all;
    return all;
}

} // namespace

void add(Source source)
{
    sources().append(std::move(source));
}

Notices gather(Database& db)
{
    Notices out;
    for (const Source& s : std::as_const(sources())) {
        try {
            out.add(s(db));
        } catch (const DbError&) {
        }
    }
    return out;
}

} // namespace OpeningNotices
