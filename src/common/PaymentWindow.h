#pragma once
#include "common/PaymentWorkTable.h"

#include <QWidget>
#include <map>

class QCheckBox;
class QLineEdit;

// What the cash receipts and cash payments windows have in common: their header boxes by index
// (`txtFields(4)` the amount, `txtFields(5)` the check number), the amount formatted and the check
// number handled when the user leaves its box, Esc to close, and the connection's list of documents
// emptied when the window closes (an unsaved new payment goes with the window).
class PaymentWindow : public QWidget {
    Q_OBJECT
public:
    PaymentWindow(PaymentWork::Table workTable, QWidget* parent = nullptr);

    // Leaving the Check No box: opens the payment with this number, or starts one.
    virtual void CheckNoLeft() = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* box(int index) const { return txtFields_.at(index); }
    QCheckBox* check(int index) const { return chkFields_.at(index); }
    // Once the boxes are made: the amount and check number boxes are watched.
    void watchBoxes();
    Money boxAmount() const;
    // Empties every box (but the party's, `txtFields(0)`, when kept) and unticks every check box.
    void clearBoxes(bool keepParty);

    std::map<int, QLineEdit*> txtFields_;
    std::map<int, QCheckBox*> chkFields_;

private:
    PaymentWork::Table workTable_;
};
