// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"
#include "sales/SalesDocumentForm.h"

#include <QStringList>
#include <functional>

class Database;

// What the credit memo and return windows share on top of the sales document window: the boxes they
// lack, their totals and what their Post button shows.
namespace CreditReturnWindows {

// Takes the named controls out of the configuration (the ship-to and payment-at-entry boxes).
void dropFields(DocumentConfig& c, const QStringList& controls);
// The field definition of a control; the configuration must have it.
DocumentConfig::Field& fieldOf(DocumentConfig& c, const QString& control);
// The ship-to boxes, and the payment taken with a document, which neither window has.
QStringList shipToAndPayment();

// A new document carries no payment: its amount paid and balance due start at 0, never empty.
void zeroPayment(DocumentForm& w);

// Recomputes the totals from the saved lines into the boxes and the document; a document without
// saved lines keeps what it shows.
void applyTotals(SalesDocumentForm& w, bool creditMemo);

// What both windows' Post button shows besides its texts: the question with its icon, the outcome with
// the information icon, and the company's accounts checked without the cost-of-goods account.
void creditReturnPost(SalesDocumentForm::Kind::PostTexts& post);

// The pre-post check of both windows: the amount in the box must be above zero.
bool ValidateAmount(SalesDocumentForm& w, const QString& box);

} // namespace CreditReturnWindows
