// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchasePosting.h"

#include "posting/ItemRows.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/StockCosting.h"
#include "posting/Utility_Module.h"

#include <algorithm>
#include <stdexcept>

namespace PurchasePosting {

namespace {

// The boxes the accounts are set in, as the messages name them.
QString purchasingBox(const char* box)
{
    return DocumentPosting::boxOf(QString::fromLatin1(box), QStringLiteral("Setup Purchasing"), QStringLiteral("Setup > Purchasing"));
}
const QString kAPAcct = purchasingBox("GL Purchase AP Account");
const QString kDiscountAcct = purchasingBox("GL Purchase Discount Account");
const QString kFreightAcct = purchasingBox("GL Purchase Freight Account");
const QString kMiscAcct = purchasingBox("GL Purchase Misc Account");
const QString kInventoryAcct = purchasingBox("GL Purchase Inventory Account");
const QString kCheckAcct = QStringLiteral("the box \"Bank Account\" of the document");

// Lines of the entry. An amount below 0 goes to the other side, so the entry balances whatever the
// sign of a charge; an amount of 0 stages nothing.
struct Staging {
    QList<StagedLine> lines;
    void debit(const QString& account, Money amount, const QString& field)
    {
        if (amount > Money())
            lines << StagedLine{account, amount, Money(), field};
        else if (amount < Money())
            lines << StagedLine{account, Money(), -amount, field};
    }
    void credit(const QString& account, Money amount, const QString& field) { debit(account, -amount, field); }
};

const LedgerSources::Source& sourceOf(Kind kind)
{
    switch (kind) {
    case Kind::Receiving: return LedgerSources::Receiving;
    case Kind::CreditMemo: return LedgerSources::POCreditMemo;
    case Kind::Voucher: return LedgerSources::Voucher;
    case Kind::RMA: return LedgerSources::RMA;
    }
    return LedgerSources::Receiving;
}

GLPosting::Header headerOf(const Inputs& in)
{
    const Document& d = in.doc;
    const LedgerSources::Source& src = sourceOf(in.kind);
    const QString description = d.description.isNull() ? QString() : d.description.toString();
    return src.header(d.extNumber, d.vendorName, description.trimmed().isEmpty() ? src.documentNo(d.extNumber) : description);
}

bool chainHasItem(Kind kind)
{
    return kind == Kind::Receiving || kind == Kind::RMA;
}

QString lastFallback(const Inputs& in, QString* field)
{
    if (chainHasItem(in.kind)) {
        *field = kInventoryAcct;
        return in.company.purchaseInventoryAcct();
    }
    *field = kMiscAcct;
    return in.company.purchaseMiscAcct();
}

// A payment made with the document: born posted and applied whole to it.
PaymentRecord paymentAtEntry(const Document& d, bool crossCleared)
{
    PaymentRecord p;
    const bool payment = d.paymentMethod == QLatin1String("Cash") || d.paymentMethod == QLatin1String("Company Check");
    p.type = payment ? QStringLiteral("Payment") : QStringLiteral("Charge");
    p.checkNo = d.checkNumber;
    p.date = d.date;
    p.amount = d.paid;
    p.bankAccount = d.checkAccount;
    p.applied = d.paid;
    p.crossCleared = crossCleared;
    return p;
}

PaymentRecord creditRecord(const Document& d, const QString& checkNo, Money amount)
{
    PaymentRecord p;
    p.type = QStringLiteral("Credit Memo");
    p.checkNo = checkNo;
    p.date = d.date;
    p.amount = amount;
    p.unapplied = amount;
    p.bankAccount = QStringLiteral("None");
    p.credit = true;
    p.payClass = 0;
    return p;
}

// The items' figures after the lines, in line order (a later line of an item starts from the earlier
// one's result). Receivings add, returns take out; both count the line's quantities in stock units, and
// free goods (a unit cost of 0) move the average as well. On order falls only by what a line receives of
// what its order still awaits; a receiving without an order leaves it alone, and one of an order that
// is gone takes the rest of that order off as well. Per line of an item that keeps stock, `stockValues`
// answers what the stock's value rose by (a return: fell by), in cents; `before` the items' figures as
// found, in the same order.
QList<ItemChange> itemChanges(const Inputs& in, QList<ItemChange>* before, QList<std::optional<Money>>* stockValues)
{
    QList<ItemChange> out;
    *stockValues = QList<std::optional<Money>>(in.lines.size());
    QHash<QString, qsizetype> at;
    QHash<QString, Awaited> awaited = in.awaited;
    const bool returning = in.kind == Kind::RMA;
    for (qsizetype i = 0; i < in.lines.size(); ++i) {
        const Line& line = in.lines[i];
        const Item* item = in.item(line);
        if (!item)
            continue;
        const QString key = line.itemId.toLower();
        if (!at.contains(key)) {
            at.insert(key, out.size());
            out << ItemChange{item->id, item->onHand, item->onOrder, item->lastCost, item->averageCost, item->keepsStock};
            *before << out.last();
        }
        ItemChange& c = out[at.value(key)];
        const double f = in.breakQty.value(i, 1.0);
        const double r = line.received * f;
        const Money unit = StockCosting::dividedBy(std::max(line.unitCost, Money()), f);
        if (unit > Money())
            c.lastCost = unit;
        if (item->keepsStock) {
            // Stock below zero too: the stock account follows on hand x average, and what the units sold
            // before they were bought cost beyond what their sale took is a cost difference.
            if (returning) {
                const StockCosting::Outgoing taken = StockCosting::takeOut(c.onHand, c.averageCost, r, unit);
                c.averageCost = taken.average;
                (*stockValues)[i] = taken.taken;
            } else {
                const StockCosting::Incoming added = StockCosting::takeIn(c.onHand, c.averageCost, r, unit);
                c.averageCost = added.average;
                (*stockValues)[i] = added.stockChange;
            }
        } else if (unit > Money()) {
            // A service keeps no stock: its average follows what it was bought at.
            c.averageCost = returning ? StockCosting::takeOut(c.onHand, c.averageCost, r, unit).average
                                      : StockCosting::averageAfterIncrease(c.onHand, c.averageCost, r, unit);
        }
        c.onHand = ItemRows::onHandAfter(c.onHand, returning ? -r : r, item->keepsStock);
        if (returning)
            continue;
        if (const auto order = awaited.find(awaitedKey(line.fromOrder, line.itemId)); !line.fromOrder.isEmpty() && order != awaited.end()) {
            const double taken = std::clamp(r, 0.0, order->qty);
            order->qty -= taken;
            c.onOrder -= taken;
        }
    }
    for (auto order = awaited.cbegin(); order != awaited.cend(); ++order) {
        const auto item = at.constFind(order.key().section(QLatin1Char('\n'), 1));
        if (!order->orderKept && item != at.cend())
            out[*item].onOrder -= order->qty;
    }
    // Never below zero, also for a figure that stood below it before.
    if (!returning)
        for (ItemChange& c : out)
            c.onOrder = std::max(0.0, c.onOrder);
    return out;
}

QString paidAboveTotal(const Inputs& in)
{
    const QString what = in.kind == Kind::RMA ? QStringLiteral("refund") : QStringLiteral("amount paid");
    return QStringLiteral("The %1 (%2) is more than the total (%3) of document %4. Nothing was posted.")
        .arg(what, LedgerMessages::amountText(in.doc.paid), LedgerMessages::amountText(in.doc.total), in.doc.extNumber);
}

// Characters as the databases count a column's length (code points).
qsizetype characters(const QString& text)
{
    return text.toUcs4().size();
}

// The ledger's Document # and the records' check numbers carry the numbers behind a prefix and must
// fit their columns, or the posting would fail on the database's terms with nothing to tell the user.
QString numberTooLong(const Inputs& in)
{
    const Purchasing_Module::NumberLengths room = Purchasing_Module::LongestNumbers(in.kind);
    if (characters(in.doc.extNumber) > room.number)
        return QStringLiteral("The number of document %1 is too long to post: the books hold at most %2 characters of it. "
                              "Give the document a shorter number. Nothing was posted.")
            .arg(in.doc.extNumber)
            .arg(room.number);
    if (room.vendorInvoice > 0 && characters(in.doc.vendorInvoiceNo) > room.vendorInvoice)
        return QStringLiteral("The RMA # %1 of document %2 is too long to post: the books hold at most %3 characters of it. "
                              "Give the RMA a shorter number. Nothing was posted.")
            .arg(in.doc.vendorInvoiceNo, in.doc.extNumber)
            .arg(room.vendorInvoice);
    return {};
}

// The account of a cost difference on a line's item: the item's cost of sales, else the company's, as
// an adjustment books its differences.
std::pair<QString, QString> costDifferenceAccount(const Inputs& in, const Line& line)
{
    if (const Item* item = in.item(line); item && !item->costOfSalesAccount.isEmpty())
        return {item->costOfSalesAccount, DocumentPosting::itemBox("GL Cost Of Sales Account", item->id)};
    return {in.company.salesCOGSAcct(), DocumentPosting::salesSetupBox("GL Sales Cogs Account")};
}

} // namespace

TakingBack takingBack(const Plan& plan, const QList<ItemChange>& now)
{
    TakingBack out;
    for (qsizetype i = 0; i < plan.items.size() && i < plan.itemsBefore.size(); ++i) {
        const ItemChange& after = plan.items[i];
        const ItemChange& before = plan.itemsBefore[i];
        const auto n = std::find_if(now.cbegin(), now.cend(),
                                    [&](const ItemChange& c) { return c.itemId.compare(after.itemId, Qt::CaseInsensitive) == 0; });
        if (n == now.cend())
            continue;
        ItemChange back = *n;
        back.keepsStock = after.keepsStock;
        back.onHand -= after.onHand - before.onHand;
        back.onOrder -= after.onOrder - before.onOrder;
        if (n->lastCost == after.lastCost)
            back.lastCost = before.lastCost;
        // The average less what the plan moved it by: the plan's own back when nothing else moved the item.
        const Money kept = StockCosting::checkedSum(n->averageCost, -StockCosting::checkedSum(after.averageCost, -before.averageCost));
        if (!after.keepsStock) {
            back.averageCost = kept;
            out.items << back;
            continue;
        }
        const Money change = StockCosting::checkedSum(StockCosting::valueOf(after.onHand, after.averageCost),
                                                      -StockCosting::valueOf(before.onHand, before.averageCost));
        const StockCosting::TakenBack taken = StockCosting::takeBack(n->onHand, n->averageCost, after.onHand - before.onHand, change, kept,
                                                                     back.lastCost);
        back.averageCost = taken.average;
        out.items << back;
        // The entry taken back gives the stock account back -change; the stock's value moves by stockChange.
        const Money difference = StockCosting::checkedSum(taken.stockChange, change);
        if (difference.isZero() || i >= plan.itemAccounts.size())
            continue;
        const ItemAccounts& a = plan.itemAccounts[i];
        Staging s;
        s.debit(a.stock, difference, a.stockField);
        s.credit(a.cost, difference, a.costField);
        out.costDifferences << s.lines;
    }
    return out;
}

std::pair<QString, QString> lineAccount(const Inputs& in, const Line& line, qsizetype index)
{
    if (!line.postingAccount.isEmpty())
        return {line.postingAccount, QStringLiteral("the \"%1\" of line %2 of the document")
                                         .arg(chainHasItem(in.kind) ? QStringLiteral("GL Account") : QStringLiteral("Debit Account No"))
                                         .arg(index + 1)};
    // A service holds no stock: what it is bought at is a cost as bought, never the stock account's.
    const Item* item = chainHasItem(in.kind) ? in.item(line) : nullptr;
    const bool service = item && !item->keepsStock;
    if (service && !item->costOfSalesAccount.isEmpty())
        return {item->costOfSalesAccount, DocumentPosting::itemBox("GL Cost Of Sales Account", item->id)};
    if (item && !service && !item->inventoryAccount.isEmpty())
        return {item->inventoryAccount, DocumentPosting::itemBox("GL Inventory Account", item->id)};
    if (!in.doc.vendorId.isEmpty() && in.vendor && !in.vendor->defaultGL.isEmpty())
        return {in.vendor->defaultGL,
                DocumentPosting::boxOf(QStringLiteral("Default GL"), QStringLiteral("vendor %1 in Maintain Vendor Data").arg(in.vendor->id),
                                       QStringLiteral("Setup > Vendors > Vendors"))};
    if (service)
        return {in.company.salesCOGSAcct(), DocumentPosting::salesSetupBox("GL Sales Cogs Account")};
    QString field;
    const QString account = lastFallback(in, &field);
    return {account, field};
}

std::variant<Plan, QString> buildPlan(const Inputs& in)
{
    const Document& d = in.doc;
    const CompanySettings& c = in.company;
    if (const QString why = numberTooLong(in); !why.isEmpty())
        return why;
    QList<Money> lineTotals;
    for (const Line& l : in.lines)
        lineTotals << l.itemTotal;
    if (QString why = DocumentPosting::linesRefusal(d.type + QLatin1Char(' ') + d.extNumber, d.subtotal, lineTotals); !why.isEmpty())
        return why;
    const bool paysAtEntry = in.kind != Kind::CreditMemo;
    if (paysAtEntry && d.paid > d.total)
        return paidAboveTotal(in);
    const std::optional<Money> open = d.total.minus(d.paid);
    if (!open)
        return LedgerMessages::kAmountOutOfRange;

    Plan p;
    p.kind = in.kind;
    p.documentNumber = d.number;
    p.vendorId = in.vendor ? in.vendor->id : d.vendorId;
    p.documentDate = d.date;
    p.postingDate = in.postingDate;
    p.header = headerOf(in);
    QList<std::optional<Money>> stockValues;
    try {
        p.items = itemChanges(in, &p.itemsBefore, &stockValues);
    } catch (const std::overflow_error&) {
        return LedgerMessages::kAmountOutOfRange;
    }
    for (const ItemChange& item : p.items) {
        const auto line = std::find_if(in.lines.cbegin(), in.lines.cend(),
                                       [&](const Line& l) { return l.itemId.compare(item.itemId, Qt::CaseInsensitive) == 0; });
        ItemAccounts a;
        if (line != in.lines.cend()) {
            std::tie(a.stock, a.stockField) = lineAccount(in, *line, line - in.lines.cbegin());
            std::tie(a.cost, a.costField) = costDifferenceAccount(in, *line);
        }
        p.itemAccounts << a;
    }

    Staging s;
    // A line of stock books what the stock's value changed by; what its total differs from that by (the
    // rounding of the average, stock below zero taken at a new cost, a refund beyond what the stock
    // holds) is a cost difference.
    const auto stageLines = [&](bool debitSide) {
        for (qsizetype i = 0; i < in.lines.size(); ++i) {
            const auto [account, field] = lineAccount(in, in.lines[i], i);
            const Money total = in.lines[i].itemTotal;
            const Money stock = stockValues.value(i).value_or(total);
            const Money difference = total - stock;
            if (debitSide)
                s.debit(account, stock, field);
            else
                s.credit(account, stock, field);
            if (!difference.isZero()) {
                const auto [costAccount, costField] = costDifferenceAccount(in, in.lines[i]);
                if (debitSide)
                    s.debit(costAccount, difference, costField);
                else
                    s.credit(costAccount, difference, costField);
            }
        }
    };
    VendorStatistics::Change& v = p.vendorChange;
    switch (in.kind) {
    case Kind::Receiving:
    case Kind::Voucher:
        stageLines(true);
        s.debit(c.purchaseFreightAcct(), d.shipping, kFreightAcct);
        s.debit(c.purchaseMiscAcct(), d.misc, kMiscAcct);
        if (in.kind == Kind::Receiving)
            s.credit(c.purchaseDiscountAcct(), d.discount, kDiscountAcct);
        if (d.paid > Money())
            s.credit(d.checkAccount, d.paid, kCheckAcct);
        if (in.kind == Kind::Voucher)
            s.credit(c.purchaseDiscountAcct(), d.discount, kDiscountAcct);
        if (*open > Money())
            s.credit(c.purchaseAPAcct(), *open, kAPAcct);
        v.purchases = d.total;
        v.purchaseCount = 1;
        if (d.paid > Money()) {
            v.payments = d.paid;
            v.paymentCount = 1;
            p.records << paymentAtEntry(d, in.kind == Kind::Voucher);
        }
        if (*open > Money())
            v.owed = *open;
        break;
    case Kind::CreditMemo:
        s.debit(c.purchaseAPAcct(), d.total, kAPAcct);
        s.debit(c.purchaseDiscountAcct(), d.discount, kDiscountAcct);
        s.credit(c.purchaseFreightAcct(), d.shipping, kFreightAcct);
        s.credit(c.purchaseMiscAcct(), d.misc, kMiscAcct);
        stageLines(false);
        v.purchases = -d.total;
        v.owed = -d.total;
        p.records << creditRecord(d, kCreditPrefix + d.extNumber, d.total);
        break;
    case Kind::RMA: {
        stageLines(false);
        s.credit(c.purchaseFreightAcct(), d.shipping, kFreightAcct);
        // The restocking charge the vendor keeps: a negative charge is a debit.
        s.credit(c.purchaseMiscAcct(), d.misc, kMiscAcct);
        s.debit(c.purchaseDiscountAcct(), d.discount, kDiscountAcct);
        if (d.paid > Money())
            s.debit(d.checkAccount, d.paid, kCheckAcct);
        if (*open > Money())
            s.debit(c.purchaseAPAcct(), *open, kAPAcct);
        v.purchases = -d.total;
        if (d.paid > Money())
            v.payments = -d.paid;
        if (*open > Money())
            v.owed = -*open;
        // A refund short of the total leaves the rest as an open credit; both carry the RMA's number,
        // so that renaming it renames both.
        const QString checkNo = kRefundPrefix + d.vendorInvoiceNo;
        if (d.paid > Money()) {
            PaymentRecord refund = creditRecord(d, checkNo, d.paid);
            refund.unapplied = Money();
            refund.bankAccount = d.checkAccount;
            refund.credit = false;
            p.records << refund;
        }
        if (d.paid <= Money() || *open > Money())
            p.records << creditRecord(d, checkNo, *open);
        break;
    }
    }
    p.lines = s.lines;
    return p;
}

} // namespace PurchasePosting
