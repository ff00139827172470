// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/frm_INV_Adjust.h"

#include "inventory/InventoryLines.h"
#include "inventory/engine/Inventory_Module.h"
#include "lookups/AllLookup.h"
#include "posting/AccountBalances.h"

namespace {

// The columns whose pick lists are the adjustment's own.
constexpr int kAdjustAccountColumn = 2, kAdjustProjectColumn = 6;

// Everything that sets an adjustment apart from other inventory documents is gathered in this one
// value; the base window works from it. A choice made here therefore changes labels, columns and
// posting together, without any override in the class.
InventoryDocumentForm::Kind adjustment()
{
    using InventoryLines::column;
    InventoryDocumentForm::Kind k;
    k.formName = QStringLiteral("frm_INV_Adjust");
    k.caption = QStringLiteral("Inventory Adjustment");
    k.emptyName = QStringLiteral("Inventory Adjustment");
    k.tables = &InventoryDocuments::Adjustment();
    k.numbering = QStringLiteral("projInvAdjNumber");
    k.prefix = QStringLiteral("INV ADJ ");
    k.typeLabel = QStringLiteral("Adjustment Type:");
    k.types = {QStringLiteral("Increase"), QStringLiteral("Decrease")};
    k.defaultType = QStringLiteral("Decrease");
    k.memoLabel = QStringLiteral("Reason:");
    k.memoColumn = QStringLiteral("Reason");
    k.memoName = QStringLiteral("Reason");
    k.memoBlankMessage = QStringLiteral("Please enter the reason for the adjusment");
    k.calendarCode = 1652;
    k.postToGL = true;
    k.finderTip = QStringLiteral("Open inventory adjustment lookup form");

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto account = column(QStringLiteral("GL  Acct."), QStringLiteral("INV ADJD Posting Account"));
    account.column.hasButton = true;
    auto adjusted = column(QStringLiteral("Adj Qty"), QStringLiteral("INV ADJD Adjusted Qty"), {}, right);
    // Only the adjusted quantity is marked as typed and guarded as a number. The original quantity
    // beside it is marked as a quantity alone, so it is formatted like one without being an entry
    // column.
    adjusted.typed = adjusted.numericGuard = adjusted.quantity = true;
    auto original = column(QStringLiteral("Orig Qty"), QStringLiteral("INV ADJD Original Qty"), {}, right);
    original.quantity = true;
    // The order matters: lineButton tells the columns apart by position, so the account must stay
    // at index 2 and the project at index 6. Inserting a column before either means changing
    // kAdjustAccountColumn and kAdjustProjectColumn as well.
    k.lineColumns = {InventoryDocumentForm::itemColumn(QStringLiteral("INV ADJD Item ID")),
                     column(QStringLiteral("Description"), QStringLiteral("INV ADJD Description")),
                     account,
                     original,
                     adjusted,
                     column(QStringLiteral("Unit Cost"), QStringLiteral("INV ADJD Cost"), DisplayFormat::currency(), right),
                     InventoryDocumentForm::projectColumn(QStringLiteral("INV ADJD Project"))};
    k.itemCells = InventoryLines::adjustmentItemCells();
    // The lambda captures nothing and gets only the database and the document number, so posting
    // cannot see what is on screen and works from the document that number names.
    k.poster = [](Database& db, int documentNo) { return Inventory_Module::PostAdjustment(db, documentNo); };
    return k;
}

} // namespace

frm_INV_Adjust::frm_INV_Adjust(QWidget* parent) : InventoryDocumentForm(adjustment(), parent)
{
    loadDocuments();
}

// Only the account and project columns are answered here. A button in another column, such as the
// item at index 0, goes on to the base window; dropping that last branch would leave the item
// button dead.
void frm_INV_Adjust::lineButton(int row, int column)
{
    if (column == kAdjustAccountColumn)
        LookupAccount(row);
    else if (column == kAdjustProjectColumn)
        LookupProject(row);
    else
        InventoryDocumentForm::lineButton(row, column);
}

void frm_INV_Adjust::LookupAccount(int row)
{
    // The row goes to pickInto and not to the lookup itself, which knows only the window. Calling
    // the lookup without this wrapper would lose the link to the line whose button was pressed.
    InventoryLines::pickInto(*this, row, [this] {
        // The captions separated by // follow the order of the selected columns, three of each, so
        // a column added to the query needs its caption in the same place.
        AllLookup::lookup(this, 1410,
                          // Heading rows ("Report Title") take no postings: they are not offered.
                          QStringLiteral("Select [GL COA Account No],[GL COA Account Name],[GL COA Asset Type] From [GL Chart Of Accounts] "
                                         "WHERE %1 ORDER BY [GL COA Account No] ")
                              .arg(AccountBalances::kTakesPostings),
                          {}, QStringLiteral("GL Accounts"), QStringLiteral("Account No//Account Name//Account Type"));
    });
}

void frm_INV_Adjust::LookupProject(int row)
{
    InventoryLines::pickInto(*this, row, [this] {
        // There is no WHERE here, unlike the account list: every project in the table is offered,
        // in order of its ID.
        AllLookup::lookup(this, 1302,
                          QStringLiteral("Select [PROJ ID],[PROJ Name], [PROJ Description] From [PROJ Projects] ORDER BY [PROJ ID] "), {},
                          QStringLiteral("Project"), QStringLiteral("Project ID//Project Name//Description"));
    });
}
