// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/frm_GL_Account_Balances.h"

#include "ledger/AccountWindowBars.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/TabOrder.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Account number and name, then three sets of 14 amounts (the beginning and 13 periods): 2 + 3 *
// 14 = 44.
constexpr int kBoxes = 44;

// Field name of one amount, without brackets: ("PY", 0) gives "GL COA PY Beginning Amt", ("BUD",
// 4) gives "GL COA BUD Period 4 Amt". OpenAccount uses it both to select the columns and to bind
// them, so the two agree.
QString column(const QString& set, int period)
{
    return period == 0 ? QStringLiteral("GL COA %1 Beginning Amt").arg(set)
                       : QStringLiteral("GL COA %1 Period %2 Amt").arg(set).arg(period);
}

// The order is that of the table's columns: the constructor pairs it with its headings by position
// and enables the third set, the budget.
const QStringList& sets()
{
    static const QStringList s{QStringLiteral("CY"), QStringLiteral("PY"), QStringLiteral("BUD")};
    return s;
}

} // namespace

// Maps a set and a period from 0 to 13 to one box of 2 to 43, with none used twice; 0 and 1 are
// the account's number and name. Any set other than "CY" and "PY" is taken as the budget.
int frm_GL_Account_Balances::boxIndex(const QString& set, int period)
{
    // The boxes keep the numbers the window was drawn with.
    if (set == QLatin1String("CY")) {
        if (period == 0)
            return 3;
        if (period == 1)
            return 4;
        // Periods 10 to 13 come before 2 to 9 in the numbering: here period 10 is box 5 and 13 is
        // box 8, while period 2 is box 10 and 9 is box 17. The other two sets are split the same
        // way.
        return period <= 9 ? 8 + period : period - 5;
    }
    if (set == QLatin1String("PY")) {
        if (period == 0)
            return 2;
        if (period == 1)
            return 9;
        return period <= 9 ? 20 + period : period + 8;
    }
    if (period == 0)
        return 30;
    if (period == 1)
        return 31;
    return period <= 9 ? 34 + period : period + 22;
}

