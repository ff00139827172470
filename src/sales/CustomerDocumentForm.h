// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentForm.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesLookups.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// What the order and sales document windows share on top of the document template: the customer pick,
// the customer's record filled into the header, the ship-to, bank account, ledger account and project
// picks, the code lists, the shipping tax caption and the header's wiring. Each window states its table
// prefix and its picks' codes in a Header and keeps its own tax percent and totals.
class CustomerDocumentForm : public DocumentForm {
    Q_OBJECT
public:
    struct Header {
        QString prefix;                              // of the header's columns: "AR SALE"
        int salesperson = SalesList::Salesperson;    // the index of the salesperson list, cbPurchase(<n>)
        int bankCode = 3;                            // the bank-account pick's caller code
        int coaCode = 3;                             // the ledger-account pick's caller code
        int projectCode = 1003;                      // the project pick's lookup code (it names the line grid's project column)
        QString taxFreightLead;                      // before the shipping tax caption
        QList<std::pair<QString, QString>> toolTips; // the header's tool tips, by control name
        // The line grid's columns whose buttons pick an item, a ledger account and a project (-1: none).
        int itemColumn = 0;
        int accountColumn = 9;
        int projectColumn = 10;
        int taxColumn = -1; // the column whose button turns the line's tax on and off
    };

    CustomerDocumentForm(DocumentConfig config, Header header, QWidget* parent = nullptr);

    // The sales windows' money format (Sales_Entry_Module::SalesMoney).
    QString moneyText(Money amount) const override;

    void cmdLookupAdd_Click();
    void cmdLookupShip_Click();
    void cmdbankAccount_Click();
    virtual void cbPurchase_Click(int index) = 0;
    void SelectComboItem(int index);
    // The item cell's list: the line filled from the item chosen (fillProductLine).
    void LookupProduct(int row);
    virtual void LookupAccount(int row);
    void LookupProject(int row);

protected:
    // After a move the tax group and salesperson lists show the document's codes.
    void afterMove() override;
    // A list left with a text it does not hold takes its first item, and that item counts as chosen:
    // the code box, and so the document, stores what the list shows.
    bool comboLeftUnlisted(const QString& combo) override;
    // A document whose customer was deleted meanwhile is not stored (CustomerHeader::customerGone).
    std::optional<QString> storeRefusal(Database& db) override;
    // The item, ledger account and project picks of the line grid, and its tax switch.
    void lineButton(int row, int column) override;
    // An Item ID typed into its cell fills the line as the list's choice of that item does.
    bool takeTypedItem(int row, const QString& typed) override;
    // A line filled from an item, as the kind's lines hold it.
    virtual void fillProductLine(int row, const SalesLookups::Product& p) = 0;
    // The customer's defaults into the header's boxes that hold no choice of the user's (CustomerDefaults);
    // then the tax percent, when the customer was found. `previousCustomer`: the ID shown before the pick.
    void fillCustomer(const QString& previousCustomer = {});
    // Shows the tax group's percent.
    virtual void refreshTaxPercent() = 0;
    // A tax group picked from its list: with none the tax percent is 0, else the group's.
    void taxGroupPicked(bool none);
    // The shipping tax caption and the header's buttons and lists; the tax reload shows the percent again
    // when asked.
    void wireHeader(bool taxReloadShowsPercent, const QList<int>& amountBoxes);
    // The credit-limit question for the customer shown, when `request` takes its balance over its limit.
    // False stops: the user said No, or the limit could not be read (logged under `module`, and said
    // with `stopped`). On true, `accepted` holds the figures the user said Yes to, or none when the
    // limit was not passed.
    bool askCreditLimit(Money request, Sales_Entry_Module::RequestShown shown, const QString& module, const QString& stopped,
                        const QString& stoppedTitle, std::optional<Sales_Entry_Module::CreditCheck>* accepted = nullptr);

private:
    // The configuration with a cell button on each of the header's pick columns.
    static DocumentConfig withPickButtons(DocumentConfig c, const Header& header);

    Header header_;
};
