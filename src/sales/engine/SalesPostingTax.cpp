// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"
#include "sales/engine/SalesPostingBuild.h"

namespace SalesPosting {

std::variant<QList<StagedLine>, QString> taxLines(const Inputs& in, bool debitSide)
{
    QList<StagedLine> out;
    const Money stored = in.doc.salesTax;
    if (stored <= Money())
        return out;
    if (in.taxes.isEmpty()) {
        return QStringLiteral("The document carries sales tax of %1, but its tax group \"%2\" has no taxes.")
            .arg(LedgerMessages::amountText(stored), in.taxGroup);
    }

    // Each tax on the taxable subtotal, rounded on its own.
    Money sum;
    for (const Tax& t : in.taxes) {
        const Money amount = Utility_Module::Round(in.doc.taxableSubtotal.timesPercent(t.percent));
        sum += amount;
        // A tax without an account is refused by the entry's check, naming the authority: its tax is owed
        // to that authority, not sales income. A tax of nothing has nothing to book.
        if (t.account.isEmpty() && amount.isZero())
            continue;
        const QString field = DocumentPosting::boxOf(QStringLiteral("Account"), QStringLiteral("tax %1 in Tax Authorities").arg(t.id),
                                                     QStringLiteral("Setup > Tax > Tax Authorities"));
        out << StagedLine{t.account, debitSide ? amount : Money(), debitSide ? Money() : amount, field};
    }

    // The taxes add up to the stored sales tax, which the document's total carries: a difference of the
    // per-tax roundings (at most a cent a tax) goes on the last tax. A larger one is left to show as an
    // entry that does not balance.
    const Money diff = stored - sum;
    if (!diff.isZero() && !out.isEmpty() && diff.abs() <= Money::fromCents(in.taxes.size())) {
        StagedLine& last = out.last();
        (debitSide ? last.debit : last.credit) += diff;
    }
    return out;
}

} // namespace SalesPosting
