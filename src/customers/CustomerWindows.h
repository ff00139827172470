// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>

class QWidget;
class Recordset;

// How the customer and project windows open one another, always for the customer or project they show.
// The sales entry windows belong to another area: it registers here how they are opened.
namespace CustomerWindows {

// The customer window, on its own records, modally over the caller (a document's new-customer button: the
// new customer is then picked with the customer pick). Already open as a child window, it is only shown.
void openCustomer(QWidget* caller);
void openShipTo(QWidget* caller, const QString& customerId);
void openDrill(QWidget* caller, const QString& customerId);
void openProjectDrill(QWidget* owner, const QString& projectId);
void openFinancials(QWidget* caller, const QString& customerId);
void openBeginningInvoices(QWidget* caller, Recordset* customers);
void openBeginningReceipts(QWidget* caller, Recordset* customers);

// Shows a sales document by its type and external number; false when no window serves the type.
using DocumentOpener = std::function<bool(const QString& documentType, const QString& number)>;
void setDocumentOpener(DocumentOpener opener);
bool openDocument(const QString& documentType, const QString& number);

} // namespace CustomerWindows
