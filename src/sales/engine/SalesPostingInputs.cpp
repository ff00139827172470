// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Database.h"
#include "posting/Utility_Module.h"
#include "sales/engine/SalesPostingBuild.h"

#include <QSqlRecord>

namespace SalesPosting {

namespace {

// A document names its tax group by code; the company default may hold the code or the group's name.
QString resolveTaxGroup(Database& db, const QString& group)
{
    // An empty group stays empty, and readTaxes() then answers with no taxes without asking the
    // database.
    if (group.isEmpty())
        return group;
    // The code is tried before the name, so a value that is one group's code and another's name
    // means the group with that code.
    if (db.scalar(QStringLiteral("SELECT [SYS TAXGRP ID] FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = ?"), {group}).isValid())
        return group;
    const QVariant byName = db.scalar(QStringLiteral("SELECT [SYS TAXGRP ID] FROM [SYS Tax Group] WHERE [SYS TAXGRP Name] = ?"), {group});
    // A value that matches neither is handed back unchanged, so the refusal in taxLines() can name
    // it.
    return byName.isValid() ? byName.toString() : group;
}

// The order decides where money goes: taxLines() puts the rounding difference on the last tax it
// books. The left join keeps a group entry whose tax is not in [SYS Tax], as 0 percent with no
// account; taxLines() then books nothing for it.
QList<Tax> readTaxes(Database& db, const QString& group)
{
    QList<Tax> out;
    if (group.isEmpty())
        return out;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT d.[SYS TAXGRPD Tax ID], t.[SYS TAX Percent], t.[SYS TAX Account] FROM [SYS Tax Group Detail] d "
                       "LEFT JOIN [SYS Tax] t ON t.[SYS TAX ID] = d.[SYS TAXGRPD Tax ID] "
                       "WHERE d.[SYS TAXGRPD Group ID] = ? ORDER BY d.[SYS TAXGRPD ID]"),
        {group});
    for (const QSqlRecord& r : rows)
        out << Tax{r.value(0).toString(), r.isNull(1) ? 0.0 : r.value(1).toDouble(), textValue(r.value(2))};
    return out;
}

// For a credit memo the customer is not looked up, so customerSalesAccount has no value there
// without meaning that the customer is unknown.
bool needsCustomer(Kind kind)
{
    return kind != Kind::CreditMemo;
}

// For the two memo kinds items and breakQty stay empty, so Inputs::item() answers null for their
// lines and stockMovements() gives nothing.
bool movesStock(Kind kind)
{
    return kind == Kind::Invoice || kind == Kind::Return;
}

