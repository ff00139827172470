#include "common/PaymentWindow.h"

#include "common/Primary_Function.h"
#include "platform/db/CompanyDb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

PaymentWindow::PaymentWindow(PaymentWork::Table workTable, QWidget* parent) : QWidget(parent), workTable_(std::move(workTable))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void PaymentWindow::watchBoxes()
{
    box(5)->installEventFilter(this);
    box(4)->installEventFilter(this);
    connect(box(5), &QLineEdit::returnPressed, this, [this] { CheckNoLeft(); });
}

bool PaymentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == box(4))
            Primary_Function::FormatCurrencyBox(box(4));
        else if (watched == box(5))
            CheckNoLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void PaymentWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PaymentWindow::closeEvent(QCloseEvent* event)
{
    try {
        if (CompanyDb::isOpen())
            PaymentWork::Clear(CompanyDb::db(), workTable_);
    } catch (const std::exception&) {
        // The company may be closing; the work table goes with its connection anyway.
    }
    event->accept();
}

Money PaymentWindow::boxAmount() const
{
    return Money::parse(box(4)->text()).value_or(Money());
}

void PaymentWindow::clearBoxes(bool keepParty)
{
    for (auto& [index, e] : txtFields_)
        if (!(keepParty && index == 0))
            e->clear();
    for (auto& [index, c] : chkFields_)
        c->setChecked(false);
}
