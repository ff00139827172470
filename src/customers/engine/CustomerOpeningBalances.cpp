// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/engine/CustomerOpeningBalances.h"

#include "platform/db/Money.h"

namespace CustomerOpeningBalances {

// The document type and customer ID are not set here; invoiceRows() names their columns in
// typeField and partyField.
void fillNewInvoice(Recordset& row, const QVariantMap& customer, const QString& reference)
{
    row.setValue(QStringLiteral("AR SALE Ext Document #"), reference);
    row.setValue(QStringLiteral("AR SALE Posted YN"), true);
    row.setValue(QStringLiteral("AR SALE Total"), Money().toVariant());
    // QVariantMap::value() gives an invalid QVariant for a missing key and reports no error. Each
    // customer column read in this function must therefore be listed in customerFields().
    const QVariant id = customer.value(QStringLiteral("AR CUST Customer ID"));
    const QVariant name = customer.value(QStringLiteral("AR CUST Name"));
    for (const char* f : {"AR SALE Bill To", "AR SALE Billing Customer", "AR SALE Ship To", "AR SALE Shipping Customer"})
        row.setValue(QString::fromLatin1(f), name);
    row.setValue(QStringLiteral("AR SALE Shipping ID"), id);
    // Both tables end their address columns with the same words: "City" reads AR CUST City and
    // writes AR SALE Billing City and AR SALE Shipping City. customerFields() repeats this list,
    // so change the two together.
    for (const char* part : {"Address 1", "Address 2", "City", "State", "Postal", "Country"}) {
        const QVariant v = customer.value(QStringLiteral("AR CUST ") + QLatin1String(part));
        row.setValue(QStringLiteral("AR SALE Billing ") + QLatin1String(part), v);
        row.setValue(QStringLiteral("AR SALE Shipping ") + QLatin1String(part), v);
    }
}

void invoiceDated(Recordset& row)
{
    // Clearing the date leaves the due date as it was.
    if (!row.value(QStringLiteral("AR SALE Date")).isNull())
        row.setValue(QStringLiteral("AR SALE Due Date"), row.value(QStringLiteral("AR SALE Date")));
}

void invoiceAmountSet(Recordset& row)
{
    // The balance is overwritten, not adjusted: changing the total from 250.00 to 300.00 sets the
    // balance to 300.00, whatever it held before.
    row.setValue(QStringLiteral("AR SALE Balance Due"), row.value(QStringLiteral("AR SALE Total")));
}

void fillNewReceipt(Recordset& row, const QString& reference)
{
    // Fills the check number in advance, one of the fields that receiptRows() lists as required.
    row.setValue(QStringLiteral("AR PAY Check No"), reference);
    row.setValue(QStringLiteral("AR PAY Posted YN"), true);
    row.setValue(QStringLiteral("AR PAY Amount"), Money().toVariant());
}

void receiptAmountSet(Recordset& row)
{
    // Overwrites any earlier unapplied amount, so each change of the amount starts again from the
    // full value.
    row.setValue(QStringLiteral("AR PAY UnApplied Amount"), row.value(QStringLiteral("AR PAY Amount")));
}

QStringList customerFields()
{
    // ID and name must stay the first two entries, because receiptRows() takes them by position.
    QStringList f{QStringLiteral("AR CUST Customer ID"), QStringLiteral("AR CUST Name")};
    for (const char* part : {"Address 1", "Address 2", "City", "State", "Postal", "Country"})
        f << QStringLiteral("AR CUST ") + QLatin1String(part);
    return f;
}

// Describes the opening invoices as data plus two callbacks: fillNew for a fresh row, and edited
// for the columns that depend on a changed one.
OpeningRowsRules invoiceRows()
{
    OpeningRowsRules r;
    r.table = QStringLiteral("AR Sales");
    r.keyField = QStringLiteral("AR SALE Document #");
    r.typeField = QStringLiteral("AR SALE Document Type");
    // Customer_Module::Totals() counts this same type among sales, so the text must match there
    // for opening invoices to enter the statistics.
    r.typeValue = QStringLiteral("Beginning Balance");
    r.partyField = QStringLiteral("AR SALE Customer ID");
    // Written with its own brackets, unlike the plain column names around it.
    r.orderBy = QStringLiteral("[AR SALE Ext Document #]");
    r.amountField = QStringLiteral("AR SALE Total");
    r.partyFields = customerFields();
    r.fillNew = fillNewInvoice;
    // Keeps dependent columns in step: a new date moves the due date, a new total resets the
    // balance. Edits to other fields change nothing else.
    r.edited = [](Recordset& row, const QString& field) {
        if (field == QLatin1String("AR SALE Date"))
            invoiceDated(row);
        else if (field == QLatin1String("AR SALE Total"))
            invoiceAmountSet(row);
    };
    // Pairs a column with the message for the user when it is left empty.
    r.required = {{QStringLiteral("AR SALE Date"), QStringLiteral("Enter a transaction date!")}};
    return r;
}

OpeningRowsRules receiptRows()
{
    OpeningRowsRules r;
    r.table = QStringLiteral("AR Payment Header");
    r.keyField = QStringLiteral("AR PAY ID");
    r.typeField = QStringLiteral("AR PAY Type");
    r.typeValue = QStringLiteral("Beg Balance Receipt");
    r.partyField = QStringLiteral("AR PAY Customer No");
    r.orderBy = QStringLiteral("[AR PAY ID]");
    r.amountField = QStringLiteral("AR PAY Amount");
    // Takes the ID and name alone, since a receipt row stores no address.
    r.partyFields = customerFields().mid(0, 2);
    // Adapts fillNewReceipt() to the signature of fillNew; the customer's columns are not needed
    // for a receipt.
    r.fillNew = [](Recordset& row, const QVariantMap&, const QString& reference) { fillNewReceipt(row, reference); };
    r.edited = [](Recordset& row, const QString& field) {
        if (field == QLatin1String("AR PAY Amount"))
            receiptAmountSet(row);
    };
    r.required = {{QStringLiteral("AR PAY Bank Account"), QStringLiteral("Enter a bank account!")},
                  {QStringLiteral("AR PAY Transaction Date"), QStringLiteral("Enter a transaction date!")},
                  {QStringLiteral("AR PAY Check No"), QStringLiteral("Enter Check No!")}};
    return r;
}

} // namespace CustomerOpeningBalances
