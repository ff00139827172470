#include "posting/ItemRows.h"

#include "platform/db/Database.h"

namespace ItemRows {

void hold(Database& db, const QString& itemId)
{
    // Touching the row takes its write lock; the value stays as it is.
    db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = [INV ITEM Qty On Hand] WHERE LOWER([INV ITEM Id]) = LOWER(?)"),
            {itemId});
}

} // namespace ItemRows
