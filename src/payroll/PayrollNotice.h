#pragma once
#include "companydata/Notices.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

namespace PayrollNotices {

// The fiscal period a payroll posting dated `date` goes to. A refusal when the date is no date, the
// company settings are missing or the period is closed; a warning (the posting goes on) when the date
// lies past the fiscal end.
struct PlacedDate {
    short period = 0;
    std::optional<Notice> refusal;
    std::optional<Notice> warning;
};
PlacedDate PlaceDate(Database& db, const QDate& date);

} // namespace PayrollNotices
