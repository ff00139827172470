#include "customers/engine/CustomerOpeningBalances.h"

#include "platform/db/Money.h"

namespace CustomerOpeningBalances {

void fillNewInvoice(Recordset& row, const QVariantMap& customer, const QString& reference)
{
    row.setValue(QStringLiteral("AR SALE Ext Document #"), reference);
    row.setValue(QStringLiteral("AR SALE Posted YN"), true);
    row.setValue(QStringLiteral("AR SALE Total"), Money().toVariant());
    const QVariant id = customer.value(QStringLiteral("AR CUST Customer ID"));
    const QVariant name = customer.value(QStringLiteral("AR CUST Name"));
    for (const char* f : {"AR SALE Bill To", "AR SALE Billing Customer", "AR SALE Ship To", "AR SALE Shipping Customer"})
        row.setValue(QString::fromLatin1(f), name);
    row.setValue(QStringLiteral("AR SALE Shipping ID"), id);
    for (const char* part : {"Address 1", "Address 2", "City", "State", "Postal", "Country"}) {
        const QVariant v = customer.value(QStringLiteral("AR CUST ") + QLatin1String(part));
        row.setValue(QStringLiteral("AR SALE Billing ") + QLatin1String(part), v);
        row.setValue(QStringLiteral("AR SALE Shipping ") + QLatin1String(part), v);
    }
}

void invoiceDated(Recordset& row)
{
    if (!row.value(QStringLiteral("AR SALE Date")).isNull())
        row.setValue(QStringLiteral("AR SALE Due Date"), row.value(QStringLiteral("AR SALE Date")));
}

void invoiceAmountSet(Recordset& row)
{
    row.setValue(QStringLiteral("AR SALE Balance Due"), row.value(QStringLiteral("AR SALE Total")));
}

void fillNewReceipt(Recordset& row, const QString& reference)
{
    row.setValue(QStringLiteral("AR PAY Check No"), reference);
    row.setValue(QStringLiteral("AR PAY Posted YN"), true);
    row.setValue(QStringLiteral("AR PAY Amount"), Money().toVariant());
}

void receiptAmountSet(Recordset& row)
{
    row.setValue(QStringLiteral("AR PAY UnApplied Amount"), row.value(QStringLiteral("AR PAY Amount")));
}

} // namespace CustomerOpeningBalances
