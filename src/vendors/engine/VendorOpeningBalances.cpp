#include "vendors/engine/VendorOpeningBalances.h"

#include "platform/db/Clock.h"
#include "platform/db/Money.h"
#include "posting/VendorStatistics.h"

namespace VendorOpeningBalances {

namespace {

const QStringList kAddress{QStringLiteral("Address 1"), QStringLiteral("Address 2"), QStringLiteral("City"),
                           QStringLiteral("State"),     QStringLiteral("Postal"),    QStringLiteral("Country")};

} // namespace

QStringList vendorFields()
{
    QStringList f{QStringLiteral("AP VEN ID"), QStringLiteral("AP VEN Name"), QStringLiteral("AP VEN Remit Name")};
    for (const QString& part : kAddress)
        f << QStringLiteral("AP VEN ") + part << QStringLiteral("AP VEN Remit ") + part;
    return f;
}

void fillNewInvoice(Recordset& row, const QVariantMap& vendor, const QString& reference)
{
    row.setValue(QStringLiteral("AP PO Ext Document No"), reference);
    row.setValue(QStringLiteral("AP PO Posted YN"), true);
    row.setValue(QStringLiteral("AP PO Total Amount"), Money().toVariant());
    row.setValue(QStringLiteral("AP PO Vendor Name"), vendor.value(QStringLiteral("AP VEN Name")));
    row.setValue(QStringLiteral("AP PO Remit Name"), vendor.value(QStringLiteral("AP VEN Remit Name")));
    for (const QString& part : kAddress) {
        row.setValue(QStringLiteral("AP PO ") + part, vendor.value(QStringLiteral("AP VEN ") + part));
        row.setValue(QStringLiteral("AP PO Remit ") + part, vendor.value(QStringLiteral("AP VEN Remit ") + part));
    }
}

void invoiceDated(Recordset& row)
{
    if (!row.value(QStringLiteral("AP PO Date")).isNull())
        row.setValue(QStringLiteral("AP PO Due Date"), row.value(QStringLiteral("AP PO Date")));
}

void invoiceAmountSet(Recordset& row)
{
    row.setValue(QStringLiteral("AP PO Balance Due"), (Money::fromStored(row.value(QStringLiteral("AP PO Total Amount")))
                                                       - Money::fromStored(row.value(QStringLiteral("AP PO Amount Paid"))))
                                                          .toVariant());
}

void fillNewPayment(Recordset& row, const QString& reference)
{
    row.setValue(QStringLiteral("AP PAY Check No"), reference);
    row.setValue(QStringLiteral("AP PAY Posted YN"), true);
    row.setValue(QStringLiteral("AP PAY Amount"), Money().toVariant());
    row.setValue(QStringLiteral("AP PAY UnApplied Amount"), Money().toVariant());
}

void paymentAmountSet(Recordset& row)
{
    const Money applied = Money::fromStored(row.originalValue(QStringLiteral("AP PAY Amount")))
        - Money::fromStored(row.originalValue(QStringLiteral("AP PAY UnApplied Amount")));
    row.setValue(QStringLiteral("AP PAY UnApplied Amount"), (Money::fromStored(row.value(QStringLiteral("AP PAY Amount"))) - applied).toVariant());
}

void keepStatistics(Database& db, const QString& vendorId)
{
    VendorStatistics::recalculate(db, vendorId, Clock::today());
}

} // namespace VendorOpeningBalances