// On a server: the document, its lines with their break quantities, their items (held), the customer, the
// tax group and its taxes, as one result of typed rows, each kind in columns of its own (a round trip
// each would be six). The first row set has no rows: it gives every column its type.
namespace ServerRead {

// The first column of each kind, after the row kind (0) and the sort key (1). The document's 20
// columns run from 2 to 21, a line's 8 from 22 to 29, its break quantity is 30, and the item's ID
// as given (31) precedes its 8 columns.
constexpr int kDoc = 2, kLine = 22, kBreak = 30, kItem = 31, kCustomer = 40, kGroup = 42, kTax = 43, kWidth = 46;
// These values are the first literals of the branches in sql() and must match them; they also set
// the order in which the kinds arrive.
enum Row { Doc = 0, Line = 1, ItemRow = 2, Customer = 3, Group = 4, TaxRow = 5 };

// Pads a branch to kWidth columns, the head filling the first two. The group, at 42 and one wide,
// gets 40 NULLs before and 3 after: 2 + 40 + 1 + 3 = 46.
QString branch(const QString& head, int at, int width, const QString& values, const QString& from)
{
    const QString before = QStringLiteral(", NULL").repeated(at - 2), after = QStringLiteral(", NULL").repeated(kWidth - at - width);
    return QStringLiteral("SELECT %1%2, %3%4 FROM %5").arg(head, before, values, after, from);
}

const QString& sql()
{
    static const QString text = [] {
        const QString ctes =
            QStringLiteral(
                "WITH d AS (SELECT %1 FROM [AR Sales] WHERE [AR SALE Document #] = ?), "
                "ln AS (SELECT %2, (SELECT b.[INV Break Qty] FROM [INV Items Break] b WHERE LOWER(b.[INV BREAK ID]) = LOWER(TRIM(l.[AR "
                "SALED Item ID])) "
                "AND LOWER(b.[INV BREAK Unit]) = LOWER(TRIM(l.[AR SALED Units])) LIMIT 1) AS brk FROM [AR Sales Detail] l WHERE l.[AR "
                "SALED Document #] = ?), "
                "k AS (SELECT DISTINCT TRIM([AR SALED Item ID]) AS id FROM ln WHERE ? = 1 AND TRIM([AR SALED Item ID]) <> ''), "
                // Held in the order of the folded IDs, as ItemRows holds them.
                "it AS (SELECT %3 FROM [INV Items] WHERE LOWER([INV ITEM Id]) IN (SELECT LOWER(id) FROM k) ORDER BY LOWER([INV ITEM Id]) "
                "FOR UPDATE), "
                // A document names its tax group by code; the company default may hold the code or the group's name.
                "g AS (SELECT CASE WHEN EXISTS (SELECT 1 FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = x.grp) THEN x.grp "
                "ELSE COALESCE((SELECT [SYS TAXGRP ID] FROM [SYS Tax Group] WHERE [SYS TAXGRP Name] = x.grp LIMIT 1), x.grp) END AS grp "
                "FROM (SELECT COALESCE(NULLIF(TRIM([AR SALE Tax Group]), ''), CAST(? AS VARCHAR)) AS grp FROM d) x WHERE x.grp <> '') ")
                .arg(kDocumentColumns, kLineColumns, kItemColumns);
        // The typed set must come first: PostgreSQL settles the types of a UNION pair by pair, and
        // a column that is a bare NULL on both sides would become text and then clash with a
        // number.
        const QStringList rows{
            QStringLiteral("SELECT -1, CAST(0 AS BIGINT), %1, %2, [INV Break Qty], CAST(NULL AS VARCHAR), %3, [AR CUST Customer ID], "
                           "[AR CUST Sales Account], [SYS TAXGRP ID], [SYS TAXGRPD Tax ID], [SYS TAX Percent], [SYS TAX Account] "
                           "FROM [AR Sales], [AR Sales Detail], [INV Items Break], [INV Items], [AR Customer], [SYS Tax Group], "
                           "[SYS Tax Group Detail], [SYS Tax] WHERE 1 = 0")
                .arg(kDocumentColumns, kLineColumns, kItemColumns),
            branch(QStringLiteral("0, 0"), kDoc, 20, QStringLiteral("d.*"), QStringLiteral("d")),
            branch(QStringLiteral("1, ln.[AR SALED ID]"), kLine, 9, QStringLiteral("ln.*"), QStringLiteral("ln")),
            branch(QStringLiteral("2, 0"), kItem, 9, QStringLiteral("k.id, it.*"),
                   QStringLiteral("k JOIN it ON LOWER(it.[INV ITEM Id]) = LOWER(k.id)")),
            branch(QStringLiteral("3, 0"), kCustomer, 2, QStringLiteral("c.*"),
                   QStringLiteral(
                       "(SELECT [AR CUST Customer ID], [AR CUST Sales Account] FROM [AR Customer] WHERE ? = 1 "
                       "AND LOWER([AR CUST Customer ID]) = LOWER((SELECT COALESCE(TRIM([AR SALE Customer ID]), '') FROM d)) LIMIT 1) c")),
            branch(QStringLiteral("4, 0"), kGroup, 1, QStringLiteral("g.grp"), QStringLiteral("g")),
            branch(QStringLiteral("5, td.[SYS TAXGRPD ID]"), kTax, 3,
                   QStringLiteral("td.[SYS TAXGRPD Tax ID], t.[SYS TAX Percent], t.[SYS TAX Account]"),
                   QStringLiteral("[SYS Tax Group Detail] td LEFT JOIN [SYS Tax] t ON t.[SYS TAX ID] = td.[SYS TAXGRPD Tax ID] "
                                  "WHERE td.[SYS TAXGRPD Group ID] = (SELECT grp FROM g)"))};
        // The second key is the line's ID or the tax's place in its group, which gives the same
        // order as readLines() and readTaxes().
        return ctes + rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2");
    }();
    return text;
}

std::optional<Inputs> read(Database& db, Kind kind, int documentNumber, const CompanySettings& company)
{
    // The values follow the question marks as they stand in the text: the document number for d
    // and for ln, the stock switch in k, the default tax group in g, and the customer switch.
    const QList<QSqlRecord> rows = db.rows(sql(), {documentNumber, documentNumber, movesStock(kind) ? 1 : 0, company.salesSalesTax(),
                                                   needsCustomer(kind) ? 1 : 0});
    Inputs in;
    in.kind = kind;
    in.company = company;
    bool found = false;
    QList<double> breaks;
    QHash<QString, Item> items;
    std::optional<QString> customer;
    for (const QSqlRecord& r : rows) {
        switch (r.value(0).toInt()) {
        case Doc:
            in.doc = documentFrom(r, kDoc);
            found = true;
            break;
        case Line: {
            in.lines << lineFrom(r, kLine);
            const DocumentLine& l = in.lines.last();
            // A missing or zero break quantity counts as 1. With 12 stored, a line of 3 units
            // moves 3 × 12 = 36 stock units.
            const double q = l.itemId.isEmpty() || l.units.isEmpty() || r.isNull(kBreak) ? 0.0 : r.value(kBreak).toDouble();
            breaks << (q == 0 ? 1.0 : q);
            break;
        }
        // Keyed by the ID as the line gives it, so "abc" and "ABC" on two lines are two entries
        // for the same item.
        case ItemRow: items.insert(r.value(kItem).toString(), itemFrom(r, kItem + 1)); break;
        case Customer: customer = textValue(r.value(kCustomer + 1)); break;
        case Group: in.taxGroup = r.value(kGroup).toString(); break;
        case TaxRow:
            in.taxes << Tax{r.value(kTax).toString(), r.isNull(kTax + 1) ? 0.0 : r.value(kTax + 1).toDouble(),
                            textValue(r.value(kTax + 2))};
            break;
        default: break;
        }
    }
    // The document's own row decides, not the presence of rows: lines are selected by number alone
    // and could arrive without it.
    if (!found)
        return std::nullopt;
    in.postingDate = postingDateOf(company, in.doc);
    if (movesStock(kind)) {
        in.breakQty = breaks;
        for (const DocumentLine& l : std::as_const(in.lines))
            if (!l.itemId.isEmpty() && !in.items.contains(l.itemId)) {
                // An ID that names no item is still entered, without a value, as readItems() does.
                const auto it = items.constFind(l.itemId);
                in.items.insert(l.itemId, it == items.cend() ? std::nullopt : std::optional<Item>(*it));
            }
    }
    if (needsCustomer(kind))
        in.customerSalesAccount = customer;
    // The statement fetches the group and its taxes whatever the sales tax is; they are dropped
    // here so that the result equals that of readInputs(), which reads them only for an amount
    // above zero.
    if (!(in.doc.salesTax > Money())) {
        in.taxGroup.clear();
        in.taxes.clear();
    }
    return in;
}

} // namespace ServerRead

} // namespace

