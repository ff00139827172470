// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/CustomerWindows.h"

#include "customers/frm_AR_Cust_Drill.h"
#include "customers/frm_AR_Cust_Financials.h"
#include "customers/frm_AR_Cust_Ship_To.h"
#include "customers/frm_AR_Customer.h"
#include "customers/frm_Customer_Beginning_Balances.h"
#include "platform/ui/Forms.h"

namespace CustomerWindows {

namespace {

DocumentOpener& documentOpener()
{
    // A function-local static is built on the first call, so an opener can be registered at any
    // point of start-up. Until setDocumentOpener() runs it holds an empty function.
    static DocumentOpener o;
    return o;
}

// The customer window cannot move to another customer while these are open.
void showModal(QWidget* w, QWidget* caller = nullptr)
{
    Forms::showModal(w, caller);
}

} // namespace

void openShipTo(QWidget* caller, const QString& customerId)
{
    auto* w = Forms::getModal<frm_AR_Cust_Ship_To>();
    w->setCustomer(customerId);
    showModal(w, caller);
    w->Show();
}

void openDrill(QWidget* caller, const QString& customerId)
{
    auto* w = Forms::getModal<frm_AR_Cust_Drill>();
    w->OpenForm(customerId);
    showModal(w, caller);
}

// Unlike the other windows here, the project drill is not modal and ignores its first argument.
// raise() is needed because show() does nothing to a window that is already visible behind others.
void openProjectDrill(QWidget*, const QString& projectId)
{
    auto* w = Forms::get<frm_AR_Cust_Proj_Drill>();
    w->OpenForm(projectId);
    w->show();
    w->raise();
}

void openCustomer(QWidget* caller)
{
    showModal(Forms::getModal<frm_AR_Customer>(), caller);
}

void openFinancials(QWidget* caller, const QString& customerId)
{
    auto* w = Forms::getModal<frm_AR_Cust_Financials>();
    w->OpenForm(customerId);
    showModal(w, caller);
}

// Serves both opening-balance windows: a Window type must have an OpenForm() that takes the
// recordset. The records are loaded before the window is put up.
template <class Window> void openBeginning(QWidget* caller, Recordset* customers)
{
    auto* w = Forms::getModal<Window>();
    w->OpenForm(customers);
    showModal(w, caller);
}

void openBeginningInvoices(QWidget* caller, Recordset* customers)
{
    openBeginning<frm_Customer_Beginning_Balances>(caller, customers);
}

void openBeginningReceipts(QWidget* caller, Recordset* customers)
{
    openBeginning<frm_Customer_Beginning_Balances_Payment>(caller, customers);
}

// Replaces whatever opener was set before; passing an empty function withdraws it.
void setDocumentOpener(DocumentOpener opener)
{
    documentOpener() = std::move(opener);
}

bool openDocument(const QString& documentType, const QString& number)
{
    // The opener is tested first because calling an empty std::function throws. With none
    // registered the answer is false, the same as for a type that no window serves.
    return documentOpener() && documentOpener()(documentType, number);
}

} // namespace CustomerWindows
