// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/frm_MonthEnd.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"
#include "receivables/engine/MonthEnd.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Holds the installed step in a function-local static, empty until a setter fills it. It is made
// on the first call, so a step can be installed before any window exists, and the reference lets
// the setter, the constructor and the click handler share one value.
frm_MonthEnd::Step& financeChargeStep()
{
    static frm_MonthEnd::Step step;
    return step;
}

frm_MonthEnd::Step& statementsStep()
{
    static frm_MonthEnd::Step step;
    return step;
}

// The close only marks settled rows: a month is locked against postings in the periods window.
const QString kQuestion = QStringLiteral(
    "Close Month marks the paid sales and purchase documents and the fully applied customer receipts and vendor payments "
    "cleared, so that customer statements no longer list them.\n\n"
    "It does not lock the month: documents dated in it can still be posted until its period is marked closed in %1.\n\n"
    "Mark them cleared now?");
const QString kNotLocked = QStringLiteral("The month is not locked: to stop postings dated in it, mark its period closed in %1.");

// Puts the number before the fitting noun: 1 gives "1 sales document", while 0 and 2 give "0 sales
// documents" and "2 sales documents".
QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

// Replaces the step for the whole program. A window already open keeps its button as it was, since
// the constructor alone enables or disables it, but a click there runs the new step.
void frm_MonthEnd::setFinanceChargeStep(Step step)
{
    financeChargeStep() = std::move(step);
}

void frm_MonthEnd::setStatementsStep(Step step)
{
    statementsStep() = std::move(step);
}

frm_MonthEnd::frm_MonthEnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_MonthEnd"));
    setWindowTitle(QStringLiteral("Month End Procedures"));
    // Closing the window deletes it, so it must be created with new, and a plain pointer to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);
    const struct {
        const char* button;
        const char* label;
        const char* caption;
        // The step's label carries the access key of its button, which shows no letter.
        const char* labelText;
        // The address of the member that receives the button. The loop fills all three, which must
        // happen before the setEnabled and connect calls below use them.
        QPushButton** slot;
    } steps[] = {
        {"Command1", "Label1", "Assess Finance Charges", "&Assess Finance Charges", &Command1_},
        {"Command2", "Label2", "Print Statements", "&Print Statements", &Command2_},
        {"Command4", "Label4", "Close Month", "Close &Month", &Command4_},
    };
    int row = 0;
    for (const auto& s : steps) {
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QString::fromLatin1(s.button));
        b->setFixedSize(40, 32);
        // The buttons all read ">": each is known by the step beside it, to a screen reader too.
        b->setAccessibleName(QString::fromLatin1(s.caption));
        auto* l = new QLabel(QString::fromLatin1(s.labelText), this);
        l->setObjectName(QString::fromLatin1(s.label));
        // The access key works through the buddy: without one the label would show its ampersand
        // as text and the key would do nothing.
        l->setBuddy(b);
        grid->addWidget(b, row, 0);
        grid->addWidget(l, row, 1);
        *s.slot = b;
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // After the loop row is 3, an empty row that takes the spare height and keeps the steps
    // together at the top.
    grid->setRowStretch(row, 1);
    Command1_->setEnabled(bool(financeChargeStep()));
    Command2_->setEnabled(bool(statementsStep()));
    connect(Command1_, &QPushButton::clicked, this, &frm_MonthEnd::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &frm_MonthEnd::Command2_Click);
    connect(Command4_, &QPushButton::clicked, this, &frm_MonthEnd::Command4_Click);
    resize(420, 220);
}

void frm_MonthEnd::Command1_Click()
{
    // Tested again at the click because the step may have been replaced by an empty one since the
    // window was built, and calling an empty std::function throws.
    if (financeChargeStep())
        financeChargeStep()(this);
}

void frm_MonthEnd::Command2_Click()
{
    if (statementsStep())
        statementsStep()(this);
}

// Runs the close once the user agrees; any answer but Yes leaves everything as it was. Purchases
// are processed even when sales failed, and one message then reports both sides.
void frm_MonthEnd::Command4_Click()
{
    if (Messages::show(kQuestion.arg(kPeriodsMenuPath), QStringLiteral("Close Month"), Messages::Icon::Question, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    // The window can run the close more than once. A failure left from an earlier run would
    // otherwise be reported again, as the two methods below store theirs only while this is empty.
    failure_.clear();
    sales_ = purchases_ = {};
    {
        // Lives to the end of this block, so the busy cursor is gone before the result message
        // waits for the user.
        BusyCursor busy;
        MonthEndSales();
        MonthEndPurchases();
    }
    const QString marked = QStringLiteral("Marked cleared: %1 and %2, %3 and %4.")
                               .arg(counted(sales_.documents, "sales document", "sales documents"),
                                    counted(sales_.payments, "customer receipt", "customer receipts"),
                                    counted(purchases_.documents, "purchase document", "purchase documents"),
                                    counted(purchases_.payments, "vendor payment", "vendor payments"));
    const QString notLocked = kNotLocked.arg(kPeriodsMenuPath);
    // A failure still shows the counts, because one side may have marked rows although the other
    // failed. The sentence about customer statements is then left out.
    if (failure_.isEmpty())
        Messages::show(marked + QStringLiteral(" Customer statements no longer list them.\n\n") + notLocked,
                       QStringLiteral("Month End Processing"), Messages::Icon::None, Messages::Buttons::Ok);
    else
        Messages::show(failure_ + QStringLiteral("\n\n") + marked + QStringLiteral("\n\n") + notLocked,
                       QStringLiteral("Month End Processing"), Messages::Icon::Critical, Messages::Buttons::Ok);
}

void frm_MonthEnd::MonthEndSales()
{
    // The MonthEnd qualifier reaches the engine's function; the bare name would mean this method.
    sales_ = MonthEnd::MonthEndSales(CompanyDb::db());
    NoticeBox::show(sales_.notices);
    if (failure_.isEmpty())
        failure_ = sales_.failure;
}

void frm_MonthEnd::MonthEndPurchases()
{
    purchases_ = MonthEnd::MonthEndPurchases(CompanyDb::db());
    NoticeBox::show(purchases_.notices);
    // Keeps the first failure: when both sides fail, the message gives the one from sales.
    if (failure_.isEmpty())
        failure_ = purchases_.failure;
}
