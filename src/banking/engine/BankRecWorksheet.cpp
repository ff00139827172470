// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankRecWorksheet.h"

#include <QMap>
#include <QSet>

#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "posting/AccountBalances.h"

#include <QSqlRecord>
#include <algorithm>
#include <tuple>

namespace {

// Money arithmetic of the worksheet's figures that notes a result too large for the books instead of
// wrapping round.
struct CheckedSums {
    // The caller's own flag, shared by a whole chain of sums. It is set here and never cleared, so
    // one overflow anywhere marks the whole result.
    bool& over;
    Money add(Money a, Money b) { return keep(a.plus(b)); }
    Money sub(Money a, Money b) { return keep(a.minus(b)); }
    Money keep(const std::optional<Money>& m)
    {
        if (m)
            return *m;
        // The chain goes on from an empty amount, so a figure worked out with `over` set is not to
        // be relied on.
        over = true;
        return Money();
    }
};

} // namespace

void BankRecWorksheet::Start(Database& db, const QString& bank, const QDate& today)
{
    // A fresh header also drops the statement balance, interest and service charge typed for the
    // bank before.
    header_ = Header();
    header_.bank = bank;
    if (header_.bank.isEmpty()) {
        // One blank when the chart has no cash account: the lists then say the bank is not valid.
        const QVariant first = db.scalar(
            QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] WHERE %1 ORDER BY [GL COA Account No] LIMIT 1")
                .arg(AccountBalances::kCashAccount));
        header_.bank = first.isValid() && !first.isNull() ? first.toString() : QStringLiteral(" ");
    }
    header_.cutoffDate = today;
    // Both ends count, so the period spans 31 days: from March 1 when today is March 31.
    header_.startDate = today.addDays(-30);
    InitAccounts(db);
    credits_.clear();
    debits_.clear();
    totals_ = Totals();
    // The lists stay empty until LoadDetail has run; SameAs compares this flag too, so a worksheet
    // not yet loaded never equals a loaded one.
    loaded_ = false;
}

void BankRecWorksheet::InitAccounts(Database& db)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    // A setting that is missing or NULL becomes account "0"; an empty text stays as it is.
    const auto account = [&](const QString& column) {
        const QVariant v = company.value(column);
        return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("0");
    };
    header_.interestAcct = account(CompanySettings::Col::BankInterestEarnedAcct);
    header_.serviceAcct = account(CompanySettings::Col::BankServiceChargesAcct);
}

BankRecWorksheet::Notices BankRecWorksheet::Reload(Database& db)
{
    // The marks are kept by source and id, because ids of different tables can coincide and a
    // receipt shares its id with its reversal. They must be gathered before LoadDetail, which
    // empties both lists. An item no longer listed loses its mark, and a new one starts without.
    QSet<std::pair<int, int>> marked;
    for (const BankItems::Item& i : ClearedItems())
        marked.insert({static_cast<int>(i.source), i.sourceId});
    const Notices notices = LoadDetail(db);
    for (QList<Row>* rows : {&credits_, &debits_})
        for (Row& r : *rows)
            r.cleared = marked.contains({static_cast<int>(r.item.source), r.item.sourceId});
    // LoadDetail leaves the figures that depend on marks unset, so they are worked out only once
    // the marks are back.
    CalcRecTotals();
    return notices;
}

