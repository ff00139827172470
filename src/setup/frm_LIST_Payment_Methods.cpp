// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Payment_Methods.h"

namespace {

// Sets up a one-box record form for payment methods in the Extended variant, reading through
// projLISTPAYMethod and writing to the table itself, with all behaviour left to RecordForm.
RecordForm::Config paymentMethodsConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Payment_Methods");
    c.caption = QStringLiteral("Maintain Payment Methods");
    c.variant = RecordForm::Variant::Extended;
    c.source = QStringLiteral("projLISTPAYMethod");
    c.updateTable = QStringLiteral("LIST Payment Methods");
    // frm_LIST_ALL_Types binds the same column by name in its own table of lists, so a rename has
    // to reach both places.
    c.boxes = {{0, QStringLiteral("LIST PAY Method"), QStringLiteral("Payment Method"), {}, false, 20}};
    c.duplicateMessage = QStringLiteral("Method with that description already exists, enter different description!");
    return c;
}

} // namespace

frm_LIST_Payment_Methods::frm_LIST_Payment_Methods(QWidget* parent) : RecordForm(paymentMethodsConfig(), parent) {}
