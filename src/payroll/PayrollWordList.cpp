// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/PayrollWordList.h"

#include "common/SetupControls.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Holds the one driver shared by all word lists. As a static inside a function it is built on
// first use, whatever the order in which other files set up their globals. An empty function means
// that the dialog is shown to the user.
std::function<void(PayrollWordList&)>& driver()
{
    static std::function<void(PayrollWordList&)> d;
    return d;
}
} // namespace

void PayrollWordList::setDriver(std::function<void(PayrollWordList&)> d)
{
    driver() = std::move(d);
}

PayrollWordList::PayrollWordList(const QString& formName, const QString& caption, const QString& listName, const QStringList& words,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    list_ = new QListWidget(this);
    list_->setObjectName(listName);
    list_->addItems(words);
    auto* ok = SetupControls::button(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    auto* cancel = SetupControls::button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    connect(ok, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // A double click counts as Ok on the item clicked.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(list_);
    v->addLayout(buttons);
    resize(240, 260);
}

// Three outcomes: no value when the dialog was cancelled, an empty text when Ok was pressed with
// nothing selected, otherwise the word. Callers must tell the first two apart.
std::optional<QString> PayrollWordList::choose()
{
    // Closing the dialog with Escape does not pass through cmdCancel_Click, so without this reset
    // a second use could return the word chosen in the first.
    chosen_.reset();
    // Made before the dialog opens and held until the return, so it spans the whole time the
    // dialog may have the focus.
    WindowPlacement::FocusReturn back;
    if (driver()) {
        // The driver stands in for the user and exec() is skipped. Unless it sets off cmdOk_Click,
        // the result is no value.
        driver()(*this);
    } else {
        WindowPlacement::keepOver(this, WindowPlacement::caller());
        exec();
    }
    return chosen_;
}

void PayrollWordList::cmdOk_Click()
{
    // The current item of a list can be one that is not selected, so both are tested before its
    // text is taken.
    QListWidgetItem* item = list_->currentItem();
    chosen_ = item && item->isSelected() ? item->text() : QString();
    accept();
}

void PayrollWordList::cmdCancel_Click()
{
    chosen_.reset();
    reject();
}

// Adds no behaviour to the base class: the words appear in this order, and choose() returns the
// one picked exactly as it is written here.
frm_Payroll_Period::frm_Payroll_Period(QWidget* parent)
    : PayrollWordList(QStringLiteral("frm_Payroll_Period"), QStringLiteral("Payroll Period"), QStringLiteral("list"),
                      {QStringLiteral("Weekly"), QStringLiteral("Biweekly"), QStringLiteral("SemiMonthly"), QStringLiteral("Monthly"),
                       QStringLiteral("Quarterly"), QStringLiteral("Semiannually"), QStringLiteral("Annually"), QStringLiteral("Daily")},
                      parent)
{
}

frm_Filing_Status::frm_Filing_Status(QWidget* parent)
    : PayrollWordList(QStringLiteral("frm_Filing_Status"), QStringLiteral("Filing Status"), QStringLiteral("List"),
                      {QStringLiteral("Married"), QStringLiteral("Single")}, parent)
{
}
