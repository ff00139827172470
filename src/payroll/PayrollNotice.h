#pragma once
#include "platform/ui/Messages.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// What a payroll routine has to say: the window shows it as given.
struct PayrollNotice {
    QString text;
    QString title;
    Messages::Icon icon = Messages::Icon::None;
    bool operator==(const PayrollNotice&) const = default;
};

namespace PayrollNotices {

// The fiscal period a payroll posting dated `date` goes to. A refusal when the date is no date, the
// company settings are missing or the period is closed; a warning (the posting goes on) when the date
// lies past the fiscal end.
struct PlacedDate {
    short period = 0;
    std::optional<PayrollNotice> refusal;
    std::optional<PayrollNotice> warning;
};
PlacedDate PlaceDate(Database& db, const QDate& date);

} // namespace PayrollNotices
