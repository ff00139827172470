#include "vendors/frm_Vendor_Beginning_Balances.h"

#include "lookups/frm_LookupBankAccount.h"
#include "vendors/engine/VendorOpeningBalances.h"

namespace {

using namespace VendorOpeningBalances;

const DisplayFormat kAmount = DisplayFormat::currency();
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

OpeningBalanceConfig invoices()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Vendor_Beginning_Balances");
    c.caption = QStringLiteral("Vendor Beginning Balances");
    c.table = QStringLiteral("AP Purchase");
    c.keyField = QStringLiteral("AP PO Document No");
    c.typeField = QStringLiteral("AP PO Document Type");
    c.typeValue = QStringLiteral("Beginning Balance");
    c.partyField = QStringLiteral("AP PO Vendor ID");
    c.orderBy = QStringLiteral("[AP PO Ext Document No]");
    c.amountField = QStringLiteral("AP PO Total Amount");
    c.partyFields = vendorFields();
    c.columns = {
        GridColumn{QStringLiteral("Reference ID"), QStringLiteral("AP PO Ext Document No"), {}, true},
        GridColumn{QStringLiteral("AP PO Due Date"), QStringLiteral("AP PO Due Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Date"), QStringLiteral("AP PO Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("AP PO Due Date"), QStringLiteral("AP PO Due Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AP PO Total Amount"), kAmount, false, false, kRight},
    };
    c.hiddenColumns = {1, 3};
    c.dateColumn = 2;
    c.calendarCode = 1617;
    c.fillNewRow = fillNewInvoice;
    c.afterEdit = [](Recordset& row, int column) {
        if (column == 2)
            invoiceDated(row);
        else if (column == 4)
            invoiceAmountSet(row);
    };
    c.afterWrite = keepStatistics;
    c.closeChecks = {{QStringLiteral("AP PO Date"), QStringLiteral("Enter a transaction date!"), 2}};
    return c;
}

OpeningBalanceConfig payments()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Vendor_Beginning_Balances_Payment");
    c.caption = QStringLiteral("Vendor Beginning Balances Payment");
    c.table = QStringLiteral("AP Payment Header");
    c.keyField = QStringLiteral("AP PAY ID");
    c.typeField = QStringLiteral("AP PAY Type");
    c.typeValue = QStringLiteral("Beg Balance Receipt");
    c.partyField = QStringLiteral("AP PAY Vendor No");
    c.orderBy = QStringLiteral("[AP PAY ID]");
    c.amountField = QStringLiteral("AP PAY Amount");
    c.partyFields = vendorFields().mid(0, 2);
    c.columns = {
        GridColumn{QStringLiteral("Check No"), QStringLiteral("AP PAY Check No"), {}},
        GridColumn{QStringLiteral("Bank"), QStringLiteral("AP PAY Bank Account"), {}, true, true},
        GridColumn{QStringLiteral("Transaction Date"), QStringLiteral("AP PAY Transaction Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AP PAY Amount"), kAmount, false, false, kRight},
    };
    c.dateColumn = 2;
    c.calendarCode = 1618;
    c.fillNewRow = [](Recordset& row, const QVariantMap&, const QString& reference) { fillNewPayment(row, reference); };
    c.afterEdit = [](Recordset& row, int column) {
        if (column == 3)
            paymentAmountSet(row);
    };
    c.pick = [](QWidget* window, int column) {
        if (column == 1)
            frm_LookupBankAccount::lookup(window, 44);
    };
    c.afterWrite = keepStatistics;
    c.closeChecks = {{QStringLiteral("AP PAY Bank Account"), QStringLiteral("Enter a bank account!"), 1},
                     {QStringLiteral("AP PAY Transaction Date"), QStringLiteral("Enter a transaction date!"), 2},
                     {QStringLiteral("AP PAY Check No"), QStringLiteral("Enter Check No!"), -1}};
    return c;
}

} // namespace

frm_Vendor_Beginning_Balances::frm_Vendor_Beginning_Balances(QWidget* parent) : OpeningBalanceWindow(invoices(), parent) {}

frm_Vendor_Beginning_Balances_Payment::frm_Vendor_Beginning_Balances_Payment(QWidget* parent)
    : OpeningBalanceWindow(payments(), parent)
{
}
