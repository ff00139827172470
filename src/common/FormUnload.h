#pragma once
#include <functional>

class Database;
class QWidget;
class Recordset;

// What a setup window does as it unloads.
namespace FormUnload {

// The window's last writes, under the busy cursor and only while its company is still the one open
// (once it is gone there is nothing left to write); a database error is shown over the window.
void lastWrites(QWidget* form, Database* db, const std::function<void(Database&)>& writes);

// What is still pending when the window unloads goes with it (the close has asked about it first).
void discard(Recordset* rs);

} // namespace FormUnload
