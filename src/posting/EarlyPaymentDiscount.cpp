#include "posting/EarlyPaymentDiscount.h"

#include "platform/db/Database.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>

namespace EarlyPaymentDiscount {

Money of(Database& db, const QString& terms, const QDate& documentDate, Money total, const QDate& paidOn)
{
    if (!documentDate.isValid() || !paidOn.isValid())
        return Money();
    const QSqlRecord t = db.recordOf(
        QStringLiteral("SELECT [LIST PAY Discount], [LIST PAY Discount Days] FROM [LIST Payment Terms] WHERE [LIST PAY Description] = ?"),
        {terms});
    if (t.isEmpty())
        return Money();
    const double percent = t.isNull(0) ? 0.0 : t.value(0).toDouble();
    if (percent == 0)
        return Money();
    const double days = t.isNull(1) ? 0.0 : t.value(1).toDouble();
    if (double(documentDate.daysTo(paidOn)) > days)
        return Money();
    return Utility_Module::Round(total.times(percent / 100.0));
}

} // namespace EarlyPaymentDiscount
