// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/CreditReturnWindows.h"
#include "platform/ui/ControlNames.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesDocumentForm.h"
#include "sales/engine/CreditReturnTotals.h"

#include <QCheckBox>

namespace CreditReturnWindows {

namespace SE = Sales_Entry_Module;

namespace {

using ControlNames::tf;

const QString kAmountPaid = QStringLiteral("AR SALE Amount Paid");
const QString kBalanceDue = QStringLiteral("AR SALE Balance Due");

} // namespace

// Clears all three lists together, so that no required check or first-save zero still names a
// control whose field is gone. A name found in none of them changes nothing.
void dropFields(DocumentConfig& c, const QStringList& controls)
{
    c.fields.removeIf([&](const DocumentConfig::Field& f) { return controls.contains(f.control); });
    c.required.removeIf([&](const DocumentConfig::Required& r) { return controls.contains(r.control); });
    c.zeroOnFirstSave.removeIf([&](const QString& name) { return controls.contains(name); });
}

// The reference points into c.fields itself, so a change through it alters the configuration.
// Don't keep it across dropFields or anything else that adds or removes fields.
DocumentConfig::Field& fieldOf(DocumentConfig& c, const QString& control)
{
    for (DocumentConfig::Field& f : c.fields)
        if (f.control == control)
            return f;
    Q_ASSERT_X(false, "CreditReturnWindows::fieldOf", qPrintable(control));
    return c.fields.first();
}

QStringList shipToAndPayment()
{
    QStringList out;
    // The ship-to boxes are an indexed set, txtFieldsShip(0) to txtFieldsShip(7).
    for (int i = 0; i < 8; ++i)
        out << QStringLiteral("txtFieldsShip(%1)").arg(i);
    out << tf(SalesBox::BalanceDue) << tf(SalesBox::CheckNumber) << tf(SalesBox::BankAccount) << tf(SalesBox::AmountPaid)
        << ControlNames::cb(SalesList::PaymentMethod);
    return out;
}

// Writes to the document's record and not to the boxes; without a record it does nothing.
void zeroPayment(DocumentForm& w)
{
    if (Recordset* h = w.adoPrimaryRS()) {
        h->setValue(kAmountPaid, Money().toVariant());
        h->setValue(kBalanceDue, Money().toVariant());
    }
}

// The lines are summed from the database, while the percentages and the freight come from the
// boxes, so edited lines must be saved before this is called. No current record, a failed sum or
// no lines leaves the boxes and the record untouched.
void applyTotals(SalesDocumentForm& w, bool creditMemo)
{
    Recordset* h = w.adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return;
    SE::TotalsInput in;
    try {
        in.lines = SE::SumLines(w.database(), w.currentKey());
    } catch (const DbError& e) {
        Messages::show(e.text());
        return;
    }
    // Tests the count of lines, not their sum: two lines of 50 and -50 go on and write their zero
    // subtotal.
    if (in.lines.lines == 0)
        return;
    in.discountPercent = w.number(tf(SalesBox::DiscountPercent));
    in.taxPercent = w.number(tf(SalesBox::TaxPercent));
    in.freight = w.money(tf(SalesBox::Freight));
    // The stored freight and amount paid go in beside the freight box's value, so they must be
    // read before the boxes and the record are written below.
    in.storedFreight = h->money(QStringLiteral("AR SALE Freight"));
    in.taxFreight = h->flag(QStringLiteral("AR SALE Tax Freight"));
    in.storedAmountPaid = h->money(kAmountPaid);
    // Only this choice of formula separates the two windows; the reading before it and the writing
    // after it are shared.
    const SE::Totals t = creditMemo ? CreditReturnTotals::CreditMemoTotals(in) : CreditReturnTotals::ReturnTotals(in);
    // Lines that sum to zero zero the stored totals too, not only the boxes.
    w.setMoney(tf(SalesBox::Subtotal), t.subtotal);
    w.setMoney(tf(SalesBox::Discount), t.discount);
    w.setMoney(tf(SalesBox::TaxableSubtotal), t.taxable);
    w.setMoney(tf(SalesBox::SalesTax), t.salesTax);
    w.setMoney(tf(SalesBox::Freight), t.freight);
    w.setMoney(tf(SalesBox::Total), t.total);
    if (h->value(kAmountPaid).isNull())
        h->setValue(kAmountPaid, Money().toVariant());
    // Written only when the balance differs, so an unchanged one doesn't touch the record. The
    // null test is separate so that an empty field gets its value even when the balance due is 0.
    if (h->money(kBalanceDue) != t.balanceDue || h->value(kBalanceDue).isNull())
        h->setValue(kBalanceDue, t.balanceDue.toVariant());
}

// The comparison is strict: 0 and negative amounts are refused with the message, 0.01 passes.
bool ValidateAmount(SalesDocumentForm& w, const QString& box)
{
    if (w.money(box) > Money())
        return true;
    Messages::show(QStringLiteral("Must have at least one inventory item! This notification will end the process"), QStringLiteral("Error"),
                   Messages::Icon::None, Messages::Buttons::Ok);
    return false;
}

// Sets just these four members and leaves the rest of `post` as it was, so the caller may fill in
// the texts before or after.
void creditReturnPost(SalesDocumentForm::Kind::PostTexts& post)
{
    post.questionIcon = Messages::Icon::Question;
    post.postedIcon = Messages::Icon::Information;
    post.notPostedIcon = Messages::Icon::Information;
    post.checksCostOfGoods = false;
}

} // namespace CreditReturnWindows
