#include "vendors/VendorWindows.h"

#include "platform/ui/Forms.h"
#include "vendors/frm_AP_Vend_Drill.h"
#include "vendors/frm_AP_Vend_Financials.h"
#include "vendors/frm_AP_Vendor.h"
#include "vendors/frm_Vendor_Beginning_Balances.h"

#include <map>

namespace VendorWindows {

namespace {

std::map<PurchaseDocument, DocumentOpener>& openers()
{
    static std::map<PurchaseDocument, DocumentOpener> o;
    return o;
}

// The vendor window cannot move to another vendor while these are open.
void showModal(QWidget* w)
{
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
}

template <class Window>
void openBeginning(Recordset* vendors)
{
    auto* w = Forms::get<Window>();
    w->OpenForm(vendors);
    showModal(w);
}

} // namespace

void openVendor()
{
    Forms::show<frm_AP_Vendor>();
}

void openVendorModal(QWidget*)
{
    showModal(Forms::get<frm_AP_Vendor>());
}

void openDrill(QWidget*, const QString& vendorId)
{
    auto* w = Forms::get<frm_AP_Vend_Drill>();
    w->OpenForm(vendorId);
    showModal(w);
}

void openFinancials(QWidget*, const QString& vendorId)
{
    auto* w = Forms::get<frm_AP_Vend_Financials>();
    w->OpenForm(vendorId);
    showModal(w);
}

void openBeginningInvoices(QWidget*, Recordset* vendors)
{
    openBeginning<frm_Vendor_Beginning_Balances>(vendors);
}

void openBeginningPayments(QWidget*, Recordset* vendors)
{
    openBeginning<frm_Vendor_Beginning_Balances_Payment>(vendors);
}

std::optional<PurchaseDocument> documentOf(const QString& documentType)
{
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
    openers()[kind] = std::move(opener);
}

bool openDocument(const QString& documentType, const QString& number)
{
    const std::optional<PurchaseDocument> kind = documentOf(documentType);
    if (!kind)
        return false;
    const auto it = openers().find(*kind);
    return it != openers().end() && it->second && it->second(number);
}

} // namespace VendorWindows