frm_GL_Account_Balances::frm_GL_Account_Balances(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_GL_Account_Balances"));
    setWindowTitle(QStringLiteral("Account Balances"));
    setModal(true);
    // All boxes are made before any is placed, in the order of their numbers, so that boxes_[i] is
    // the box named txtFields(i) wherever the layout puts it.
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        boxes_ << box;
    }
    auto* top = new QGridLayout;
    auto addTop = [&](int row, const QString& caption, int index) {
        auto* l = new QLabel(caption, this);
        top->addWidget(l, row, 0);
        top->addWidget(boxes_[index], row, 1);
        boxes_[index]->setEnabled(false);
    };
    addTop(0, QStringLiteral("Account Number"), 0);
    addTop(1, QStringLiteral("Account Name"), 1);

    auto* table = new QGridLayout;
    const QStringList heads{QStringLiteral("Current Year"), QStringLiteral("Previous Year"), QStringLiteral("Budget")};
    for (int c = 0; c < 3; ++c)
        table->addWidget(new QLabel(heads[c], this), 0, c + 1, Qt::AlignCenter);
    for (int p = 0; p <= 13; ++p) {
        auto* l = new QLabel(p == 0 ? QStringLiteral("Beginning Balance") : QStringLiteral("Period %1").arg(p), this);
        l->setObjectName(QStringLiteral("lblLabels(%1)").arg(p));
        table->addWidget(l, p + 1, 0);
        for (int c = 0; c < 3; ++c) {
            QLineEdit* box = boxes_[boxIndex(sets()[c], p)];
            box->setAlignment(Qt::AlignRight);
            // Only the budget column can be typed in; the current and previous year are shown for
            // reading.
            box->setEnabled(c == 2);
            table->addWidget(box, p + 1, c + 1);
        }
    }

    bars_ = new AccountWindowBars(this, {[this] { cmdRefresh_Click(); }, [this] { cmdClose_Click(); }, [this] { cmdFirst_Click(); },
                                         [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    for (QLineEdit* box : boxes_)
        bars_->watch(box);
    // The status label belongs to the bars, so it can be taken only once they exist; updateStatus
    // writes to it.
    lblStatus = bars_->status();

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(table);
    v->addWidget(bars_->buttons());
    v->addWidget(bars_->statBox());
    // Tab goes down the budget column row by row, not in the boxes' numbers.
    TabOrder::followLayout(this);
}

frm_GL_Account_Balances::~frm_GL_Account_Balances()
{
    // The recordset and the boxes are children of the window and are deleted after this body, so
    // both still exist when the binder lets go of them.
    binder_.setRecordset(nullptr);
}

QLineEdit* frm_GL_Account_Balances::txtFields(int index) const
{
    return index >= 0 && index < boxes_.size() ? boxes_[index] : nullptr;
}

// Loads one account into the window. It may be called again: the former recordset is replaced and
// the unloaded mark is cleared, without which hasPendingBudget would keep answering false.
void frm_GL_Account_Balances::OpenAccount(const QString& accountNo)
{
    QStringList cols{QStringLiteral("[GL COA Account No]"), QStringLiteral("[GL COA Account Name]")};
    for (const QString& s : sets())
        for (int p = 0; p <= 13; ++p)
            cols << QStringLiteral("[%1]").arg(column(s, p));
    unloaded_ = false;
    // The binder lets go first, or it would be left pointing at the deleted recordset.
    binder_.setRecordset(nullptr);
    delete adoPrimaryRS_;
    adoPrimaryRS_ = new Recordset(CompanyDb::db(), this);
    connect(adoPrimaryRS_, &Recordset::moveComplete, this, [this] { updateStatus(); });
    Recordset::Options o;
    // Only rows of this account are read, so the First, Previous, Next and Last buttons move
    // within this result and not through the chart.
    o.source = QStringLiteral("select %1 from [GL Chart Of Accounts] where [GL COA Account No] = ?").arg(cols.join(QStringLiteral(", ")));
    o.params = {accountNo};
    o.updateTable = QStringLiteral("GL Chart Of Accounts");
    o.keyFields = {QStringLiteral("GL COA Account No")};
    adoPrimaryRS_->open(o);

    binder_.bind(boxes_[0], QStringLiteral("GL COA Account No"));
    binder_.bind(boxes_[1], QStringLiteral("GL COA Account Name"));
    for (const QString& s : sets())
        for (int p = 0; p <= 13; ++p)
            binder_.bind(boxes_[boxIndex(s, p)], column(s, p), DisplayFormat::currency());
    binder_.setRecordset(adoPrimaryRS_);
    updateStatus();
}

// Without a record the label is emptied, so that it does not keep the position of an account shown
// before.
void frm_GL_Account_Balances::updateStatus()
{
    if (!adoPrimaryRS_ || adoPrimaryRS_->recordCount() == 0) {
        lblStatus->clear();
        return;
    }
    lblStatus->setText(QStringLiteral("Record: %1 of %2").arg(adoPrimaryRS_->absolutePosition()).arg(adoPrimaryRS_->recordCount()));
}

void frm_GL_Account_Balances::navigate(NavigationKeys::Move m)
{
    if (!adoPrimaryRS_)
        return;
    try {
        NavigationKeys::move(*adoPrimaryRS_, m);
        updateStatus();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
}

void frm_GL_Account_Balances::cmdFirst_Click()
{
    navigate(NavigationKeys::Move::First);
}
void frm_GL_Account_Balances::cmdPrevious_Click()
{
    navigate(NavigationKeys::Move::Previous);
}
void frm_GL_Account_Balances::cmdNext_Click()
{
    navigate(NavigationKeys::Move::Next);
}
void frm_GL_Account_Balances::cmdLast_Click()
{
    navigate(NavigationKeys::Move::Last);
}

// Reads the account again from the database. A budget typed and not yet stored is dropped without
// a question, unlike on closing.
void frm_GL_Account_Balances::cmdRefresh_Click()
{
    if (!adoPrimaryRS_ || adoPrimaryRS_->recordCount() == 0)
        return;
    try {
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->cancelUpdate();
        adoPrimaryRS_->resync(Recordset::Affect::All);
        // After the resync, so that the boxes take the values just read.
        binder_.refresh();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
}

void frm_GL_Account_Balances::cmdClose_Click()
{
    close();
}

// The bars get the key first; one they do not handle goes on to QDialog, which closes on Esc.
void frm_GL_Account_Balances::keyPressEvent(QKeyEvent* event)
{
    if (!bars_->handleKey(event->key(), event->modifiers(), focusWidget()))
        QDialog::keyPressEvent(event);
}

// The tests run from left to right: the recordset is asked for its count and edit mode only when
// it exists and is open, which it no longer is after unload.
bool frm_GL_Account_Balances::hasPendingBudget() const
{
    return !unloaded_ && adoPrimaryRS_ && adoPrimaryRS_->isOpen() && adoPrimaryRS_->recordCount() > 0
           && adoPrimaryRS_->editMode() != Recordset::EditMode::None;
}

// False when a box holds an invalid entry or the database refuses the update; the edit is then not
// stored. The recordset is used without a null test, so call this only where hasPendingBudget has
// answered true.
bool frm_GL_Account_Balances::saveBudget()
{
    if (binder_.refuseInvalid())
        return false;
    try {
        adoPrimaryRS_->update();
        return true;
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
        return false;
    }
}

void frm_GL_Account_Balances::unload()
{
    if (unloaded_)
        return;
    // Marked before the work, so that a second call does nothing; OpenAccount clears the mark.
    unloaded_ = true;
    BusyCursor busy;
    try {
        // A budget the user chose not to save is dropped.
        if (adoPrimaryRS_ && adoPrimaryRS_->recordCount() > 0 && adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->cancelUpdate();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
    // Reached also when cancelling failed, so the recordset is closed in either case; the binder
    // lets go before that.
    binder_.setRecordset(nullptr);
    if (adoPrimaryRS_)
        adoPrimaryRS_->close();
}

// A refusal returns before anything is released, so the window stays open with its recordset and
// the typed budget. As the window deletes itself at the end, it must be created with new, and its
// caller must not keep using it after it closes.
void frm_GL_Account_Balances::done(int result)
{
    // Close, Esc and the close box all end here: a budget typed and not yet stored is asked about.
    if (!SaveOnClose::mayClose(this, {[this] { return hasPendingBudget(); }, {}, [this] { return saveBudget(); }, [] {}}))
        return;
    unload();
    QDialog::done(result);
    // Each opening starts afresh, as after closing the window.
    deleteLater();
}
