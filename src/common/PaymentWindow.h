// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/PaymentWorkTable.h"
#include "platform/ui/Messages.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class Database;
class PaymentGridModel;
class QCheckBox;
class QDate;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableView;

// What the cash receipts and cash payments windows have in common: their header boxes (Box), the documents
// grid and the bottom row of totals and buttons, the amount formatted and the check number handled when
// the user leaves its box, the list refilled for the party, Apply's automatic distribution, Esc to close,
// the closing question over what was typed and not saved, and the connection's list of documents emptied
// when the window closes (a new payment the answer did not save goes with the window). Each window states its texts, its header table and
// its lookups in a Layout and keeps what it does with the payment itself.
class PaymentWindow : public QWidget {
    Q_OBJECT
public:
    // What each txtFields(i) box holds, on both windows; the index is the box's control name, so it never
    // changes.
    enum Box : int {
        Party = 0, // the customer's or the vendor's ID
        BankAccount = 1,
        PaymentId = 2,
        TransactionDate = 3,
        Amount = 4,
        CheckNo = 5,
        PaymentType = 6,
        PayClass = 7, // the vendor payment's class, "1" for a check the program prints (hidden)
        Status = 11,
        Unapplied = 12,
        Notes = 14,
    };

    struct Layout {
        QString partyCaption; // "Vendor ID:"
        bool partyReadOnly = false;
        QString partyTip; // the party lookup button's
        QString bankTip;  // the bank account lookup button's
        // The third command button, between Post and Close.
        QString undoName;
        QString undoCaption;
        // The header table whose column sizes limit the boxes: lower-case column name, box.
        QString headerTable;
        std::vector<std::pair<QString, Box>> boxColumns;
        // Leaving Check No with no party: the message's title and icon; `quietWithoutParty` leaves an
        // empty party box without a word (a party of blanks is still told).
        QString noPartyTitle;
        Messages::Icon noPartyIcon = Messages::Icon::None;
        bool quietWithoutParty = false;
        // The order Apply distributes the check's amount in.
        PaymentWork::Order applyOrder = PaymentWork::Order::ByDate;
        // The check number lookup; true when a number was picked.
        std::function<bool(QWidget*)> pickCheckNo;
        std::function<void(QWidget*)> pickBankAccount;
    };

    PaymentWindow(PaymentWork::Table workTable, QWidget* parent = nullptr);

    // Leaving the Check No box: opens the party's payment with this number, or starts one.
    void CheckNoLeft();
    void cmdCheckNo_Click();
    void cmdbankAccount_Click();
    void cmdClose_Click();
    void ShowGridTotals();
    // Refills the list of documents for the party shown.
    virtual void RebuildTable() = 0;
    virtual bool DataValidate() = 0;

protected:
    // Builds the window (in the order its tab order follows) over the model, which it takes.
    void buildWindow(const Layout& layout, PaymentGridModel* model);
    // Under the party's box, on the left (a label of the party, say).
    virtual void addUnderParty(QGridLayout* /*left*/, int& /*row*/) {}
    // The window's own check boxes, on the right under the notes.
    virtual void addFlags(QGridLayout* right, int& row) = 0;
    // How a handler's unexpected database error is shown.
    virtual void runGuarded(const std::function<void()>& handler) = 0;
    // The button's clicks run the handler through runGuarded.
    void onClicked(QPushButton* button, std::function<void()> handler);

    // The payment on screen is this party's with this check number.
    virtual bool shows(const QString& checkNo, const QString& party) const = 0;
    // Leaving Check No with a number not yet handled: the party's payment with it, or a new one.
    virtual void openOrStart(const QString& checkNo, const QString& party) = 0;

    // Fills the work table for the party; answers the rows.
    virtual int fillList(Database& db, const QString& party, const QDate& paymentDate) = 0;
    virtual bool showsPosted() const = 0;
    // Nothing to list: the payment on screen goes, its boxes but the party's are emptied and the buttons
    // follow.
    virtual void forgetPayment() = 0;
    // Refills the list for the party shown; with nothing to list and no posted payment on screen, says so
    // and forgets the payment, keeping the party. DbError on failure.
    void refillList();
    // Apply while its button reads Apply: the check's amount distributed over the list, oldest first
    // (after the payment is validated and the user agrees), and the button turns to Save. Answers false
    // when the button reads Save.
    bool autoApplyTurn();
    // The Apply button reads Apply again.
    void resetApply();
    // The list the grid shows is the one a posting takes: when the work table no longer holds it (the
    // connection was lost and renewed, and the table, private to the connection, went with the old
    // one), the shown rows are written back, what was applied included. DbError on failure.
    void keepShownList();

    // Whether a payment is begun (a new one being entered, or a stored one shown), and whether it is posted.
    virtual bool holdsPayment() const = 0;
    virtual bool paymentPosted() const = 0;
    // Stores the payment shown as its Save does, with the list as applied; false when refused or failed
    // (it has said why).
    virtual bool storeTyped() = 0;
    // What the boxes and the list show is stored, or was just read: nothing typed is pending.
    void forgetTyping() { typedUnsaved_ = false; }

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* box(Box which) const { return txtFields_.at(which); }
    QCheckBox* check(int index) const { return chkFields_.at(index); }
    Money boxAmount() const;
    // Empties every box (but the party's, `txtFields(0)`, when kept) and unticks every check box.
    void clearBoxes(bool keepParty);
    // The Check No box handled afresh next time it is left.
    void forgetHandledCheckNo() { handledCheckNo_.clear(); }
    // The party and check number the Check No box counts as handled.
    void setHandled(const QString& party, const QString& checkNo);

    std::map<int, QLineEdit*> txtFields_;
    std::map<int, QCheckBox*> chkFields_;
    QLineEdit* TotalDue_ = nullptr;
    QLineEdit* TotalApplied_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    PaymentGridModel* model_ = nullptr;
    QPushButton* cmdCashCustomer_ = nullptr;
    QPushButton* cmdCheckNo_ = nullptr;
    QPushButton* cmdbankAccount_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdUndo_ = nullptr; // Void or NSF
    QPushButton* cmdClose_ = nullptr;

private:
    void handleCheckNo();
    // The closing question's Yes: the payment stored, or begun from its check number when there is none
    // yet (the window then stays for it to be applied).
    bool saveTyped();

    PaymentWork::Table workTable_;
    Layout layout_;
    bool handlingCheck_ = false;
    // The user typed into a box or the list since the payment shown was read or stored.
    bool typedUnsaved_ = false;
    bool closing_ = false;
    // The party and check number the Check No box was last handled for: leaving the box again with
    // them asks nothing again.
    QString handledParty_, handledCheckNo_;
};
