// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class DocumentForm;

// A customer's defaults in the header of a sales document, once the customer is chosen: salesperson,
// payment terms, tax group and discount from the customer's record, the ship method and the cash
// account from the company's. A box takes a default only while it holds no choice of the user's: while
// it is empty, or still shows the default of the customer chosen before, which the new one replaces.
namespace CustomerDefaults {

// Fills the header from the customer whose ID is in txtFieldsCust(0); `previousCustomer` is the ID the
// document showed before the pick (empty: none). `prefix` names the header's columns ("AR SALE"),
// `salesperson` the index of its salesperson list. Without such a customer it says "Customer not found.",
// clears the ID and answers false.
bool fill(DocumentForm& w, const QString& prefix, int salesperson, const QString& previousCustomer);

} // namespace CustomerDefaults
