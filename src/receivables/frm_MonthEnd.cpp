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

} // namespace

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
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);
    const struct {
        const char* button;
        const char* label;
        const char* caption;
        QPushButton** slot;
    } steps[] = {
        {"Command1", "Label1", "Assess Finance Charges", &Command1_},
        {"Command2", "Label2", "Print Statements", &Command2_},
        {"Command4", "Label4", "Close Month", &Command4_},
    };
    int row = 0;
    for (const auto& s : steps) {
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QString::fromLatin1(s.button));
        b->setFixedSize(40, 32);
        auto* l = new QLabel(QString::fromLatin1(s.caption), this);
        l->setObjectName(QString::fromLatin1(s.label));
        l->setBuddy(b);
        grid->addWidget(b, row, 0);
        grid->addWidget(l, row, 1);
        *s.slot = b;
        ++row;
    }
    grid->setColumnStretch(1, 1);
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
    if (financeChargeStep())
        financeChargeStep()(this);
}

void frm_MonthEnd::Command2_Click()
{
    if (statementsStep())
        statementsStep()(this);
}

void frm_MonthEnd::Command4_Click()
{
    if (Messages::show(QStringLiteral("About to close month, continue?"), QStringLiteral("Close Month"), Messages::Icon::Question,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    failure_.clear();
    {
        BusyCursor busy;
        MonthEndSales();
        MonthEndPurchases();
    }
    if (failure_.isEmpty())
        Messages::show(QStringLiteral("Month has been closed."), QStringLiteral("Month End Processing"), Messages::Icon::None,
                       Messages::Buttons::Ok);
    else
        Messages::show(failure_, QStringLiteral("Month End Processing"), Messages::Icon::Critical, Messages::Buttons::Ok);
}

void frm_MonthEnd::MonthEndSales()
{
    const MonthEnd::StepResult r = MonthEnd::MonthEndSales(CompanyDb::db());
    NoticeBox::show(r.notices);
    if (failure_.isEmpty())
        failure_ = r.failure;
}

void frm_MonthEnd::MonthEndPurchases()
{
    const MonthEnd::StepResult r = MonthEnd::MonthEndPurchases(CompanyDb::db());
    NoticeBox::show(r.notices);
    if (failure_.isEmpty())
        failure_ = r.failure;
}
