// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupProduct.h"

#include "lookups/HandBack.h"
#include "platform/db/Database.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Forms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace {

// Finds one item, by a modal list or by a typed ID, and returns it as a ProductChoice. The
// lookup() calls pass the caller, its form name and a column map to OpenLookupProduct(), which
// rebuilds the configuration; after the choice they write the item into the caller's line through
// the map. typed() needs no window and writes nothing. Both ways read through kListSql, so a row
// carries the same columns, TaxYN among them, however it was found.
const QString kProduction = QStringLiteral("frm_INV_Production");
// The tax flag reads "Yes", "No", or "N/A" when the item has none.
const QString kListSql = QStringLiteral("SELECT *, CASE WHEN [INV ITEM Taxable YN] IS NULL THEN 'N/A' WHEN [INV ITEM Taxable YN] <> 0 "
                                        "THEN 'Yes' ELSE 'No' END AS [TaxYN] FROM [INV Items]");

} // namespace

frm_LookupProduct::frm_LookupProduct(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupProduct"));
    configure();
    resize(900, 420);
}

bool frm_LookupProduct::assembliesOnly() const
{
    return name_ == kProduction;
}

// Builds the whole configuration anew from name_, so name_ must be set before the call. In the
// constructor it is still empty, which gives the unfiltered list.
void frm_LookupProduct::configure()
{
    PickListConfig c;
    c.caption = QStringLiteral("Product");
    c.table = QStringLiteral("INV Items");
    c.searchField = QStringLiteral("INV ITEM Id");
    c.searchCaption = QStringLiteral("Search:  ");
    c.fixedSearchCaption = QStringLiteral("Item ID");
    const DisplayFormat money = DisplayFormat::currency();
    c.columns = {pickColumn(QStringLiteral("Item ID"), QStringLiteral("INV ITEM Id")),
                 pickColumn(QStringLiteral("Item Description"), QStringLiteral("INV ITEM Description")),
                 pickColumn(QStringLiteral("Units"), QStringLiteral("INV ITEM Unit")),
                 pickColumn(QStringLiteral("Standard Cost"), QStringLiteral("INV ITEM Standard Cost"), money),
                 pickColumn(QStringLiteral("Unit Price"), QStringLiteral("INV ITEM Price"), money),
                 pickColumn(QStringLiteral("New Price"), QStringLiteral("INV ITEM New Price"), money),
                 pickColumn(QStringLiteral("Sales Account"), QStringLiteral("INV ITEM Sales Account")),
                 pickColumn(QStringLiteral("Qty On Hand"), QStringLiteral("INV ITEM Qty On Hand")),
                 pickColumn(QStringLiteral("Qty On Order"), QStringLiteral("INV ITEM Qty On Order")),
                 pickColumn(QStringLiteral("TaxYN"), QStringLiteral("TaxYN")),
                 pickColumn(QStringLiteral("Last Cost"), QStringLiteral("INV ITEM Last Cost"), money),
                 pickColumn(QStringLiteral("Inventory Account"), QStringLiteral("INV ITEM Inventory Account"))};
    // Production builds assemblies only; its empty list has a message of its own (showEvent).
    if (assembliesOnly()) {
        c.filter = QStringLiteral("[INV ITEM Type] = 'Assembly'");
        c.emptyMessage = false;
    }
    c.listSql = kListSql;
    // The list has a statement of its own, so the condition is written into it as well: for
    // production it ends in FROM [INV Items] WHERE [INV ITEM Type] = 'Assembly'.
    if (!c.filter.isEmpty())
        c.listSql += QStringLiteral(" WHERE ") + c.filter;
    c.orderListBySearch = true;
    c.thing = QStringLiteral("product");
    c.severalIcon = Messages::Icon::Information;
    setConfig(c);
}

void frm_LookupProduct::OpenLookupProduct(QWidget* Frm, const QString& Name)
{
    OpenLookupProduct(Frm, Name, ProductColumnMap(ProductColumnMap::lineStart()));
}

void frm_LookupProduct::OpenLookupProduct(QWidget* Frm, const QString& Name, ProductColumnMap map)
{
    caller_ = Frm;
    name_ = Name;
    map_ = std::move(map);
    // Each opening may report an empty assembly list once more, even if this window has reported
    // one before.
    emptyShown_ = false;
    configure();
}

// Handles the empty assembly list: it disables Select and the search box and then says why. A
// missing list counts as empty, and other callers leave at the first test.
void frm_LookupProduct::showEvent(QShowEvent* event)
{
    PickList::showEvent(event);
    if (!assembliesOnly() || emptyShown_ || (list() && list()->recordCount() > 0))
        return;
    // Set before the message, so that another show event, such as one after the window was hidden,
    // does not repeat it.
    emptyShown_ = true;
    if (auto* select = findChild<QPushButton*>(QStringLiteral("CmdSelect")))
        select->setEnabled(false);
    if (auto* find = findChild<QLineEdit*>(QStringLiteral("txtFieldFind")))
        find->setEnabled(false);
    Messages::show(QStringLiteral("No data to publish type 'Assembly'."), {}, Messages::Icon::Information);
}

std::optional<ProductChoice> frm_LookupProduct::choice() const
{
    if (!chosen())
        return std::nullopt;
    ProductChoice c = ProductChoice::fromRow(*chosen());
    if (c.itemId.isEmpty())
        return std::nullopt;
    return c;
}

std::optional<ProductChoice> frm_LookupProduct::lookup(QWidget* caller, const QString& name)
{
    const QString n = name.isEmpty() ? HandBack::formName(caller) : name;
    // The temporary map lives until this full expression ends, so the reference stays valid while
    // the list is open.
    return lookup(caller, n, ProductColumnMap(ProductColumnMap::lineStart()));
}

std::optional<ProductChoice> frm_LookupProduct::lookup(QWidget* caller, const QString& name, const ProductColumnMap& map)
{
    QPointer<frm_LookupProduct> dialog = Forms::get<frm_LookupProduct>();
    dialog->OpenLookupProduct(caller, name, map);
    // The row is held here by value, because the window may be gone once a choice is made; the
    // QPointer then reads null and close() is skipped.
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    if (!row)
        return std::nullopt;
    ProductChoice c = ProductChoice::fromRow(*row);
    // A row without an item ID counts as no choice. The test stands before apply(), so such a row
    // leaves the caller's line unchanged.
    if (c.itemId.isEmpty())
        return std::nullopt;
    map.apply(c, caller);
    return c;
}

std::optional<ProductChoice> frm_LookupProduct::typed(Database& db, const QString& itemId)
{
    // The ID is trimmed and bound as a parameter, and both sides are lowered: " ab-1 " finds the
    // item AB-1.
    const QSqlRecord r = db.recordOf(kListSql + QStringLiteral(" WHERE LOWER([INV ITEM Id]) = LOWER(?)"), {itemId.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    ProductChoice c = ProductChoice::fromRow(PickRow::fromRecord(r));
    if (c.itemId.isEmpty())
        return std::nullopt;
    return c;
}
