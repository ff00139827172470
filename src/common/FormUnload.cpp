#include "common/FormUnload.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"

namespace FormUnload {

void lastWrites(QWidget* form, Database* db, const std::function<void(Database&)>& writes)
{
    BusyCursor busy;
    try {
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

} // namespace FormUnload
