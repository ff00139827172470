#include "customers/frm_Customer_Beginning_Balances.h"

#include "customers/engine/CustomerOpeningBalances.h"
#include "lookups/frm_LookupBankAccount.h"

namespace {

const QStringList kCustomerFields{
    QStringLiteral("AR CUST Customer ID"), QStringLiteral("AR CUST Name"),  QStringLiteral("AR CUST Address 1"),
    QStringLiteral("AR CUST Address 2"),   QStringLiteral("AR CUST City"),  QStringLiteral("AR CUST State"),
    QStringLiteral("AR CUST Postal"),      QStringLiteral("AR CUST Country")};

const DisplayFormat kAmount = DisplayFormat::currency();
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

OpeningBalanceConfig invoices()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Customer_Beginning_Balances");
    c.caption = QStringLiteral("Customer Beginning Balances");
    c.table = QStringLiteral("AR Sales");
    c.keyField = QStringLiteral("AR SALE Document #");
    c.typeField = QStringLiteral("AR SALE Document Type");
    c.typeValue = QStringLiteral("Beginning Balance");
    c.partyField = QStringLiteral("AR SALE Customer ID");
    c.orderBy = QStringLiteral("[AR SALE Ext Document #]");
    c.amountField = QStringLiteral("AR SALE Total");
    c.partyFields = kCustomerFields;
    c.columns = {
        GridColumn{QStringLiteral("Reference ID"), QStringLiteral("AR SALE Ext Document #"), {}, true},
        GridColumn{QStringLiteral("AR SALE Balance Due"), QStringLiteral("AR SALE Balance Due"), kAmount, true},
        GridColumn{QStringLiteral("Date"), QStringLiteral("AR SALE Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("AR SALE Due Date"), QStringLiteral("AR SALE Due Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AR SALE Total"), kAmount, false, false, kRight},
    };
    c.hiddenColumns = {1, 3};
    c.dateColumn = 2;
    c.calendarCode = 1611;
    c.fillNewRow = CustomerOpeningBalances::fillNewInvoice;
    c.afterEdit = [](Recordset& row, int column) {
        if (column == 2)
            CustomerOpeningBalances::invoiceDated(row);
        else if (column == 4)
            CustomerOpeningBalances::invoiceAmountSet(row);
    };
    c.closeChecks = {{QStringLiteral("AR SALE Date"), QStringLiteral("Enter a transaction date!"), 2}};
    return c;
}

OpeningBalanceConfig receipts()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Customer_Beginning_Balances_Payment");
    c.caption = QStringLiteral("Customer Beginning Balances Payment");
    c.table = QStringLiteral("AR Payment Header");
    c.keyField = QStringLiteral("AR PAY ID");
    c.typeField = QStringLiteral("AR PAY Type");
    c.typeValue = QStringLiteral("Beg Balance Receipt");
    c.partyField = QStringLiteral("AR PAY Customer No");
    c.orderBy = QStringLiteral("[AR PAY ID]");
    c.amountField = QStringLiteral("AR PAY Amount");
    c.partyFields = kCustomerFields.mid(0, 2);
    c.columns = {
        GridColumn{QStringLiteral("Check No"), QStringLiteral("AR PAY Check No"), {}},
        GridColumn{QStringLiteral("Bank"), QStringLiteral("AR PAY Bank Account"), {}, true, true},
        GridColumn{QStringLiteral("Transaction Date"), QStringLiteral("AR PAY Transaction Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AR PAY Amount"), kAmount, false, false, kRight},
    };
    c.dateColumn = 2;
    c.calendarCode = 1616;
    c.fillNewRow = [](Recordset& row, const QVariantMap&, const QString& reference) {
        CustomerOpeningBalances::fillNewReceipt(row, reference);
    };
    c.afterEdit = [](Recordset& row, int column) {
        if (column == 3)
            CustomerOpeningBalances::receiptAmountSet(row);
    };
    c.pick = [](QWidget* window, int column) {
        if (column == 1)
            frm_LookupBankAccount::lookup(window, 43);
    };
    c.closeChecks = {{QStringLiteral("AR PAY Bank Account"), QStringLiteral("Enter a bank account!"), 1},
                     {QStringLiteral("AR PAY Transaction Date"), QStringLiteral("Enter a transaction date!"), 2},
                     {QStringLiteral("AR PAY Check No"), QStringLiteral("Enter Check No!"), -1}};
    return c;
}

} // namespace

frm_Customer_Beginning_Balances::frm_Customer_Beginning_Balances(QWidget* parent) : OpeningBalanceWindow(invoices(), parent) {}

frm_Customer_Beginning_Balances_Payment::frm_Customer_Beginning_Balances_Payment(QWidget* parent)
    : OpeningBalanceWindow(receipts(), parent)
{
}
