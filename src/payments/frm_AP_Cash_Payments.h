#pragma once
#include "payments/CashPayments.h"

#include "common/PaymentWindow.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class PaymentGridModel;

// Cash Payments: one check or manual payment to one vendor, applied to the vendor's open posted
// documents, saved, posted (a computer check printed) and voided. The payment on screen lives in the
// boxes until Save (or Post, which saves first); its list of documents in the connection's
// [Cash Payments Work].
class frm_AP_Cash_Payments : public PaymentWindow {
    Q_OBJECT
public:
    explicit frm_AP_Cash_Payments(QWidget* parent = nullptr);
    ~frm_AP_Cash_Payments() override;

    void cmdCashCustomer_Click();
    void cmdCheckNo_Click();
    void cmdbankAccount_Click();
    void cmdApply_Click();
    void cmdPost_Click();
    void cmdVoid_Click();
    void cmdClose_Click();

    // After the vendor box changed (the vendor lookup's hand-back).
    void VendorChosen(const QString& previous);
    // Leaving the Check No box: opens the vendor's payment with this number, or starts one.
    void CheckNoLeft() override;
    void RebuildTable();
    void ShowGridTotals();
    bool DataValidate();

    const std::optional<CashPayments::VendorPayment>& payment() const { return payment_; }

    // How the check report is shown (tests install their own; empty: the report viewer).
    static void setReportRunner(std::function<void(const QString& templateFile)> runner);

private:
    void build();
    void findOrStart();
    void showPayment();
    // The payment as the boxes hold it.
    void readBoxes();
    void setEditing(bool amountBox, bool grid);
    void setComputerCheck(bool on);
    void reopen(int paymentId);
    void setButtons();
    // Runs a handler; an error it did not expect is shown and the window stays usable.
    void guarded(const std::function<void()>& handler);

    std::optional<CashPayments::VendorPayment> payment_;
    bool handlingCheck_ = false;
    // The vendor and check number the Check No box was last handled for: leaving the box again with
    // them asks nothing again.
    QString handledVendor_, handledCheckNo_;

    QLabel* lblcashReceiptsTrue_ = nullptr;
    QLineEdit* TotalDue_ = nullptr;
    QLineEdit* TotalApplied_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    PaymentGridModel* model_ = nullptr;
    QPushButton* cmdCashCustomer_ = nullptr;
    QPushButton* cmdCheckNo_ = nullptr;
    QPushButton* cmdbankAccount_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdVoid_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
