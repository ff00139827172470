// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/engine/VendorOpeningBalances.h"

#include "platform/db/Clock.h"
#include "platform/db/Money.h"
#include "vendors/engine/VendorStatistics.h"

namespace VendorOpeningBalances {

namespace {

// Supplies the rules for entering a vendor's opening invoices and payments: which table and type
// value the rows use, what a new row starts with, and which columns follow an edited one.
// invoiceRows and paymentRows bundle the row routines as callbacks in an OpeningRowsRules, with
// keepStatistics as the step after a write. The address parts below serve both vendorFields and
// fillNewInvoice, so the columns asked for and the columns copied stay the same set.
const QStringList kAddress{QStringLiteral("Address 1"), QStringLiteral("Address 2"), QStringLiteral("City"),
                           QStringLiteral("State"),     QStringLiteral("Postal"),    QStringLiteral("Country")};

} // namespace

QStringList vendorFields()
{
    // ID and name must stay the first two entries, because paymentRows takes them by position.
    // With two columns for each of the six address parts the list has 15 names.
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
    // A cleared date leaves the due date as it was.
    if (!row.value(QStringLiteral("AP PO Date")).isNull())
        row.setValue(QStringLiteral("AP PO Due Date"), row.value(QStringLiteral("AP PO Date")));
}

void invoiceAmountSet(Recordset& row)
{
    // Worked out afresh from the total and the amount paid, so repeated edits do not add up: a
    // total of 500 with 120 paid leaves 380 due.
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
    // The applied part comes from the row's original values, not the edited ones, so it stays the
    // same however often the amount is changed before saving. An original amount of 100 with 30
    // unapplied means 70 applied; changing the amount to 150 leaves 80 unapplied, and changing it
    // again to 90 leaves 20.
    const Money applied = Money::fromStored(row.originalValue(QStringLiteral("AP PAY Amount")))
                          - Money::fromStored(row.originalValue(QStringLiteral("AP PAY UnApplied Amount")));
    row.setValue(QStringLiteral("AP PAY UnApplied Amount"),
                 (Money::fromStored(row.value(QStringLiteral("AP PAY Amount"))) - applied).toVariant());
}

void keepStatistics(Database& db, const QString& vendorId)
{
    // A full recount rather than an added change, so the old values of the written row need not be
    // known.
    VendorStatistics::recalculate(db, vendorId, Clock::today());
}

OpeningRowsRules invoiceRows()
{
    OpeningRowsRules r;
    r.table = QStringLiteral("AP Purchase");
    r.keyField = QStringLiteral("AP PO Document No");
    r.typeField = QStringLiteral("AP PO Document Type");
    // VendorStatistics counts this type among the purchases and Vendor_Module::DeleteRefusal
    // searches for it, so the text must be the same in all three places.
    r.typeValue = QStringLiteral("Beginning Balance");
    r.partyField = QStringLiteral("AP PO Vendor ID");
    r.orderBy = QStringLiteral("[AP PO Ext Document No]");
    r.amountField = QStringLiteral("AP PO Total Amount");
    r.partyFields = vendorFields();
    r.fillNew = fillNewInvoice;
    r.edited = [](Recordset& row, const QString& field) {
        if (field == QLatin1String("AP PO Date"))
            invoiceDated(row);
        else if (field == QLatin1String("AP PO Total Amount"))
            invoiceAmountSet(row);
    };
    r.afterWrite = keepStatistics;
    // Without a date the invoice would count in the lifetime figures only.
    r.required = {{QStringLiteral("AP PO Date"), QStringLiteral("Enter a transaction date!")}};
    return r;
}

OpeningRowsRules paymentRows()
{
    OpeningRowsRules r;
    r.table = QStringLiteral("AP Payment Header");
    r.keyField = QStringLiteral("AP PAY ID");
    r.typeField = QStringLiteral("AP PAY Type");
    // DeleteRefusal searches for this same text; the statistics count the row as a payment because
    // its type is not 'Credit Memo'.
    r.typeValue = QStringLiteral("Beg Balance Receipt");
    r.partyField = QStringLiteral("AP PAY Vendor No");
    r.orderBy = QStringLiteral("[AP PAY ID]");
    r.amountField = QStringLiteral("AP PAY Amount");
    // Just the ID and the name: fillNew below ignores the vendor's values, since fillNewPayment
    // copies none of them into the row.
    r.partyFields = vendorFields().mid(0, 2);
    r.fillNew = [](Recordset& row, const QVariantMap&, const QString& reference) { fillNewPayment(row, reference); };
    r.edited = [](Recordset& row, const QString& field) {
        if (field == QLatin1String("AP PAY Amount"))
            paymentAmountSet(row);
    };
    r.afterWrite = keepStatistics;
    r.required = {{QStringLiteral("AP PAY Bank Account"), QStringLiteral("Enter a bank account!")},
                  {QStringLiteral("AP PAY Transaction Date"), QStringLiteral("Enter a transaction date!")},
                  {QStringLiteral("AP PAY Check No"), QStringLiteral("Enter Check No!")}};
    return r;
}

} // namespace VendorOpeningBalances
