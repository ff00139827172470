// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The invoice print template and the salesperson commission report expanded by the report engine over
// a small company: the figures a bookkeeper reads on them.
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "reports/clsReport.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include <QRegularExpression>

namespace {

// Wraps whole cents as a Money value for binding, which keeps floating point out of the amounts:
// 9428 stands for 94.28.
QVariant cents(qint64 c)
{
    return QVariant::fromValue(Money::fromCents(c));
}

// Fixture that writes sales, lines and staff straight into the tables, expands a report template
// over them and picks table rows out of the resulting HTML. Nothing is calculated on the way in
// except a line's total, so the header figures are exactly those a test supplies.
class SalesTemplatesTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Company Name]) VALUES ('NW', 'Torvik Test Co')"));
    }

    // Adds a sale with six fixed columns and those in more, whose keys are column names without
    // brackets. It returns the document number given by the database, which addLine needs; number
    // is the separate, printed one and is kept as text.
    qlonglong addSale(const QString& number, const QString& type, const QString& salesperson, bool posted, const QVariantMap& more = {})
    {
        QStringList columns{QStringLiteral("[AR SALE Ext Document #]"), QStringLiteral("[AR SALE Document Type]"),
                            QStringLiteral("[AR SALE Salesperson]"),    QStringLiteral("[AR SALE Posted YN]"),
                            QStringLiteral("[AR SALE Date]"),           QStringLiteral("[AR SALE Customer ID]")};
        QVariantList values{number, type, salesperson, posted ? 1 : 0, QDate(2026, 3, 2), QStringLiteral("C1")};
        // The map is walked in key order, not in the order written. That does no harm, because
        // each step adds a name and its value together. A key that repeats a fixed column would
        // name that column twice.
        for (auto it = more.begin(); it != more.end(); ++it) {
            columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
            values << it.value();
        }
        // One question mark is made for each value: a plain sale has 6, the full invoice below
        // with its 12 extra columns has 18. Values are bound, while column names become part of
        // the statement.
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [AR Sales] (%1) VALUES (%2) RETURNING [AR SALE Document #]")
                                 .arg(columns.join(QStringLiteral(", ")),
                                      QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                             values)
            .toLongLong();
    }
    // The line total is worked out here from price and quantity, 1.5 x 716.66 = 1,074.99 for
    // instance. The sale's own totals are not updated.
    void addLine(qlonglong doc, const QString& item, double qty, qint64 priceCents, qint64 costCents, const QString& description = {})
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Description], [AR SALED Qty], "
                      "[AR SALED Units], [AR SALED Unit Price], [AR SALED Item Cost], [AR SALED Item Total]) VALUES (?, ?, ?, ?, 'Each', "
                      "?, ?, ?)"),
                  {doc, item, description, qty, cents(priceCents), cents(costCents),
                   QVariant::fromValue(Money::fromCents(priceCents).times(qty))});
    }

    // Runs a template from the Reports folder and returns its main page without anchors. An empty
    // number serves a report that is not about one document, such as the commission report.
    QString expand(const QString& file, const QString& number = {})
    {
        MessageScript script;
        clsReport report;
        report.setConnection(&db());
        report.setFilename(ResourceFiles::path(QStringLiteral("Reports/") + file));
        report.setDocNumber(number);
        // A fixed day keeps the result independent of the clock.
        report.setToday(QDate(2026, 3, 31));
        report.Parse();
        // EXPECT is used because the method returns a value; the ASSERT macros work only in
        // functions returning void.
        EXPECT_FALSE(report.parseFailed()) << file.toStdString();
        // Anchors are taken out so that one standing inside a phrase cannot split the text a test
        // looks for.
        const QString html = QString(report.mainHtml()).remove(QRegularExpression(QStringLiteral("<a name=\"[^\"]*\">|</a>")));
        // A field tag still in the page means that the template asked for something the engine did
        // not fill in.
        EXPECT_FALSE(html.contains(QStringLiteral("<field"))) << file.toStdString();
        return html;
    }
    // The text of the table row whose first cell is `cell`, its cells separated by "|".
    static QString rowWith(const QString& html, const QString& cell)
    {
        // The lazy match ends a row at its first closing tag, and the option lets a row run over
        // several lines.
        static const QRegularExpression rowRe(QStringLiteral("<tr[^>]*>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        for (auto it = rowRe.globalMatch(html); it.hasNext();) {
            QString row = it.next().captured(1);
            // Cell borders become bars before the tags are removed, since afterwards there would
            // be nothing to tell the cells apart. A row with the cells Freight and $5.00 ends as
            // "Freight|$5.00".
            row.replace(QRegularExpression(QStringLiteral("</t[dh]>\\s*<t[dh][^>]*>")), QStringLiteral("|"));
            row.remove(tags);
            // The whole first cell must match, in the same case, so "Totals" does not find a row
            // named "Total". When several rows match, the first one counts.
            if (row.split(QLatin1Char('|')).value(0).trimmed() == cell)
                return row.simplified();
        }
        // No such row gives an empty string, so a comparison with the expected row fails and shows
        // it.
        return {};
    }
};