// Reads the ledger balance and the bank's items, fills both lists and sums the period. The result
// is gathered in a local Totals and stored at the end; CalcRecTotals has to follow for the
// cleared, outstanding and bank figures.
BankRecWorksheet::Notices BankRecWorksheet::LoadDetail(Database& db)
{
    Notices notices;
    Totals t;
    // An unknown bank does not stop the load: the balance stays at its default and the notice
    // tells the caller.
    if (const std::optional<Money> balance = AccountBalances::balanceOf(db, header_.bank))
        t.ledgerBalance = *balance;
    else
        notices.bankNotValid = true;
    t.book = t.ledgerBalance;

    // Only what the period can show or count is read; a side with nothing of it is looked for among all
    // the bank's items, to tell whether the bank has any of that side at all.
    std::optional<BankItems::Window> window;
    // Without two valid dates no window is set, and all items of the bank are read.
    if (header_.startDate.isValid() && header_.cutoffDate.isValid())
        window = BankItems::Window{header_.startDate, header_.cutoffDate};
    const QList<BankItems::Item> items = BankItems::Gather(db, header_.bank, window);
    bool anyCredit = false, anyDebit = false;
    const auto sideOf = [&anyCredit, &anyDebit](const QList<BankItems::Item>& list) {
        for (const BankItems::Item& i : list) {
            if (BankItems::isCredit(i.type))
                anyCredit = true;
            else if (BankItems::isDebit(i.type))
                anyDebit = true;
        }
    };
    sideOf(items);
    if (!anyCredit || !anyDebit)
        sideOf(BankItems::Gather(db, header_.bank));
    credits_.clear();
    debits_.clear();
    for (const BankItems::Item& i : items) {
        const bool credit = BankItems::isCredit(i.type);
        if (!credit && !BankItems::isDebit(i.type))
            continue;
        // There is no lower bound: an item still uncleared from before the start date is listed
        // too, though it enters none of the period's sums.
        const bool open = i.date.isValid() && i.date <= header_.cutoffDate && !i.cleared;
        // There is no upper bound either, because the ledger balance includes what was posted
        // after the cutoff. With a balance of 1,000, a start of March 1 and a cutoff of March 31,
        // a deposit of 200 on March 10 and a payment of 50 on April 2 give a book figure of 1,000
        // - 200 + 50 = 850; only the deposit enters totalCredit.
        const bool inPeriod = i.date.isValid() && i.date >= header_.startDate;
        // The row's own mark starts unset and is apart from the item's cleared flag, which is
        // false for every listed row and tells what the database holds.
        if (open)
            (credit ? credits_ : debits_) << Row{i, false};
        // Payroll stops here: it is already listed above, but changes no figure.
        if (!inPeriod || !BankItems::counts(i.type))
            continue;
        // The book figure is the ledger balance with the period's ledger items taken back out; a deposit
        // slip was never in the bank's ledger, so taking it out would count its money twice.
        CheckedSums c{t.outOfRange};
        const bool ledgerItem = BankItems::inLedger(i.type);
        if (credit) {
            if (ledgerItem)
                t.book = c.sub(t.book, i.amount);
            if (open) {
                t.period = c.add(t.period, i.amount);
                t.totalCredit = c.add(t.totalCredit, i.amount);
            }
        } else {
            if (ledgerItem)
                t.book = c.add(t.book, i.amount);
            if (open) {
                t.period = c.sub(t.period, i.amount);
                t.totalDebit = c.add(t.totalDebit, i.amount);
            }
        }
    }
    notices.noCredits = !anyCredit;
    notices.noDebits = !anyDebit;
    t.adjustedBook = t.ledgerBalance;
    // Kept apart from the totals so that CalcRecTotals can tell an overflow of the load, which
    // stays, from one of its own, which a changed mark may undo.
    loadedOutOfRange_ = t.outOfRange;
    totals_ = t;
    loaded_ = true;
    return notices;
}

void BankRecWorksheet::CalcRecTotals()
{
    Totals& t = totals_;
    // What the load found out of range stays so; the rest is worked out again.
    bool over = t.outOfRange && loadedOutOfRange_;
    CheckedSums c{over};
    // Both sums start from zero because this runs again after each toggle. Types that do not count
    // are skipped, so marking a payroll row moves nothing.
    const auto sums = [&c](const QList<Row>& rows, Money& cleared, Money& open) {
        cleared = Money();
        open = Money();
        for (const Row& r : rows) {
            if (!BankItems::counts(r.item.type))
                continue;
            Money& into = r.cleared ? cleared : open;
            into = c.add(into, r.item.amount);
        }
    };
    sums(credits_, t.creditsCleared, t.creditOS);
    sums(debits_, t.debitsCleared, t.debitOS);
    // With book 850, debits 100, credits 200, interest 5 and a charge of 3, the adjusted book is
    // 952. If the debit is unmarked and the credit marked, the bank balance is 952 + 100 - 0 =
    // 1,052, and a statement of 1,050 leaves a difference of 2.
    t.adjustedBook = c.sub(c.add(c.add(c.sub(t.book, t.totalDebit), t.totalCredit), header_.interest), header_.serviceCharge);
    t.bankBalance = c.sub(c.add(t.adjustedBook, t.debitOS), t.creditOS);
    // While no statement balance is entered the difference stays empty, which is not the same as a
    // difference of zero.
    t.statement = header_.statementBalance;
    // A difference in range has an absolute value in range too (the one count outside is never a result).
    t.difference = t.statement ? std::optional<Money>(c.sub(t.bankBalance, *t.statement).abs()) : std::nullopt;
    t.endBook = c.sub(c.add(c.add(t.book, t.period), header_.interest), header_.serviceCharge);
    t.bankStart = c.sub(t.book, c.sub(c.sub(t.totalCredit, t.totalDebit), t.period));
    // Stored last, since every sum above may still set it.
    t.outOfRange = over;
}

