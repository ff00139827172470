#pragma once
#include "receivables/CashReceipts.h"

#include "common/PaymentWindow.h"

#include <QWidget>
#include <map>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReceiptGridModel;

// Cash Receipts: one check of one customer, applied to the customer's open posted documents, saved,
// posted and, when the bank returns it, reversed as NSF. The receipt on screen lives in the boxes until
// Save (or Post, which saves first); its list of documents in the connection's [Cash Receipts Work].
class frm_AR_Cash_Receipts : public PaymentWindow {
    Q_OBJECT
public:
    explicit frm_AR_Cash_Receipts(QWidget* parent = nullptr);
    ~frm_AR_Cash_Receipts() override;

    void cmdCashCustomer_Click();
    void cmdCheckNo_Click();
    void cmdbankAccount_Click();
    void cmdApply_Click();
    void cmdPost_Click();
    void cmdNSF_Click();
    void cmdClose_Click();

    // After the customer box changed (the customer lookup's hand-back).
    void CustomerChosen(const QString& previous);
    // Leaving the Check No box: opens the customer's receipt with this number, or creates one.
    void CheckNoLeft() override;
    void RebuildTable();
    void ShowGridTotals();
    bool DataValidate();

    const std::optional<Receipt>& receipt() const { return receipt_; }

private:
    void build();
    void showReceipt();
    // The receipt as the boxes hold it.
    void readBoxes();
    void setEditing(bool amountBox, bool grid);
    void reopen(int paymentId);

    std::optional<Receipt> receipt_;
    bool handlingCheck_ = false;
    // The customer and check number the Check No box was last handled for: leaving the box again with
    // them asks nothing again.
    QString handledCustomer_, handledCheckNo_;

    QLineEdit* TotalDue_ = nullptr;
    QLineEdit* TotalApplied_ = nullptr;
    QLabel* lblPosted_ = nullptr;
    QLabel* lblNSF_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    ReceiptGridModel* model_ = nullptr;
    QPushButton* cmdCashCustomer_ = nullptr;
    QPushButton* cmdCheckNo_ = nullptr;
    QPushButton* cmdbankAccount_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdNSF_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
