// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/BankRecWorksheet.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class BankRecGrid;
class QTableView;

// The bank reconciliation: one bank account against its statement. The user picks the bank and the
// statement dates, types the statement's balance, interest and charges, and ticks the listed items that
// cleared; the balances on the right follow each change. Print stores the summary and shows the report;
// Post (once the difference is zero) records the cleared items and books the interest and charges.
// The worksheet belongs to this window alone: nothing is written until it is posted, so closing the
// window over statement figures typed or items marked cleared asks first.
class frm_Bank_Reconciliation : public QWidget {
    Q_OBJECT
public:
    explicit frm_Bank_Reconciliation(QWidget* parent = nullptr);
    ~frm_Bank_Reconciliation() override;

    // The account's name from the chart read at opening; one blank when the number is not in it.
    QString Get_NameGL(const QString& accountNo) const;

    const BankRecWorksheet& worksheet() const { return ws_; }
    bool debitSideShown() const { return debitShown_; }

    void LoadWorksheet();
    void RefreshWorksheet();
    // After a Post: a new worksheet for the same bank, from the day after the posted statement ended.
    void StartNextStatement();
    void LoadDetail(bool keepMarks = false, bool quiet = false);
    void CalcRecTotals();
    void optType_Click(int index);
    void grdDataGrid_ButtonClick(int row);
    void cmdBankAcct_Click();
    void cmdbankAcctEarned_Click();
    void cmdBankAcctCharges_Click();
    void cmdDate_Click(int index);
    void cmdRecalc_Click();
    void cmdPrint_Click();
    void cmdPost_Click();
    void setPostEnabled(bool enabled);
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();

    // How Print shows its report (tests replace it; an empty function puts the viewer back).
    using ReportRunner = std::function<void(const QString& templateFile)>;
    static void setReportRunner(ReportRunner runner);

    // Asked as the window closes over statement figures typed or items marked cleared: the worksheet
    // goes with the window.
    static const QString kCloseQuestion;

public slots:
    // Coming back to the window: the bank's items and figures as stored now, with the typed statement
    // figures and the marks kept (as Recalc does, without its notices).
    void showStored();

public:
protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Space on a line of the list ticks its Cleared mark, or takes it off, as a click on the mark does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What each txtFields(i) box holds; the index is the box's control name, so it never changes. The
    // caption before a box is lblLabels(i) of the same index.
    enum Box : int {
        Bank = 1,
        InterestAccount = 2,
        StatementBalance = 3,
        EndDate = 4,
        StartDate = 5,
        Interest = 6,
        ServiceCharge = 8,
        ChargesAccount = 12,
    };
    // The lblLabels(i) that name the account typed in a box.
    enum AccountName : int {
        InterestAccountName = 6,
        ChargesAccountName = 12,
        BankName = 27,
    };
    // The computed figures, txtLabels(i).
    enum Figure : int {
        BookStart = 0,
        BankStart = 1,
        TotalCredit = 2,
        TotalDebit = 3,
        AdjustedBook = 4,
        DebitOS = 5,
        CreditOS = 6,
        BankBalance = 7,
        StatementFigure = 8,
        Unreconciled = 9,
        EndBook = 10,
        PeriodBalance = 11,
        CreditsCleared = 12,
        DebitsCleared = 13,
    };

    void build();
    QLineEdit* box(Box index) const { return txtFields_.at(index); }
    // The typed boxes into the worksheet's header, and the header back into the boxes.
    void readHeader();
    void showHeader();
    void showTotals();
    void showList();
    void amountLeft(Box index);
    void dateLeft(Box index);
    // A bank account typed over the one shown: its own list and figures, as the bank's pick does.
    void bankLeft();
    // The statement's boxes as they read (an amount or a date however it is written); what the
    // worksheet started with is kept in shownWork_, and closing asks when they differ.
    QStringList typedWork() const;
    bool hasWork() const;

    BankRecWorksheet ws_;
    // The worksheet as it was printed: what Post was enabled for.
    BankRecWorksheet printed_;
    QHash<QString, QString> chart_;
    bool debitShown_ = false;
    bool showing_ = false; // the boxes are being filled, not typed into
    QStringList shownWork_;

    std::map<int, QLineEdit*> txtFields_;
    std::map<int, QLineEdit*> txtLabels_;
    std::map<int, QLabel*> lblLabels_;
    QRadioButton* optType_[2] = {};
    QTableView* grdDataGrid_ = nullptr;
    BankRecGrid* model_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QLabel* lblPostHint_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QLabel* lblStatus_ = nullptr;
};
