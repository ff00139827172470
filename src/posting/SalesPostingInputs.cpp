/*
 * Collects what the posting of one sales document needs from the database into a single Inputs
 * value, without writing document data. The kind of document decides what is read: items and break
 * quantities for invoices and returns, the customer's sales account for everything but credit
 * memos. Taxes are read only when the document carries a positive sales tax. Parts that are not
 * read stay at their defaults.
 */
#include "posting/Utility_Module.h"
#include "platform/db/Database.h"
#include "posting/SalesPostingBuild.h"

#include <QSqlRecord>

namespace SalesPosting {

namespace {

// A document names its tax group by code; the company default may hold the code or the group's name.
QString resolveTaxGroup(Database& db, const QString& group)
{
    // The code is tried before the name, so if a text is one group's code and another's name, the
    // code wins. An unknown group is returned unchanged.
    if (group.isEmpty())
        return group;
    if (db.scalar(QStringLiteral("SELECT [SYS TAXGRP ID] FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = ?"), {group}).isValid())
        return group;
    const QVariant byName =
        db.scalar(QStringLiteral("SELECT [SYS TAXGRP ID] FROM [SYS Tax Group] WHERE [SYS TAXGRP Name] = ?"), {group});
    return byName.isValid() ? byName.toString() : group;
}

QList<Tax> readTaxes(Database& db, const QString& group)
{
    QList<Tax> out;
    if (group.isEmpty())
        return out;
    // The left join keeps a group's line even when its tax no longer exists; it then arrives with
    // 0 percent and an empty account instead of silently dropping out.
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT d.[SYS TAXGRPD Tax ID], t.[SYS TAX Percent], t.[SYS TAX Account] FROM [SYS Tax Group Detail] d "
                       "LEFT JOIN [SYS Tax] t ON t.[SYS TAX ID] = d.[SYS TAXGRPD Tax ID] "
                       "WHERE d.[SYS TAXGRPD Group ID] = ? ORDER BY d.[SYS TAXGRPD ID]"),
        {group});
    for (const QSqlRecord& r : rows)
        out << Tax{r.value(0).toString(), r.isNull(1) ? 0.0 : r.value(1).toDouble(), textValue(r.value(2))};
    return out;
}

bool needsCustomer(Kind kind)
{
    return kind != Kind::CreditMemo;
}

bool movesStock(Kind kind)
{
    return kind == Kind::Invoice || kind == Kind::Return;
}

} // namespace

// Gives nullptr both for an item that was never looked up and for one that was not found. The
// pointer leads into items and is valid only while that hash is unchanged.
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
    // For the other kinds items stays empty, so item() answers nullptr for each of their lines.
    if (movesStock(kind)) {
        QList<std::pair<QString, QString>> units;
        QStringList ids;
        for (const DocumentLine& l : std::as_const(in.lines)) {
            units.append({l.itemId, l.units});
            ids << l.itemId;
        }
        in.breakQty = Utility_Module::GetBreakQtys(db, units);
        in.items = readItems(db, ids);
    }
    if (needsCustomer(kind))
        in.customerSalesAccount = readCustomerSalesAccount(db, doc.customerId);
    // The company's default group stands in only when the document names none. With a tax of zero
    // or below, both the group and the taxes stay empty.
    if (doc.salesTax > Money()) {
        in.taxGroup = resolveTaxGroup(db, doc.taxGroup.isEmpty() ? company.salesSalesTax() : doc.taxGroup);
        in.taxes = readTaxes(db, in.taxGroup);
    }
    return in;
}

} // namespace SalesPosting
