// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FinancialsWindow.h"

#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The config is moved into config_ before the body runs, so the body reads config_ and not the
// parameter. The layout starts empty: addHead(), addAging() and finish() each append to it, so the
// order they are called in is the order down the window.
FinancialsWindow::FinancialsWindow(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config))
{
    setObjectName(config_.formName);
    setWindowTitle(config_.caption);
    EscapeCloses::install(this);
    layout_ = new QVBoxLayout(this);
}

// Makes the box, files it in boxes_ under its index and binds it to its column; the caller still
// has to lay it out. An index must be used once: a second box with the same one would take the
// first's place in boxes_, and txtFields() would no longer find the first.
QLineEdit* FinancialsWindow::box(int index, const QString& column, const DisplayFormat& format)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    e->setReadOnly(true);
    boxes_[index] = e;
    binder_.bind(e, config_.prefix + column, format);
    binder_.setReadOnly(e, true);
    return e;
}

QGridLayout* FinancialsWindow::addHead()
{
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(config_.party + QStringLiteral(" ID"), this), 0, 0);
    head->addWidget(box(0, config_.idColumn), 0, 1);
    head->addWidget(new QLabel(config_.party + QStringLiteral(" Name"), this), 1, 0);
    head->addWidget(box(1, QStringLiteral("Name")), 1, 1, 1, config_.nameSpan);
    layout_->addLayout(head);
    return head;
}

// The four periods take the indexes 2 to 5 and the total takes 6, the index showTotal() looks up.
// A window's statistics rows must keep clear of these and of 0 and 1 from the head.
QGridLayout* FinancialsWindow::addAging()
{
    auto* aging = new QGridLayout;
    const char* captions[] = {"0 - 30", "30 - 60", "60 - 90", "Over 90", "Total"};
    for (int i = 0; i < 5; ++i) {
        aging->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), 0, i);
        if (i < 4) {
            aging->addWidget(box(2 + i, QStringLiteral("Financial Period %1").arg(i + 1), DisplayFormat::currency()), 1, i);
            continue;
        }
        // The total is made by hand and not by box(), which would bind it to a column: its text
        // comes from showTotal() alone. Here i is 4, so it is filed under 6.
        auto* total = new QLineEdit(this);
        total->setObjectName(QStringLiteral("txtFields(%1)").arg(2 + i));
        total->setReadOnly(true);
        boxes_[2 + i] = total;
        aging->addWidget(total, 1, i);
    }
    layout_->addLayout(aging);
    return aging;
}

void FinancialsWindow::finish()
{
    auto* stats = new QGridLayout;
    // These texts are both the headings and the ends of the column names, so rewording one changes
    // the field that is read: with the prefix "AR CUST " and a row whose column is "Sales", the
    // second box reads "AR CUST Sales Last Year".
    const char* periods[] = {"YTD", "Last Year", "Lifetime"};
    for (int c = 0; c < 3; ++c)
        stats->addWidget(new QLabel(QString::fromLatin1(periods[c]), this), 0, c + 1);
    int r = 1;
    for (const StatisticsRow& row : config_.statistics) {
        stats->addWidget(new QLabel(QString::fromLatin1(row.caption) + (row.isCount ? config_.countSuffix : QString()), this), r, 0);
        for (int c = 0; c < 3; ++c)
            stats->addWidget(box(row.boxes[c], QStringLiteral("%1 %2").arg(QLatin1String(row.column), QLatin1String(periods[c])),
                                 row.isCount ? DisplayFormat::number(0) : DisplayFormat::currency()),
                             r, c + 1);
        ++r;
    }
    layout_->addLayout(stats);

    auto* buttons = new QHBoxLayout;
    if (config_.buttonsRight)
        buttons->addStretch();
    auto button = [this, buttons](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* refresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    QPushButton* recalc = button(QStringLiteral("Command1"), QStringLiteral("Re&Calculate"));
    QPushButton* close = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    layout_->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &FinancialsWindow::cmdRefresh_Click);
    connect(recalc, &QPushButton::clicked, this, &FinancialsWindow::Command1_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(config_.size);
}

void FinancialsWindow::OpenForm(const QString& id)
{
    try {
        // The recordset is made at the first call and used again by later ones; the window is its
        // parent and deletes it.
        if (!rs_)
            rs_ = new Recordset(CompanyDb::db(), this);
        Recordset::Options o;
        // The ID is matched without regard to case and is passed as a parameter, so a quote in it
        // cannot end the statement. Table and column names cannot be parameters; they come from
        // the window's config.
        o.source = QStringLiteral("SELECT %1 FROM [%2] WHERE LOWER([%3]) = LOWER(?)")
                       .arg(config_.columns, config_.table, config_.prefix + config_.idColumn);
        o.params = {id};
        o.lock = Recordset::Lock::ReadOnly;
        o.updateTable = config_.table;
        rs_->open(o);
        binder_.setRecordset(rs_);
        showTotal();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void FinancialsWindow::cmdRefresh_Click()
{
    if (!rs_ || !rs_->isOpen())
        return;
    try {
        // If this throws, showTotal() is skipped and the Total box keeps its last text.
        rs_->requery();
        showTotal();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void FinancialsWindow::Command1_Click()
{
    if (!rs_ || !rs_->isOpen() || rs_->recordCount() == 0)
        return;
    BusyCursor busy;
    try {
        // The ID is taken from the row and not from what OpenForm() was given, which may differ in
        // case. The recordset is read-only and the new figures are written past it, so it has to
        // be queried again before the total is summed.
        config_.recalculate(CompanyDb::db(), rs_->text(config_.prefix + config_.idColumn), Clock::today());
        rs_->requery();
        showTotal();
    } catch (const DbError& e) {
        // Nothing is stored unless every figure could be taken.
        busy.restore();
        Messages::show(e.text());
    }
}

void FinancialsWindow::showTotal()
{
    // A window that never called addAging() has no box 6, and value() then gives null.
    QLineEdit* total = boxes_.value(6);
    if (!total)
        return;
    if (!rs_ || !rs_->isOpen() || rs_->recordCount() == 0 || !rs_->hasCurrent()) {
        total->clear();
        return;
    }
    // The amounts as the boxes show them, each to the cent, as ReCalculate adds them.
    Money sum;
    // Each period is rounded before it is added: 10.005 and 20.005 count as 10.01 and 20.01 and
    // give 30.02, where rounding only their sum would give 30.01.
    for (int i = 1; i <= 4; ++i)
        sum += rs_->money(config_.prefix + QStringLiteral("Financial Period %1").arg(i)).roundedHalfUp(2);
    total->setText(sum.toCurrencyString());
}