// Marks and header fields play no part here; SameAs compares those.
bool BankRecWorksheet::SameItems(const BankRecWorksheet& other) const
{
    return ChangesSince(other).isEmpty();
}

// The amount is part of the key, so a payment changed from 100.00 to 120.00 gives two lines: the
// old one no longer open, the other new. A change of date, number or description alone gives none.
// The maps sort by key, so the order of the rows does not matter.
QStringList BankRecWorksheet::ChangesSince(const BankRecWorksheet& before) const
{
    using Key = std::tuple<int, int, qint64>;
    const auto items = [](const BankRecWorksheet& w) {
        QMap<Key, BankItems::Item> out;
        for (const QList<Row>* rows : {&w.credits_, &w.debits_})
            for (const Row& r : *rows)
                out.insert({static_cast<int>(r.item.source), r.item.sourceId, r.item.amount.units()}, r.item);
        return out;
    };
    const auto named = [](const BankItems::Item& i) {
        return QStringLiteral("%1 %2 of %3 (%4)")
            .arg(i.type, i.docNo.trimmed(), i.date.toString(QStringLiteral("MM/dd/yyyy")), i.amount.toCurrencyString());
    };
    const QMap<Key, BankItems::Item> was = items(before), now = items(*this);
    QStringList out;
    for (auto it = was.cbegin(); it != was.cend(); ++it)
        if (!now.contains(it.key()))
            out << QStringLiteral("%1 is no longer open (voided, deleted or changed)").arg(named(it.value()));
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!was.contains(it.key()))
            out << QStringLiteral("%1 is new").arg(named(it.value()));
    return out;
}

// `row` is a place in the list of the chosen side; one outside it changes nothing and answers
// false.
bool BankRecWorksheet::ToggleCleared(bool debitSide, int row)
{
    QList<Row>& rows = debitSide ? debits_ : credits_;
    if (row < 0 || row >= rows.size())
        return false;
    rows[row].cleared = !rows[row].cleared;
    CalcRecTotals();
    return true;
}

bool BankRecWorksheet::SameAs(const BankRecWorksheet& printed) const
{
    const auto header = [](const Header& h) {
        // Blanks around the bank and the accounts are no difference.
        return std::tuple(h.bank.trimmed(), h.startDate, h.cutoffDate, h.statementBalance, h.interest, h.interestAcct.trimmed(),
                          h.serviceCharge, h.serviceAcct.trimmed());
    };
    const auto figures = [](const Totals& t) {
        return std::tuple(t.book, t.bankStart, t.totalCredit, t.totalDebit, t.adjustedBook, t.debitOS, t.creditOS, t.bankBalance,
                          t.statement, t.difference, t.endBook, t.period, t.creditsCleared, t.debitsCleared, t.ledgerBalance, t.outOfRange);
    };
    // Equal figures do not prove equal marks: marking one payment of 50 instead of another of 50
    // gives the same sums. The list is sorted so that only the set of marked items counts.
    const auto marks = [](const BankRecWorksheet& w) {
        QList<std::tuple<int, int, qint64>> out;
        for (const BankItems::Item& i : w.ClearedItems())
            out << std::tuple(static_cast<int>(i.source), i.sourceId, i.amount.units());
        std::sort(out.begin(), out.end());
        return out;
    };
    return loaded_ == printed.loaded_ && header(header_) == header(printed.header_) && figures(totals_) == figures(printed.totals_)
           && SameItems(printed) && marks(*this) == marks(printed);
}

// Credits come first, then debits, each in list order. These are the rows marked on the worksheet;
// nothing is written to the database here.
QList<BankItems::Item> BankRecWorksheet::ClearedItems() const
{
    QList<BankItems::Item> out;
    for (const QList<Row>* rows : {&credits_, &debits_})
        for (const Row& r : *rows)
            if (r.cleared)
                out << r.item;
    return out;
}