// Null covers both an ID that was never looked up and one that names no item. The pointer leads
// into `items`, so it holds only while these inputs live and that hash is unchanged.
const Item* Inputs::item(const DocumentLine& line) const
{
    const auto it = items.constFind(line.itemId);
    return it == items.cend() || !it->has_value() ? nullptr : &**it;
}

Inputs readInputs(Database& db, Kind kind, const Document& doc, const CompanySettings& company, const QDate& postingDate)
{
    Inputs in;
    in.kind = kind;
    in.doc = doc;
    in.company = company;
    in.postingDate = postingDate;
    in.lines = readLines(db, doc.number);
    if (movesStock(kind)) {
        QList<std::pair<QString, QString>> units;
        QStringList ids;
        // One entry per line, blanks and repeats included, so that breakQty[i] belongs to
        // lines[i].
        for (const DocumentLine& l : std::as_const(in.lines)) {
            units.append({l.itemId, l.units});
            ids << l.itemId;
        }
        in.breakQty = Utility_Module::GetBreakQtys(db, units);
        in.items = readItems(db, ids);
    }
    if (needsCustomer(kind))
        in.customerSalesAccount = readCustomerSalesAccount(db, doc.customerId);
    if (doc.salesTax > Money()) {
        // The document's own group goes before the company's default.
        in.taxGroup = resolveTaxGroup(db, doc.taxGroup.isEmpty() ? company.salesSalesTax() : doc.taxGroup);
        in.taxes = readTaxes(db, in.taxGroup);
    }
    return in;
}

std::optional<Inputs> readPosting(Database& db, Kind kind, int documentNumber, const CompanySettings& company)
{
    // Both roads must yield the same inputs: a rule changed in readInputs() or its readers has to
    // change in ServerRead too.
    if (db.backend() == Backend::PostgreSQL)
        return ServerRead::read(db, kind, documentNumber, company);
    // In process each read costs next to nothing: the readers one by one.
    const std::optional<Document> doc = readDocument(db, documentNumber);
    if (!doc)
        return std::nullopt;
    return readInputs(db, kind, *doc, company, postingDateOf(company, *doc));
}

} // namespace SalesPosting
