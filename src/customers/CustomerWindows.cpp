#include "customers/CustomerWindows.h"

#include "customers/frm_AR_Cust_Drill.h"
#include "customers/frm_AR_Customer.h"
#include "customers/frm_AR_Cust_Financials.h"
#include "customers/frm_AR_Cust_Ship_To.h"
#include "customers/frm_Customer_Beginning_Balances.h"
#include "platform/ui/Forms.h"

namespace CustomerWindows {

namespace {

DocumentOpener& documentOpener()
{
    static DocumentOpener o;
    return o;
}

// The customer window cannot move to another customer while these are open.
void showModal(QWidget* w)
{
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void openShipTo(QWidget*, const QString& customerId)
{
    auto* w = Forms::get<frm_AR_Cust_Ship_To>();
    w->setCustomer(customerId);
    showModal(w);
    w->Show();
}

void openDrill(QWidget*, const QString& customerId)
{
    auto* w = Forms::get<frm_AR_Cust_Drill>();
    w->OpenForm(customerId);
    showModal(w);
}

void openProjectDrill(QWidget*, const QString& projectId)
{
    auto* w = Forms::get<frm_AR_Cust_Proj_Drill>();
    w->OpenForm(projectId);
    w->show();
    w->raise();
}

void openCustomer()
{
    Forms::show<frm_AR_Customer>();
}

void openFinancials(QWidget*, const QString& customerId)
{
    auto* w = Forms::get<frm_AR_Cust_Financials>();
    w->OpenForm(customerId);
    showModal(w);
}

template <class Window>
void openBeginning(Recordset* customers)
{
    auto* w = Forms::get<Window>();
    w->OpenForm(customers);
    showModal(w);
}

void openBeginningInvoices(QWidget*, Recordset* customers)
{
    openBeginning<frm_Customer_Beginning_Balances>(customers);
}

void openBeginningReceipts(QWidget*, Recordset* customers)
{
    openBeginning<frm_Customer_Beginning_Balances_Payment>(customers);
}

void setDocumentOpener(DocumentOpener opener)
{
    documentOpener() = std::move(opener);
}

bool openDocument(const QString& documentType, const QString& number)
{
    return documentOpener() && documentOpener()(documentType, number);
}

} // namespace CustomerWindows
