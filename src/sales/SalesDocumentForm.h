#pragma once
#include "sales/CustomerDocumentForm.h"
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
        bool memo = false;           // account lines, memo totals, memo post checks
        int dateCodes[3] = {1625, 1626, 1627}; // Date, Due Date, Ship Date calendar codes
        int coaCode = 3;             // the ledger-account pick's caller code
        int bankCode = 3;            // the bank-account pick's caller code
        int salesperson = SalesList::Salesperson; // the index of the salesperson list, cbPurchase(<n>)
        // The lines' ledger account is the company's sales return account, which the posting debits for
        // every line: the account column shows it and is neither typed nor picked.
        bool returnAccountLines = false;
        QList<std::pair<QString, QString>> toolTips; // the header's tool tips, by control name
        // The kind's own changes to the configuration made for it (fields it lacks, its checks, hooks).
        std::function<void(DocumentConfig&)> shape;
    };

    explicit SalesDocumentForm(const Kind& kind, QWidget* parent = nullptr);

    const Kind& kind() const { return kind_; }

    // The header handlers.
    void cmdAddNewCust_Click();
    void cbPurchase_Click(int index) override;
    void FillCustomer();
    void GetTaxRate();
    void CalcTotals();
    // True when the customer's credit limit allows the request (asking the user when it does not); what
    // was accepted is kept for the test the posting makes again (creditAccepted_).
    bool CheckCreditLimit(Money request);
    bool ValidatePost();

    // The grid's pick lists.
    void LookupProduct(int row) override;
    void CalcLineTotal(int row);

protected:
    void refreshTaxPercent() override { GetTaxRate(); }
    void buildKind() override;
    void afterUpdate() override;
    void computeTotals() override { CalcTotals(); }
    void computeLineTotal(int row) override;
    void postShown() override;
    void printShown() override;

private:
    static DocumentConfig makeConfig(const Kind& kind);
    // [SYS COM Sales Return Acct]; empty when not set.
    QString companyReturnAccount();
    void print();

    Kind kind_;
    // The credit-limit figures the user last said Yes to; none when the balance was within the limit.
    std::optional<Sales_Entry_Module::CreditCheck> creditAccepted_;
};
