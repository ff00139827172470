// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/CompanyDb.h"

#include "platform/db/DbError.h"
#include "platform/db/SchemaUpgrade.h"

#include <QCoreApplication>

QString gConnectionString;

namespace {
std::unique_ptr<Database>& current()
{
    static std::unique_ptr<Database> db;
    return db;
}
} // namespace

namespace CompanyDb {

void open(const ConnectionString& cs)
{
    close();
    // The connection goes while the application object still stands: left to the static's destructor it
    // would be removed after Qt's SQL layer is gone, and the program would end in a crash however it ends.
    static bool closedAtTheEnd = false;
    if (!closedAtTheEnd && QCoreApplication::instance()) {
        qAddPostRoutine(close);
        closedAtTheEnd = true;
    }
    auto db = Database::open(cs);
    // A company made by an earlier program is brought up to date before any window reads it; one made
    // by a newer program is not opened.
    SchemaUpgrade::upgrade(*db);
    current() = std::move(db);
    gConnectionString = cs.toString();
}

void close()
{
    current().reset();
    gConnectionString.clear();
}

bool isOpen()
{
    return current() != nullptr;
}

Database& db()
{
    if (!current())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("No company is open."));
    return *current();
}

} // namespace CompanyDb
