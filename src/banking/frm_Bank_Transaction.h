// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/BankTypes.h"
#include "banking/engine/DepositSlipReceipts.h"
#include "common/DocumentForm.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// Withdrawals, deposits, transfers between banks and deposit slips: entered, browsed, found and posted
// one at a time. The kind chosen with the option buttons is the stored type and decides the posting; a
// posted transaction is read-only.
class frm_Bank_Transaction : public QWidget {
    Q_OBJECT
public:
    explicit frm_Bank_Transaction(QWidget* parent = nullptr);
    ~frm_Bank_Transaction() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // The account's name from the chart read at opening; one blank when the number is not in it.
    QString Get_NameGL(const QString& accountNo) const;

    Recordset* adoPrimaryRS() const { return rs_; }
    bool isAdding() const { return adding_; }

    void optSelect_Click(int index);
    void cmdAdd_Click();
    void cmdCancel_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdPost_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdLookupBT_Click();
    void cmdLookupDepo_Click();
    void cmdlookupReceipt_Click();
    void cmdDate_Click();

    // The deposit slip's receipts: loaded for a receipt account, ticked in the grid (pending until the
    // slip is saved), and summed into the amount box.
    void LoadReceipts(const QString& receiptAccount);
    // The receipts of the shown slip, once saved.
    void LoadSlipReceipts();
    void grdDataGrid_ButtonClick(int row);
    void SumSlipAmount();
    const DepositSlipReceipts& slipReceipts() const { return slip_; }

public slots:
    // Coming back to the window: the shown transaction and a slip's receipts as stored now; typed
    // changes and ticks stay (a ticked receipt another workstation took is dropped, and the amount follows).
    void showStored();

public:
protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What each txtFields(i) box holds; the index is the box's control name, so it never changes.
    enum Box : int {
        TransactionId = 0,
        DocumentNumber = 1,
        Amount = 2,
        Date = 3,
        BankAccount = 4, // the bank's account ("Deposit To" on a deposit)
        Reference = 5,
        GLAccountName = 6,
        BankAccountName = 7,
        GLAccount = 12, // the other side's account ("Receipt Acct" on a deposit)
        NotesBox = 14,
    };

    void navigate(NavigationKeys::Move m);
    void build();
    void load();
    QLineEdit* box(Box which) const;
    void SetTypeLayout(const QString& type);
    void applyKind(BankTypes::Kind kind);
    void resetCaptions();
    bool ValidateHeader();
    void SetButtons(bool visible);
    // The buttons and boxes as the shown row's posted state allows, and the status line.
    void afterMove();
    void showError(const QString& text);
    void keepNotesMarker();
    bool currentPosted() const;
    // Writes the stored type of the chosen kind into an unposted row.
    void storeKind();
    // Saves the slip as the window read it: whether it was saved (a refusal is said); nothing when the
    // slip was written at another workstation since, which the caller tells in the words of Save.
    std::optional<bool> postDepositSlip(int id);
    // Whether the stored row shown is still the one this window read: when another workstation changed,
    // deleted or posted it, says so in the words of what was pressed, drops what was typed, shows the
    // transactions as stored and answers false. With nothing typed (`nothingTyped`) nothing is lost by a
    // change: the row changed elsewhere is shown as stored without a word (deleted or posted, it is said).
    bool stillAsRead(DocumentForm::Pressed pressed, bool nothingTyped = false);
    // The same told after a write or posting met the change: the row is read again, however it is now.
    void showChangedAsStored(DocumentForm::Pressed pressed);
    // Writes what was typed on the shown row and reads it back in one transaction, so that the version
    // held is the one this write gave it. False after telling a change elsewhere (a conflict).
    bool storeAsShown(DocumentForm::Pressed pressed);
    // Every other write of an edit of the shown row: written and read back in one transaction. False when
    // it was not written: a change elsewhere sets conflictMet_, any other reason waits in refusal_.
    bool storeReadingBack();
    // Stores the new transaction under a number no other transaction of its kind has: one taken meanwhile
    // at another workstation gives way to the next, and the user is told. Throws DbError.
    void storeNew();
    // A new transaction with something typed into it, and dropping the new one.
    bool typedNew() const;
    void dropNew();
    // Drops what the recordset holds unsaved (a new row, edits); a failure is shown.
    void cancelEdits();
    // What closing asks about: a new transaction typed into, or a saved one edited.
    bool hasPendingWork() const;
    // Yes to the closing question; false when the window's check or the database refused.
    bool saveBeforeClosing();
    // No to it: the new transaction or the edits go.
    void dropPending();
    void showReceipts();
    // The shown saved transaction's number or kind is edited: another transaction of the kind may carry it.
    bool numberChanged() const;
    // Every write of such an edit: the number is tested and the row written in one transaction holding
    // the number, so that two workstations never both store one. False when it was not written; the
    // reason waits in refusal_.
    bool storeUnderHeldNumber();
    // Writes such an edit now, before a step whose own save would report a refused number a second time.
    bool storeChangedNumber();

    QPointer<Recordset> rs_;
    FieldBinder binder_;
    QHash<QString, QString> chart_; // account number -> name
    BankTypes::Kind kind_ = BankTypes::Kind::None;
    bool adding_ = false;
    bool editing_ = false;
    bool captionsReset_ = false;
    Recordset::Bookmark saved_;

    std::map<int, QLineEdit*> txtFields_;
    std::map<int, QLabel*> lblLabels_;
    QPlainTextEdit* notes_ = nullptr;
    QRadioButton* optSelect_[4] = {};
    QCheckBox* chkBegBalance_ = nullptr;
    QCheckBox* chkPosted_ = nullptr;
    QComboBox* cbfields_ = nullptr;
    QLineEdit* txtLastNumber_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    QStandardItemModel* slipModel_ = nullptr;
    DepositSlipReceipts slip_;
    DepositSlipReceipts savedSlip_;
    // The slip row and receipt account the listed receipts belong to: a reading again for them keeps the ticks.
    QVariant slipRow_;
    QString slipAccount_;
    bool keepSlipTicks_ = false;
    bool holdingNumber_ = false;
    // A write of the shown row met another workstation's write of it: told by the step that wrote.
    bool conflictMet_ = false;
    // Why the number test refused a write: shown by the step that wrote (showError), once its transaction
    // has ended, in place of the recordset's "canceled".
    std::optional<Messages::Message> refusal_;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdLookupBT_ = nullptr;
    QPushButton* cmdLookupDepo_ = nullptr;
    QPushButton* cmdlookupReceipt_ = nullptr;
    QPushButton* cmdDate_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdFirst_ = nullptr;
    QPushButton* cmdPrevious_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdLast_ = nullptr;
    QLabel* lblStatus_ = nullptr;
};
