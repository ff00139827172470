// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/CustomerDocumentForm.h"
#include "sales/engine/SalesPosting.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <functional>
#include <optional>

// What the sales document windows over [AR Sales] share on top of the document template: the customer
// header (customer pick, FillCustomer, ship-to and bank account picks, the salesperson and tax group code
// lists), the tax percent and the totals, the credit-limit question and the caller's side of a posting.
// The invoice, sales memo, credit memo and return windows are configurations of it; each window class
// loads its documents at the end of its own constructor.
class SalesDocumentForm : public CustomerDocumentForm {
    Q_OBJECT
public:
    // The kind's differences from the invoice.
    struct Kind {
        QString formName, caption, emptyName, typeValue;
        bool memo = false;                        // account lines, memo totals, memo post checks
        int dateCodes[3] = {1625, 1626, 1627};    // Date, Due Date, Ship Date calendar codes
        int coaCode = 3;                          // the ledger-account pick's caller code
        int bankCode = 3;                         // the bank-account pick's caller code
        int salesperson = SalesList::Salesperson; // the index of the salesperson list, cbPurchase(<n>)
        // The lines' ledger account is the company's sales return account, which the posting debits for
        // every line: the account column shows it and is neither typed nor picked.
        bool returnAccountLines = false;
        QList<std::pair<QString, QString>> toolTips; // the header's tool tips, by control name
        // What the Post button says; the steps it runs are the same for every kind (postShown).
        struct PostTexts {
            QString noLines = QStringLiteral("No Item to sell... please select the product to Invoice"); // the subtotal reads zero
            QString title = QStringLiteral("Error Invoice Posting"); // of that message and of the duplicate posting
            QString question = QStringLiteral("Are you sure you want to Post this Invoice?");
            QString questionTitle = QStringLiteral("Create Invoice");
            Messages::Icon questionIcon = Messages::Icon::None;
            Messages::Icon postedIcon = Messages::Icon::None;    // of "Transaction Posted."
            Messages::Icon notPostedIcon = Messages::Icon::None; // of "Transaction NOT Posted." after a failed posting
            bool checksCostOfGoods = true;                       // the company's account check includes the cost-of-goods account
        };
        PostTexts post;
        // The kind's own changes to the configuration made for it (fields it lacks, its checks).
        std::function<void(DocumentConfig&)> shape;
    };

    explicit SalesDocumentForm(const Kind& kind, QWidget* parent = nullptr);

    const Kind& kind() const { return kind_; }

    // The header handlers.
    void cbPurchase_Click(int index) override;
    void GetTaxRate();
    void CalcTotals();
    // True when the customer's credit limit allows the request (asking the user when it does not); what
    // was accepted is kept for the test the posting makes again (creditAccepted_).
    bool CheckCreditLimit(Money request);
    bool ValidatePost();

    // The grid's pick lists.
    void fillProductLine(int row, const SalesLookups::Product& p) override;
    void CalcLineTotal(int row);

protected:
    void refreshTaxPercent() override { GetTaxRate(); }
    void buildKind() override;
    void afterUpdate() override;
    void computeTotals() override { CalcTotals(); }
    void computeLineTotal(int row) override;
    void lineCellTyped(int row, int column) override;
    // The Post button: saves, then refuses in this order a zero subtotal, an empty required box and a
    // posted document, then the kind's own checks (postChecks); asks; checks the company's sales
    // accounts; posts in the window's transaction (posting); shows the posting's notices and the outcome.
    void postShown() override;
    void printShown() override;
    bool requiredNow(const QString& control) override;
    // By customer, by order document number, by purchase order.
    std::optional<QVariant> chooseDocument(const QString& finderButton) override;
    void writeNewDefaults() override;
    void addingShown(bool adding) override;
    bool beforeFirstSave() override;
    // Before the question: the invoice's and the memo's credit limit and payment checks.
    virtual bool postChecks();
    // The posting as it runs in the window's transaction, made before the totals are stored again: true
    // when posted, with what it has to say in `outcome`. The invoice and the memo test the credit limit
    // again on the balance as the posting finds it.
    using Posting = std::function<bool(Database& db, int key, SalesPosting::Outcome& outcome)>;
    virtual Posting posting();
    // A posting by one of the sales posting routines alone.
    static Posting postingBy(const SalesPosting::Poster& poster);

private:
    static DocumentConfig makeConfig(const Kind& kind);
    // [SYS COM Sales Return Acct]; empty when not set.
    QString companyReturnAccount();
    void print();

    Kind kind_;
    // The credit-limit figures the user last said Yes to; none when the balance was within the limit.
    std::optional<Sales_Entry_Module::CreditCheck> creditAccepted_;
};
