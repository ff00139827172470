// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/SalesWindows.h"

#include "customers/CustomerWindows.h"
#include "platform/ui/Forms.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"

namespace SalesWindows {

namespace {

// True means only that a window keeps the type: the number is handed on after the window is shown,
// and whether it was found is not reported back.
template <class Window> bool showIn(const QString& number)
{
    auto* w = Forms::show<Window>();
    w->proslijedi(number);
    return true;
}

} // namespace

void Install()
{
    // From here on the customer windows reach OpenDocument through this pointer.
    CustomerWindows::setDocumentOpener(&OpenDocument);
}

bool OpenDocument(const QString& documentType, const QString& number)
{
    // Types are compared exactly, case included: "invoice" matches none of the four and falls
    // through to false.
    if (documentType == QLatin1String("Invoice"))
        return showIn<frm_AR_Sales_Entry>(number);
    if (documentType == QLatin1String("Sales Memo"))
        return showIn<frm_AR_Sales_Memo_Entry>(number);
    if (documentType == QLatin1String("Credit Memo"))
        return showIn<frm_AR_Credit_Entry>(number);
    if (documentType == QLatin1String("Return"))
        return showIn<frm_AR_Return_Entry>(number);
    return false;
}

} // namespace SalesWindows
