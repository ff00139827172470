// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Payment_Terms.h"

#include "lookups/AllLookup.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

const int kNumericBoxes[] = {1, 2, 3, 5};

RecordForm::Config paymentTermsConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Payment_Terms");
    c.caption = QStringLiteral("Maintain Payment Terms");
    c.variant = RecordForm::Variant::Full;
    c.extendedAdd = true;
    c.source = QStringLiteral("LIST Payment Terms");
    c.boxes = {{4, QStringLiteral("LIST PAY ID"), QStringLiteral("Terms ID")},
               {0, QStringLiteral("LIST PAY Description"), QStringLiteral("Terms Description")},
               {5, QStringLiteral("LIST PAY Net Days"), QStringLiteral("Net Days Due")},
               {1, QStringLiteral("LIST PAY Discount"), QStringLiteral("Terms Discount")},
               {2, QStringLiteral("LIST PAY Discount Days"), QStringLiteral("Discount Days")},
               {3, QStringLiteral("LIST PAY Expire Day"), QStringLiteral("Discount Expiration Days")}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Payment Terms");
    c.checklistColumn = QStringLiteral("Payment Terms");
    c.duplicateMessage = QStringLiteral("Item with that description already exists, enter different description!");
    c.focusKeyOnAdd = false;
    c.deleteQuestion = {QStringLiteral("Are you sure that you want to delete current record?"), QStringLiteral("Confirm Delete")};
    c.deleteErrorPrefix = QStringLiteral("Error: ");
    return c;
}

} // namespace

frm_LIST_Payment_Terms::frm_LIST_Payment_Terms(QWidget* parent) : RecordForm(paymentTermsConfig(), parent)
{
    btTermsID = new QPushButton(this);
    btTermsID->setObjectName(QStringLiteral("btTermsID"));
    btTermsID->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btTermsID->setAutoDefault(false);
    btTermsID->setFixedWidth(28);
    placeBeside(4, btTermsID);
    connect(btTermsID, &QPushButton::clicked, this, [this] { btTermsID_Click(); });
    // A number box keeps what was typed; a text that is no number of days or percent is refused when
    // the box is left, naming it. The form's key preview also sees the boxes' focus leaving (eventFilter).
    for (int i : kNumericBoxes)
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());
}

void frm_LIST_Payment_Terms::btTermsID_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen())
        return;
    // The list moves this window's record. Terms being added are stored first, with Update's tests
    // and messages, so that moving off them cannot store them without; refused, the list stays shut
    // and what was typed stays in the boxes.
    if (isAdding()) {
        cmdUpdate_Click();
        if (isAdding())
            return;
    }
    AllLookup::browse(rs, QStringLiteral("Payment Terms"), QStringLiteral("ID//Description"));
}

void frm_LIST_Payment_Terms::afterBind()
{
    // The database gives the ID.
    binder().setReadOnly(txtFields(4), true);
}

void frm_LIST_Payment_Terms::afterAddToggle()
{
    if (isAdding()) {
        binder().setReadOnly(txtFields(4), false);
        txtFields(4)->setEnabled(false);
    }
}

void frm_LIST_Payment_Terms::rereadSource()
{
    // Only the current row is read again: rows others added or deleted are not seen.
    adoPrimaryRS()->resync(Recordset::Affect::Current);
}

bool frm_LIST_Payment_Terms::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A numeric box the user leaves empty shows 0 (not when another window merely takes the focus).
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = qobject_cast<QLineEdit*>(watched);
        bool numeric = false;
        for (int i : kNumericBoxes)
            numeric = numeric || (box && box == txtFields(i));
        if (numeric && box->isEnabled() && !box->isReadOnly() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (box->text().trimmed().isEmpty())
                box->setText(QStringLiteral("0"));
        }
        return false;
    }
    return RecordForm::eventFilter(watched, event);
}
