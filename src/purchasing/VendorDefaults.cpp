// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/VendorDefaults.h"

#include "common/DocumentForm.h"
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"

#include <QComboBox>

bool VendorDefaults::put(DocumentForm& window, const QString& box, const QString& value)
{
    QComboBox* list = box.isEmpty() ? nullptr : window.combo(box);
    if (!list || value.isEmpty())
        return false;
    // The box is free while empty or while it still shows what filled_ remembers. If "Net 30" was
    // put there and the box now says "Net 15", the value stays.
    const QString now = window.text(box);
    const auto last = filled_.find(box);
    if (!now.isEmpty() && (last == filled_.end() || last->second != now))
        return false; // chosen by the user
    // Only an entry of the list: a stored default the list no longer has is left out.
    if (list->findText(value) < 0 || now == value)
        return false;
    window.setText(box, value);
    filled_[box] = value;
    return true;
}

void VendorDefaults::watch(DocumentForm& window)
{
    // Qt sends activated for a user's choice, not for put's setText, so filling does not erase its
    // own memory. The handler holds this object, which must therefore live as long as the lists.
    for (const QString& box : {boxes_.terms, boxes_.shipVia, boxes_.paymentMethod})
        if (QComboBox* list = box.isEmpty() ? nullptr : window.combo(box))
            QObject::connect(list, &QComboBox::activated, list, [this, box] { filled_.erase(box); });
}

bool VendorDefaults::fill(DocumentForm& window, Database& db, const QString& vendorId)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    // A vendor that is not found or has blank terms gives an empty text here, which hands over to
    // the company's terms.
    QString terms =
        db.scalar(QStringLiteral("SELECT [AP VEN Default Terms] FROM [AP Vendor] WHERE [AP VEN ID] = ?"), {vendorId}).toString().trimmed();
    if (terms.isEmpty())
        terms = company.purchasePaymentTerms();
    put(window, boxes_.shipVia, company.purchaseShippingMethod());
    put(window, boxes_.paymentMethod, company.purchasePaymentMethod());
    return put(window, boxes_.terms, terms);
}
