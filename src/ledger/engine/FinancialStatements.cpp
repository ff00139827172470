// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/FinancialStatements.h"

#include "ledger/engine/GL_Report_Module.h"
#include "ledger/engine/StatementAmounts.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <initializer_list>

namespace FinancialStatements {

namespace {

// The menu fills the work tables through period 12 at reporting level 5; the user is asked nothing.
constexpr int kReportingLevel = 5;
constexpr int kThroughPeriod = 12;

// A figure and, in the two-column forms, its comparison figure.
struct Figures {
    Money cy;
    Money other;
    Figures& operator+=(const Figures& f)
    {
        cy += f.cy;
        other += f.other;
        return *this;
    }
    Figures& operator-=(const Figures& f)
    {
        cy -= f.cy;
        other -= f.other;
        return *this;
    }
    Figures operator+(const Figures& f) const { return Figures(*this) += f; }
    Figures operator-(const Figures& f) const { return Figures(*this) -= f; }
};

class Writer {
public:
    Writer(Database& db, StatementVariant v) : lines_(db), variant_(v) {}
    StatementLines& lines() { return lines_; }
    bool plain() const { return variant_ == StatementVariant::Plain; }
    StatementVariant variant() const { return variant_; }

    void heading(const QString& label) { lines_.writeRow(label); }
    void total(const QString& label, const Figures& f)
    {
        if (plain())
            lines_.writeRow(label, f.cy);
        else
            lines_.writeRow(label, f.cy, f.other);
    }

    // Most lines list single account numbers or ranges, which a chart need not keep to: what the lines
    // of a section leave of the ledger's figure for it has a line of its own, so that the section's
    // total is the ledger's.
    void other(const QString& label, const Figures& ledger, Figures& section)
    {
        total(label, ledger - section);
        section = ledger;
    }

    // A balance sheet line: its sums as written in the row.
    Figures balanceSheetLine(const QString& label, const QString& from, const QString& to)
    {
        Figures f;
        if (plain())
            f.cy = lines_.AddBalanceSheetLine(label, from, to);
        else if (variant_ == StatementVariant::Budget)
            lines_.AddBalanceSheetBudgetLine(label, from, to, f.cy, f.other, false);
        else
            lines_.AddBalanceSheetPriorYearLine(label, from, to, f.cy, f.other, false);
        return f;
    }

