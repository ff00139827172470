#include "platform/db/CompanyDb.h"

#include "platform/db/DbError.h"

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
    current() = Database::open(cs);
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