// The print of a posted invoice: its own lines and figures, chosen by its number as text (the invoice
// numbered 42 stays out).
TEST_P(SalesTemplatesTest, InvoicePrintShowsThePostedInvoiceFigures)
{
    // The header agrees with itself: 1,150.00 - 7.50 + 94.28 + 5.00 = 1,241.78, and less 241.78
    // paid that leaves 1,000.00.
    const qlonglong invoice = addSale(QStringLiteral("00042"), QStringLiteral("Invoice"), QStringLiteral("E1"), true,
                                      {{QStringLiteral("AR SALE Bill To"), QStringLiteral("Acme")},
                                       {QStringLiteral("AR SALE Billing City"), QStringLiteral("Springfield")},
                                       {QStringLiteral("AR SALE PO ID"), QStringLiteral("PO-77")},
                                       {QStringLiteral("AR SALE Payment Terms"), QStringLiteral("Net 10")},
                                       {QStringLiteral("AR SALE Due Date"), QDate(2026, 3, 12)},
                                       {QStringLiteral("AR SALE Subtotal"), cents(115000)},
                                       {QStringLiteral("AR SALE Discount Amount"), cents(750)},
                                       {QStringLiteral("AR SALE Sales Tax"), cents(9428)},
                                       {QStringLiteral("AR SALE Freight"), cents(500)},
                                       {QStringLiteral("AR SALE Total"), cents(124178)},
                                       {QStringLiteral("AR SALE Amount Paid"), cents(24178)},
                                       {QStringLiteral("AR SALE Balance Due"), cents(100000)}});
    addLine(invoice, QStringLiteral("WIDGET"), 3, 2500, 1000, QStringLiteral("Blue widget"));
    // The two lines come to 75.00 + 1,074.99 = 1,149.99, one cent below the stored subtotal. The
    // report must therefore print the subtotal from the sale and not add up the lines.
    addLine(invoice, QStringLiteral("GADGET"), 1.5, 71666, 0, QStringLiteral("Gadget"));
    // Compared as numbers, 42 and 00042 would be the same invoice, and this line would turn up in
    // the print. The last check of the test looks for it.
    addLine(addSale(QStringLiteral("42"), QStringLiteral("Invoice"), QStringLiteral("E1"), true), QStringLiteral("OTHER"), 1, 100, 0);

    const QString html = expand(QStringLiteral("Invoice_entry.htm"), QStringLiteral("00042"));
    EXPECT_TRUE(html.contains(QStringLiteral("Torvik Test Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("Invoice 00042")));
    EXPECT_TRUE(html.contains(QStringLiteral("3/12/2026"))) << "the due date";
    EXPECT_TRUE(html.contains(QStringLiteral("PO-77")));
    EXPECT_EQ(rowWith(html, QStringLiteral("WIDGET")), QStringLiteral("WIDGET|Blue widget|3|Each|$25.00|0|$75.00"));
    EXPECT_EQ(rowWith(html, QStringLiteral("GADGET")), QStringLiteral("GADGET|Gadget|1.5|Each|$716.66|0|$1,074.99"));
    const struct {
        const char* label;
        const char* amount;
    } totals[] = {{"Subtotal", "$1,150.00"}, {"Discount", "$7.50"},      {"Sales Tax", "$94.28"},     {"Freight", "$5.00"},
                  {"Total", "$1,241.78"},    {"Amount Paid", "$241.78"}, {"Balance Due", "$1,000.00"}};
    for (const auto& t : totals)
        EXPECT_EQ(rowWith(html, QString::fromLatin1(t.label)),
                  QString::fromLatin1(t.label) + QLatin1Char('|') + QString::fromLatin1(t.amount));
    EXPECT_FALSE(html.contains(QStringLiteral("OTHER")));
}

// The commission report: each salesperson's commissionable lines of posted invoices and returns, at the
// salesperson's rate of the sale or of the profit (rounded as the pay run rounds a line), with what is
// paid and what is due.
TEST_P(SalesTemplatesTest, SalespersonCommissionShowsEachSalespersonsLinesAndTotals)
{
    // As the headings checked below show, method 2 pays on the sale and method 1 on the profit. E3
    // has a rate but is not marked as a salesperson, so nothing of his may appear.
    db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name], [EMP Salesperson YN], [EMP Method]) VALUES "
                             "('E1', 'Ann Lee', 1, 2), ('E2', 'Bo Berg', 1, 1), ('E3', 'Cy Dale', 0, 2)"));
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Employee Data] ([EMP ID], [COMMPERCENT]) VALUES ('E1', 10), ('E2', 20), ('E3', 50)"));
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Commissionable YN]) VALUES ('WIDGET', 1), ('SERVICE', 0)"));

    // The salesperson is written in small letters on purpose: the sale still has to be listed
    // under E1.
    const qlonglong inv1 = addSale(QStringLiteral("INV-1"), QStringLiteral("Invoice"), QStringLiteral("e1"), true);
    addLine(inv1, QStringLiteral("WIDGET"), 3, 2500, 1000);
    // SERVICE is not commissionable. Counted in, its 100.00 would add 10.00 to the commission of
    // E1.
    addLine(inv1, QStringLiteral("SERVICE"), 1, 10000, 0);
    // The return is stored with a positive quantity. The report turns the sign because of the
    // document type, giving -1, ($25.00) and ($2.50).
    addLine(addSale(QStringLiteral("RET-1"), QStringLiteral("Return"), QStringLiteral("E1"), true), QStringLiteral("WIDGET"), 1, 2500,
            1000);
    // This sale is marked as paid and names its item in small letters, which must still find
    // WIDGET among the commissionable items. The report prints the item as it stands on the line.
    addLine(addSale(QStringLiteral("INV-2"), QStringLiteral("Invoice"), QStringLiteral("E2"), true,
                    {{QStringLiteral("AR SALE Commission Paid"), 1}}),
            QStringLiteral("widget"), 2, 5033, 2000);
    // This sale and the next two each break one condition: not posted, a credit memo, and an
    // employee who is no salesperson. Their quantity of 9 would visibly change the totals if one
    // slipped in.
    addLine(addSale(QStringLiteral("INV-3"), QStringLiteral("Invoice"), QStringLiteral("E1"), false), QStringLiteral("WIDGET"), 9, 2500,
            1000);
    addLine(addSale(QStringLiteral("CM-1"), QStringLiteral("Credit Memo"), QStringLiteral("E1"), true), QStringLiteral("WIDGET"), 9, 2500,
            1000);
    addLine(addSale(QStringLiteral("INV-4"), QStringLiteral("Invoice"), QStringLiteral("E3"), true), QStringLiteral("WIDGET"), 9, 2500,
            1000);

    const QString html = expand(QStringLiteral("Salesperson_Commission.htm"));
    EXPECT_TRUE(html.contains(QStringLiteral("Torvik Test Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("Salesperson Commission")));
    EXPECT_TRUE(html.contains(QStringLiteral("E1 Ann Lee: 10% of Sale")));
    EXPECT_TRUE(html.contains(QStringLiteral("E2 Bo Berg: 20% of Profit")));
    // 10 percent of the sale of 75.00 is 7.50; the cost of 30.00 is shown but plays no part for
    // E1.
    EXPECT_EQ(rowWith(html, QStringLiteral("INV-1")), QStringLiteral("INV-1|Invoice|3/2/2026|C1|WIDGET|3|$75.00|$30.00|$7.50|Due"));
    EXPECT_EQ(rowWith(html, QStringLiteral("RET-1")), QStringLiteral("RET-1|Return|3/2/2026|C1|WIDGET|-1|($25.00)|($10.00)|($2.50)|Due"));
    // (100.66 - 40.00) x 20% = 12.132
    EXPECT_EQ(rowWith(html, QStringLiteral("INV-2")), QStringLiteral("INV-2|Invoice|3/2/2026|C1|widget|2|$100.66|$40.00|$12.13|Paid"));
    // Both subtotal rows begin with the same word, so rowWith would find only the first. They are
    // collected by their class instead, in page order, and with the tags simply removed the
    // figures run together without bars.
    const QStringList subtotals = [&] {
        QStringList out;
        static const QRegularExpression sub(QStringLiteral("<tr class=\"sub\">(.*?)</tr>"));
        for (auto it = sub.globalMatch(html); it.hasNext();)
            out << it.next().captured(1).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).simplified();
        return out;
    }();
    // For E1 the return is taken off: 75.00 - 25.00 = 50.00 in sales, 30.00 - 10.00 = 20.00 in
    // cost and 7.50 - 2.50 = 5.00 in commission.
    EXPECT_EQ(subtotals, (QStringList{QStringLiteral("Total$50.00$20.00$5.00"), QStringLiteral("Total$100.66$40.00$12.13")}));
    // The grand total adds the commissions as rounded, 5.00 + 12.13 = 17.13. The bar at the end
    // stands for an empty last cell, as a total is neither due nor paid.
    EXPECT_EQ(rowWith(html, QStringLiteral("Totals")), QStringLiteral("Totals|$150.66|$60.00|$17.13|"));
    for (const char* hidden : {"INV-3", "CM-1", "INV-4", "SERVICE", "Cy Dale"})
        EXPECT_FALSE(html.contains(QString::fromLatin1(hidden))) << hidden;
}

TORVIK_ON_EVERY_BACKEND(SalesTemplatesTest);

} // namespace