    // An income statement range, added into (or taken off) a line's figures.
    void incomeRange(const QString& from, const QString& to, Figures& into, bool subtract = false)
    {
        if (plain()) {
            const Money s = lines_.SumIncomeStatementRange(from, to);
            into.cy += subtract ? -s : s;
        } else if (variant_ == StatementVariant::Budget) {
            lines_.AddIncomeStatementBudgetLine(from, to, into.cy, into.other, subtract);
        } else {
            lines_.AddIncomeStatementPriorYearLine(from, to, into.cy, into.other, subtract);
        }
    }

private:
    StatementLines lines_;
    StatementVariant variant_;
};

// A statement's template: its base name, marked for the budget and previous-year forms.
QString templateFile(const QString& base, StatementVariant variant)
{
    switch (variant) {
    case StatementVariant::Budget: return base + QStringLiteral("_Budget.htm");
    case StatementVariant::PreviousYear: return base + QStringLiteral("_py.htm");
    default: return base + QStringLiteral(".htm");
    }
}

struct SheetLine {
    const char* label;
    const char* from;
    const char* to;
};

struct Range {
    const char* from;
    const char* to;
    bool subtract = false;
};

// Account types ([GL COA Asset Type]) that a statement takes as one figure, and the side it shows them on.
struct TypeGroup {
    QStringList types;
    bool creditSide = false; // revenues, liabilities and equity
};

// Each group's figures as the ledger holds them: the balances through the statements' period of every
// account of its types, whatever its number or balance type (the chart stores them debit-positive).
QList<Figures> ledgerFigures(Database& db, StatementVariant variant, const QList<TypeGroup>& groups)
{
    using namespace StatementAmounts;
    QStringList marks;
    QVariantList types;
    for (const TypeGroup& g : groups)
        for (const QString& t : g.types) {
            marks << QStringLiteral("?");
            types << t;
        }
    // Summed by type in the database: a chart of hundreds of accounts comes back as a row a type.
    QList<Figures> out(groups.size());
    QSqlQuery q = db.query(QStringLiteral("SELECT [GL COA Asset Type], SUM(%1), SUM(%2) FROM [GL Chart Of Accounts] "
                                          "WHERE [GL COA Asset Type] IN (%3) GROUP BY [GL COA Asset Type]")
                               .arg(balanceSql(CY, kThroughPeriod),
                                    balanceSql(variant == StatementVariant::Budget ? BUD : PY, kThroughPeriod),
                                    marks.join(QStringLiteral(", "))),
                           types);
    while (q.next()) {
        const Figures f{Money::fromStored(q.value(1)), variant == StatementVariant::Plain ? Money() : Money::fromStored(q.value(2))};
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (!groups[i].types.contains(q.value(0).toString()))
                continue;
            if (groups[i].creditSide)
                out[i] -= f;
            else
                out[i] += f;
        }
    }
    return out;
}

// The accounts that close into earnings, as projYearEnd lists them.
const QStringList kRevenueTypes{QStringLiteral("Sales")};
const QStringList kExpenseTypes{QStringLiteral("Cost of Goods Sold"), QStringLiteral("Expense")};

// The balance sheet's sections as the ledger holds them; equity takes in the year's earnings, as the
// sheet's current earnings line does.
struct SheetSections {
    Figures currentAssets, nonCurrentAssets, currentLiabilities, longTermLiabilities, equity;
};

SheetSections sheetSections(Database& db, StatementVariant variant)
{
    using namespace SheetTypes;
    const QList<Figures> f = ledgerFigures(db, variant,
                                           {{kCurrentAssets},
                                            {kNonCurrentAssets},
                                            {kCurrentLiabilities, true},
                                            {kLongTermLiabilities, true},
                                            {kEquity + kRevenueTypes + kExpenseTypes, true}});
    return {f[0], f[1], f[2], f[3], f[4]};
}

// The year's revenues (credit-positive) and its cost of goods sold and expenses (debit-positive).
struct LedgerSections {
    Figures revenues;
    Figures expenses;
};

LedgerSections ledgerSections(Database& db, StatementVariant variant)
{
    const QList<Figures> f = ledgerFigures(db, variant, {{kRevenueTypes, true}, {kExpenseTypes}});
    return {f[0], f[1]};
}

void writeBalanceSheet(Writer& w, const SheetSections& ledger)
{
    auto line = [&](const char* label, const char* from, const char* to) {
        return w.balanceSheetLine(QString::fromUtf8(label), QString::fromLatin1(from), QString::fromLatin1(to));
    };
    auto heading = [&](const char* label) { w.heading(QString::fromUtf8(label)); };
    auto total = [&](const char* label, const Figures& f) { w.total(QString::fromUtf8(label), f); };
    auto other = [&](const char* label, const Figures& inLedger, Figures& section) {
        w.other(QString::fromUtf8(label), inLedger, section);
    };
    // A heading, its lines, what they leave of the section and its total.
    auto section = [&](const char* title, std::initializer_list<SheetLine> lines, const char* otherLabel, const Figures& inLedger,
                       const char* totalLabel) {
        Figures sum;
        heading(title);
        for (const SheetLine& l : lines)
            sum += line(l.label, l.from, l.to);
        other(otherLabel, inLedger, sum);
        total(totalLabel, sum);
        return sum;
    };

    Figures ca = section("Current assets: ",
                         {{"    Cash and cash equivalents", "111000", "119000"},
                          {"    Short-term investments", "121000", "125000"},
                          {"    Accounts receivable", "131000", "139000"},
                          {"    Inventories", "141000", "148700"},
                          {"    Prepaid expenses and taxes", "151000", "158000"}},
                         "    Other current assets", ledger.currentAssets, "    Total current assets");

    // Rows 9 to 13 show the block's parts; the block's own figure is the subtotal at cost plus the
    // allowance, which the work table already carries with its (normally negative) sign.
    heading("Non current assets: ");
    line("    Property, plant and equipment, at cost", "161000", "169900");
    line("    Land", "161000", "161000");
    line("    Buildings", "162000", "162000");
    line("    Machinery, equipment, and office furnishings", "163000", "163400");
    line("    Construction in progress", "165000", "165000");
    Figures ppe = line("     Subtotal PPE", "161000", "166000");
    ppe += line("     Less allowance for depreciation", "169000", "169900");
    total("     Total property, plant and equipment", ppe);
    Figures nca = ppe;
    nca += line("     Investments and funds", "171000", "189000");
    nca += line("     Other assets", "191000", "199600");
    other("     Other non current assets", ledger.nonCurrentAssets, nca);
    total("Total assets", nca + ca);

    w.heading(QString(20, QLatin1Char(' ')));
    heading("                    Liabilities and Stockholders’ Equity: ");
    Figures cl = section("Current liabilities: ",
                         {{"    Account payable and accrued liabilities", "211000", "214000"},
                          {"    Loans payable", "221000", "228000"},
                          {"      Income taxes payable", "231000", "234000"},
                          {"      ", "241000", "246000"},
                          {"      Dividends payable", "251000", "257000"}},
                         "    Other current liabilities", ledger.currentLiabilities, "    Total current liabilities");
    Figures ltl = section("Long - term liabilities : ",
                          {{"     Long - term debt", "261000", "269000"},
                           {"      Deferred income taxes and noncurrent  liabilities", "271000", "271100"},
                           {"      Minority interests", "291000", "295100"}},
                          "     Other long-term liabilities", ledger.longTermLiabilities, "     Total liong-term liabilities");
    // The year's earnings belong to equity until the year is closed; without them the two sides differ.
    Figures se = section("Stockholder’s equity : ",
                         {{"     Owners’ equity", "311000", "314000"},
                          {"     Capital stock", "321000", "323000"},
                          {"     Current earnings", "399999", "399999"}},
                         "     Other equity", ledger.equity, "     Total Stockholder’s equity");
    total("Total liabilities and Stockholder’s equity", cl + ltl + se);
}

void writeIncomeStatement(Writer& w, const LedgerSections& ledger)
{
    auto sumOf = [&](std::initializer_list<Range> ranges) {
        Figures f;
        for (const Range& r : ranges)
            w.incomeRange(QString::fromLatin1(r.from), QString::fromLatin1(r.to), f, r.subtract);
        return f;
    };
    auto line = [&](const QString& label, std::initializer_list<Range> ranges) {
        const Figures f = sumOf(ranges);
        w.total(label, f);
        return f;
    };
    auto heading = [&](const char* label) { w.heading(QString::fromUtf8(label)); };
    auto total = [&](const char* label, const Figures& f) { w.total(QString::fromUtf8(label), f); };

    heading("Revenues and gains: ");
    Figures revenues;
    revenues += line(QStringLiteral("    Sales (less returns and allowances)"),
                     {{"401000", "405100"}, {"405300", "406000"}, {"407000", "408200", true}});
    if (w.plain()) {
        revenues.cy += w.lines().AddIncomeStatementLine(QStringLiteral("    Rent revenue"), QStringLiteral("452000"),
                                                        QStringLiteral("452000"));
    } else {
        revenues += line(QStringLiteral("    Rent revenue"), {{"452000", "452000"}});
    }
    revenues += line(QStringLiteral("    Interest and dividend revenue"),
                     {{"551000", "551000"}, {"551100", "551100"}, {"563000", "563000"}, {"555000", "555000"}});
    if (w.plain()) {
        revenues.cy += w.lines().AddIncomeStatementLine(QStringLiteral("    Gain on sale of operational assets   "),
                                                        QStringLiteral("565200"), QStringLiteral("565200"));
    } else {
        revenues += line(QStringLiteral("    Gain on sale of operational assets"), {{"565200", "565200"}});
    }
    w.other(QStringLiteral("    Other revenues and gains"), ledger.revenues, revenues);
    total("Total revenues and gains ", revenues);
    w.heading(QStringLiteral(" "));

    heading("Other expenses and loses: ");
    Figures expenses;
    expenses += line(QStringLiteral("    Cost of goods sold"), {{"511000", "511000"}, {"517000", "517000"}});
    expenses += line(QStringLiteral("    Distribution expense"), {{"521000", "521000"}, {"529700", "529700"}});
    expenses += line(QStringLiteral("    General and administrative expense"), {{"533000", "533000"}, {"549000", "549000"}});
    expenses += line(QStringLiteral("    Depreciation expenses"), {{"531000", "531000"}, {"533300", "533300"}});
    expenses += line(QStringLiteral("     Interest expense"), {{"552000", "552000"}, {"554000", "554000"}, {"556000", "556000"}});
    expenses += line(QStringLiteral("     Income tax expense"), {{"601000", "601000"}, {"602000", "602000"}});
    // The extraordinary loss, shown below, is one of the ledger's expenses too.
    const Figures earthquake = sumOf({{"591100", "591110"}});
    w.other(QStringLiteral("    Other expenses and losses"), ledger.expenses - earthquake, expenses);
    total("Total expenses and losses", expenses);

    Figures extraordinary;
    w.total(QStringLiteral("     Loss due to earthquake"), earthquake);
    extraordinary += earthquake;
    w.total(QStringLiteral("     Less: income tax saving"), Figures{});
    total("Total expenses and losses ", extraordinary);
    w.heading(QStringLiteral(" "));
    total("Net income (Loss)", revenues - expenses - extraordinary);
}

} // namespace

QString balanceSheetTemplate(StatementVariant variant)
{
    return templateFile(QStringLiteral("Balance_Sheet"), variant);
}

QString incomeStatementTemplate(StatementVariant variant)
{
    return templateFile(QStringLiteral("Income_Statement"), variant);
}

void BuildBalanceSheet(Database& db, StatementVariant variant)
{
    Transaction tx(db);
    Writer w(db, variant);
    w.lines().CreateRptBalanceSheet();
    GL_Report_Module::BuildWorkBalanceSheet(db, kReportingLevel, kThroughPeriod);
    const SheetSections ledger = sheetSections(db, variant);
    w.lines().batched([&] { writeBalanceSheet(w, ledger); });
    tx.commit();
}

void BuildIncomeStatement(Database& db, StatementVariant variant)
{
    Transaction tx(db);
    Writer w(db, variant);
    w.lines().CreateRptBalanceSheet();
    GL_Report_Module::BuildWorkIncomeStatement(db, kReportingLevel, 1, kThroughPeriod);
    const LedgerSections ledger = ledgerSections(db, variant);
    w.lines().batched([&] { writeIncomeStatement(w, ledger); });
    tx.commit();
}

} // namespace FinancialStatements
