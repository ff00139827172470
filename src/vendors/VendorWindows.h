// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

class Database;
class QWidget;
class Recordset;

// How the vendor windows open one another, always for the vendor they show. The purchase entry windows
// belong to other areas: each registers here how it shows one of its documents.
namespace VendorWindows {

// The vendor window over `caller` (a purchase document adding a vendor): the user comes back to the
// document when it is closed.
void openVendorModal(QWidget* caller);
void openDrill(QWidget* caller, const QString& vendorId);
void openFinancials(QWidget* caller, const QString& vendorId);
void openBeginningInvoices(QWidget* caller, Recordset* vendors);
void openBeginningPayments(QWidget* caller, Recordset* vendors);

// Why a document naming the vendor may not be stored (the vendors' rule, Vendor_Module::NotListed):
// the vendor is not in the vendor list; nothing when it is. Its row is held for the caller's transaction.
std::optional<QString> vendorNotListed(Database& db, const QString& vendorId);

// The purchase documents the drill-down opens, one entry window each.
enum class PurchaseDocument { Receiving, Voucher, CreditMemo, RMA };
// The kind of an [AP PO Document Type]; nothing for the kinds no entry window shows (orders, opening
// invoices).
std::optional<PurchaseDocument> documentOf(const QString& documentType);
// Shows the document of that kind with that external number in its entry window; false when it was
// not shown. An entry window throws DbError(NotFound) when the number is not among its documents.
using DocumentOpener = std::function<bool(const QString& number)>;
void setDocumentOpener(PurchaseDocument kind, DocumentOpener opener);
bool openDocument(const QString& documentType, const QString& number);

} // namespace VendorWindows
