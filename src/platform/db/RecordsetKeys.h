#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;

// The keys a paged recordset reads at open: every row's key, in the rows' order.
namespace RecordsetKeys {

// Each row's key values, as the driver gives them, from `sql`, a SELECT of the key columns `names` alone
// in the rows' order. A key of one whole-number column (`wholeNumber`) comes from a server as one array of
// the numbers: a result of a row each costs a server's driver more than the keys themselves.
std::vector<std::vector<QVariant>> read(Database& db, const QString& sql, const QVariantList& params, const QStringList& names,
                                        bool wholeNumber);

} // namespace RecordsetKeys
