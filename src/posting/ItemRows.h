#pragma once
#include <QString>

class Database;

// The item rows a posting reads figures from and then writes figures to.
namespace ItemRows {

// Holds the item's row for the rest of the caller's transaction, on both backends: a posting on another
// connection waits here instead of reading on-hand and cost figures this one is about to change.
void hold(Database& db, const QString& itemId);

} // namespace ItemRows
