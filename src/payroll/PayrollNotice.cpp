/*
 * Turns a posting date into a fiscal period and the notices that go with it, showing nothing
 * itself: an invalid date or missing company settings end the work early, otherwise the placement
 * found by FiscalPeriods fills in the warning, the refusal and the period.
 */
#include "payroll/PayrollNotice.h"

#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"

namespace PayrollNotices {

PlacedDate PlaceDate(Database& db, const QDate& date)
{
    const QString error = QStringLiteral("Error");
    PlacedDate out;
    if (!date.isValid()) {
        out.refusal = Notice{QStringLiteral("The date [] is not a valid date."), error, Notice::Severity::Critical};
        return out;
    }
    const std::optional<FiscalPeriods> periods = FiscalPeriods::load(db);
    if (!periods) {
        out.refusal = Notice{LedgerMessages::kNoCompany, error, Notice::Severity::Critical};
        return out;
    }
    const FiscalPeriods::Placement p = periods->place(date);
    // There is no return here: a date past the fiscal end is still tested for a closed period, so
    // a warning and a refusal can come together.
    if (p.pastFiscalEnd) {
        const QString shortDate = QStringLiteral("MM/dd/yyyy");
        out.warning = Notice{QStringLiteral("The input date [%1] value is exceed the FISCAL END DATE,\n"
                                                   " it will be posted to the end of period [%2]")
                                        .arg(date.toString(shortDate), p.fiscalBound.toString(shortDate)),
                                    QStringLiteral("Warning"), Notice::Severity::Critical};
    }
    if (p.closed)
        out.refusal = Notice{LedgerMessages::kClosedPeriod, QStringLiteral("Post Payment Error"), Notice::Severity::None};
    // Filled in even when the period is closed, so callers must test the refusal and not the
    // period number.
    out.period = p.period;
    return out;
}

} // namespace PayrollNotices
