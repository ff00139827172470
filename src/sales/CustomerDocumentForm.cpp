// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/CustomerDocumentForm.h"

#include "common/PostingShown.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "sales/CustomerDefaults.h"
#include "sales/CustomerHeader.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesLookups.h"

#include <QCheckBox>

// Joins the customer side of a sales document window to its helpers: clicks, list picks and typed
// items become calls on CustomerHeader, CustomerDefaults and SalesLookups, steered by the prefix,
// columns and codes in header_. A customer pick runs through fillCustomer, which fills the
// defaults and then has the derived window show its tax percent. Chosen and typed items both end
// in the window's fillProductLine. wireHeader ties the controls to these methods. The base is
// built before header_, so withPickButtons reads the header while it is still whole.
CustomerDocumentForm::CustomerDocumentForm(DocumentConfig config, Header header, QWidget* parent)
    : DocumentForm(withPickButtons(std::move(config), header), parent), header_(std::move(header))
{
}

DocumentConfig CustomerDocumentForm::withPickButtons(DocumentConfig c, const Header& header)
{
    // Columns of -1 or beyond the grid are skipped. The Header's own defaults thus put buttons on
    // columns 0, 9 and 10, if the grid has them, and none for tax.
    for (int column : {header.itemColumn, header.accountColumn, header.projectColumn, header.taxColumn})
        if (column >= 0 && column < c.lineColumns.size())
            c.lineColumns[column].column.hasButton = true;
    return c;
}

// Fields::codes gives these two lists no column of their own, so their text has to be set from the
// code boxes.
void CustomerDocumentForm::afterMove()
{
    SelectComboItem(3);
    SelectComboItem(header_.salesperson);
}

bool CustomerDocumentForm::comboLeftUnlisted(const QString& combo)
{
    // Handled like a pick from the list; a name not of the form cbPurchase(<n>) arrives as -1.
    cbPurchase_Click(CustomerHeader::listIndex(combo));
    return false;
}

std::optional<QString> CustomerDocumentForm::storeRefusal(Database& db)
{
    return CustomerHeader::customerGone(*this, db, header_.prefix);
}

QString CustomerDocumentForm::moneyText(Money amount) const
{
    return Sales_Entry_Module::SalesMoney(amount);
}

void CustomerDocumentForm::LookupProduct(int row)
{
    if (const std::optional<SalesLookups::Product> p = SalesLookups::pickProduct(this))
        fillProductLine(row, *p);
}

bool CustomerDocumentForm::takeTypedItem(int row, const QString& typed)
{
    // With no product found the line is left untouched and the answer is false.
    const std::optional<SalesLookups::Product> p = SalesLookups::typedProduct(database(), typed);
    if (!p)
        return false;
    fillProductLine(row, *p);
    return true;
}

void CustomerDocumentForm::lineButton(int row, int column)
{
    // The first match wins, so a column given to two picks would open only the earlier one.
    if (column == header_.itemColumn)
        LookupProduct(row);
    else if (column == header_.accountColumn)
        LookupAccount(row);
    else if (column == header_.projectColumn)
        LookupProject(row);
    else if (column == header_.taxColumn)
        CustomerHeader::toggleTax(*this, row);
}

void CustomerDocumentForm::wireHeader(bool taxReloadShowsPercent, const QList<int>& amountBoxes)
{
    if (QCheckBox* taxFreight = check(QStringLiteral("chkTaxFreight"))) {
        const QString lead = header_.taxFreightLead;
        taxFreight->setText(lead + QStringLiteral("No Shipping Tax"));
        // The lead is captured by value because the handler outlives this call.
        connect(taxFreight, &QCheckBox::clicked, this, [taxFreight, lead](bool on) {
            taxFreight->setText(lead + (on ? QStringLiteral("Got Shipping Tax") : QStringLiteral("No Shipping Tax")));
        });
    }
    CustomerHeader::Wiring wiring;
    wiring.salesperson = header_.salesperson;
    wiring.customerPick = [this] { cmdLookupAdd_Click(); };
    wiring.shipToPick = [this] { cmdLookupShip_Click(); };
    wiring.bankPick = [this] { cmdbankAccount_Click(); };
    wiring.listPicked = [this](int index) { cbPurchase_Click(index); };
    // Left empty otherwise; CustomerHeader::wire tests it before calling.
    if (taxReloadShowsPercent)
        wiring.taxReloaded = [this] { refreshTaxPercent(); };
    wiring.amountBoxes = amountBoxes;
    wiring.toolTips = header_.toolTips;
    CustomerHeader::wire(*this, wiring);
}

void CustomerDocumentForm::taxGroupPicked(bool none)
{
    if (none)
        setText(CustomerHeader::tf(SalesBox::TaxPercent), QStringLiteral("0"));
    else
        refreshTaxPercent();
}

void CustomerDocumentForm::SelectComboItem(int index)
{
    CustomerHeader::selectCode(*this, index);
}

void CustomerDocumentForm::cmdLookupAdd_Click()
{
    // Must be read before the pick replaces it: fill needs the old ID to recognise the old
    // customer's defaults.
    const QString before = text(CustomerHeader::cust(0));
    SalesLookups::pickCustomer(this);
    // If the ID did not change, old and new defaults are the same record, so the user's own
    // entries still stay.
    if (!text(CustomerHeader::cust(0)).isEmpty())
        fillCustomer(before);
}

void CustomerDocumentForm::fillCustomer(const QString& previousCustomer)
{
    // The percent follows the tax group, so it is refreshed only after fill has written that box.
    if (CustomerDefaults::fill(*this, header_.prefix, header_.salesperson, previousCustomer))
        refreshTaxPercent();
}

void CustomerDocumentForm::cmdLookupShip_Click()
{
    SalesLookups::pickShipTo(this, text(CustomerHeader::cust(0)));
}

void CustomerDocumentForm::cmdbankAccount_Click()
{
    if (state() == State::Locked)
        return;
    frm_LookupBankAccount::lookup(this, header_.bankCode);
}

void CustomerDocumentForm::LookupAccount(int)
{
    // The row is not passed on; a window that needs it overrides this method.
    frm_LookupCOA::lookup(this, header_.coaCode);
}

void CustomerDocumentForm::LookupProject(int row)
{
    CustomerHeader::pickProject(*this, row, header_.projectCode);
}

bool CustomerDocumentForm::askCreditLimit(Money request, Sales_Entry_Module::RequestShown shown, const QString& module,
                                          const QString& stopped, const QString& stoppedTitle,
                                          std::optional<Sales_Entry_Module::CreditCheck>* accepted)
{
    // Emptied first, so no way out leaves the figures of an earlier call.
    if (accepted)
        accepted->reset();
    std::optional<Sales_Entry_Module::CreditCheck> check;
    try {
        check = Sales_Entry_Module::CheckCreditLimit(database(), text(QStringLiteral("txtFieldsCust(0)")), request);
    } catch (const DbError& e) {
        // Only a missing limit counts as none: a limit that cannot be read lets nothing through.
        Utility_Module::LogError(module, QStringLiteral("CheckCreditLimit"), e, true);
        Messages::show(stopped, stoppedTitle, Messages::Icon::Critical, Messages::Buttons::Ok);
        return false;
    }
    // Nothing to ask: the caller goes on, with `accepted` empty.
    if (!check)
        return true;
    // Any answer but Yes stops.
    if (Messages::show(Sales_Entry_Module::CreditLimitQuestion(*check, shown), Messages::programTitle(), Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return false;
    // Set only after a Yes, which lets the caller tell an accepted excess from a limit that was
    // not passed.
    if (accepted)
        *accepted = check;
    return true;
}
