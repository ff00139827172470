// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/ProductColumnMap.h"

#include <QString>
#include <functional>
#include <optional>

class Database;
class QWidget;

// The pick lists and windows the purchase document windows open: the product list, the vendor remit-to
// pick, the new-vendor window (the vendor area's) and the reports. The lists and the reports are the
// lookups' own unless a stand-in is installed (tests install one; an empty one puts the real one back).
namespace PurchaseLookups {

// The product pick: the chosen item, nothing when the list was closed without one. The window writes
// the line itself.
using ProductPick = std::function<std::optional<ProductChoice>(QWidget* window)>;
// The remit-to pick: writes the chosen vendor into txtFieldsVendor(0..14); true when one was chosen.
using VendorPick = std::function<bool(QWidget* window)>;

// A report of the Reports folder, shown without waiting for its viewer.
using ReportRunner = std::function<void(const QString& templateFile)>;

void setProductPick(ProductPick pick);
void setReportRunner(ReportRunner run);
void setVendorPick(VendorPick pick);

std::optional<ProductChoice> pickProduct(QWidget* window);
bool pickVendor(QWidget* window);
// A vendor ID typed into the window's Vendor ID box: its vendor written as the pick writes it; false when
// no vendor has that ID.
bool takeVendor(QWidget* window, Database& db, const QString& vendorId);
// The vendor window, shown modally.
void showNewVendor(QWidget* window);
void runReport(const QString& templateFile);

} // namespace PurchaseLookups
