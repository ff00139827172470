// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/PurchaseLookups.h"

#include "lookups/HandBack.h"
#include "lookups/frm_LookupProduct.h"
#include "lookups/frm_LookupVendorRemit.h"
#include "reports/RunReport.h"
#include "vendors/VendorWindows.h"

namespace PurchaseLookups {

namespace {

// A member stays an empty std::function until its setter runs; empty tests false, and that sends
// the call to the real list or report.
struct Installed {
    ProductPick product;
    VendorPick vendor;
    ReportRunner report;
};

// The one instance is built on the first call, so a setter run during static initialization still
// finds it ready.
Installed& installed()
{
    static Installed lookups;
    return lookups;
}

} // namespace

void setProductPick(ProductPick pick)
{
    installed().product = std::move(pick);
}
void setVendorPick(VendorPick pick)
{
    installed().vendor = std::move(pick);
}
void setReportRunner(ReportRunner run)
{
    installed().report = std::move(run);
}

std::optional<ProductChoice> pickProduct(QWidget* window)
{
    if (installed().product)
        return installed().product(window);
    // An empty map: the list fills no cell, the window writes the line in one store.
    return frm_LookupProduct::lookup(window, HandBack::formName(window), ProductColumnMap());
}

bool pickVendor(QWidget* window)
{
    if (installed().vendor)
        return installed().vendor(window);
    return frm_LookupVendorRemit::lookup(window);
}

bool takeVendor(QWidget* window, Database& db, const QString& vendorId)
{
    return frm_LookupVendorRemit::takeTyped(window, db, vendorId);
}

void showNewVendor(QWidget* window)
{
    VendorWindows::openVendorModal(window);
}

void runReport(const QString& templateFile)
{
    if (installed().report)
        installed().report(templateFile);
    else
        Reports::RunReport(templateFile, false);
}

} // namespace PurchaseLookups
