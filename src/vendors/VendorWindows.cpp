// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/VendorWindows.h"

#include "platform/ui/Forms.h"
#include "vendors/engine/Vendor_Module.h"
#include "vendors/frm_AP_Vend_Drill.h"
#include "vendors/frm_AP_Vend_Financials.h"
#include "vendors/frm_AP_Vendor.h"
#include "vendors/frm_Vendor_Beginning_Balances.h"

#include <map>

namespace VendorWindows {

namespace {

// Opens the vendor windows modally over their caller, and routes a purchase document's type and
// number to the entry window registered for that kind. A window that shows given vendors is loaded
// through OpenForm first and shown after. The openers sit in one map that setDocumentOpener fills
// and openDocument reads; as a local static it is built on first use, so registration does not
// depend on the order of static initialization.
std::map<PurchaseDocument, DocumentOpener>& openers()
{
    static std::map<PurchaseDocument, DocumentOpener> o;
    return o;
}

// The vendor window cannot move to another vendor while these are open.
void showModal(QWidget* w, QWidget* caller = nullptr)
{
    Forms::showModal(w, caller);
}

template <class Window> void openBeginning(QWidget* caller, Recordset* vendors)
{
    auto* w = Forms::getModal<Window>();
    w->OpenForm(vendors);
    showModal(w, caller);
}

} // namespace

std::optional<QString> vendorNotListed(Database& db, const QString& vendorId)
{
    return Vendor_Module::NotListed(db, vendorId);
}

void openVendorModal(QWidget* caller)
{
    showModal(Forms::getModal<frm_AP_Vendor>(), caller);
}

void openDrill(QWidget* caller, const QString& vendorId)
{
    auto* w = Forms::getModal<frm_AP_Vend_Drill>();
    w->OpenForm(vendorId);
    showModal(w, caller);
}

void openFinancials(QWidget* caller, const QString& vendorId)
{
    auto* w = Forms::getModal<frm_AP_Vend_Financials>();
    w->OpenForm(vendorId);
    showModal(w, caller);
}

void openBeginningInvoices(QWidget* caller, Recordset* vendors)
{
    openBeginning<frm_Vendor_Beginning_Balances>(caller, vendors);
}

void openBeginningPayments(QWidget* caller, Recordset* vendors)
{
    openBeginning<frm_Vendor_Beginning_Balances_Payment>(caller, vendors);
}

std::optional<PurchaseDocument> documentOf(const QString& documentType)
{
    // The match is exact, letter case included: "Credit Memo" gives CreditMemo, while "credit
    // memo" or "Beginning Balance" matches no entry and ends in nullopt.
    static const std::pair<const char*, PurchaseDocument> kinds[] = {{"Receiving", PurchaseDocument::Receiving},
                                                                     {"Voucher", PurchaseDocument::Voucher},
                                                                     {"Credit Memo", PurchaseDocument::CreditMemo},
                                                                     {"RMA", PurchaseDocument::RMA}};
    for (const auto& [type, kind] : kinds)
        if (documentType == QLatin1String(type))
            return kind;
    return std::nullopt;
}

void setDocumentOpener(PurchaseDocument kind, DocumentOpener opener)
{
    // Registering a kind again replaces its earlier opener.
    openers()[kind] = std::move(opener);
}

bool openDocument(const QString& documentType, const QString& number)
{
    const std::optional<PurchaseDocument> kind = documentOf(documentType);
    if (!kind)
        return false;
    const auto it = openers().find(*kind);
    // Looked up with find, because operator[] would add an empty entry for an unregistered kind.
    // Testing it->second keeps an empty function from being called, which would throw; both cases
    // answer false, and an exception from the opener itself passes through to the caller.
    return it != openers().end() && it->second && it->second(number);
}

} // namespace VendorWindows
