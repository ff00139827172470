// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PaymentWindowKit.h"

#include "common/PaymentGridModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace PaymentWindowKit {

QLineEdit* addBox(QWidget* owner, QGridLayout* grid, int& row, std::map<int, QLineEdit*>& boxes, int index, const QString& caption,
                  bool readOnly, QPushButton* button)
{
    auto* l = new QLabel(caption, owner);
    l->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
    auto* e = new QLineEdit(owner);
    e->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    e->setReadOnly(readOnly);
    l->setBuddy(e);
    boxes[index] = e;
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    if (button) {
        grid->addWidget(button, row, 2);
        // The button is made before its box: Tab reaches the box first, the button after it. (The toolkit
        // does not always move a widget from the start of the chain in one step: the box comes to the
        // button first, then the button after the box.)
        QWidget::setTabOrder(button, e);
        QWidget::setTabOrder(e, button);
    }
    ++row;
    return e;
}

QPushButton* pictureButton(QWidget* owner, const QString& name, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("..."), owner);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedWidth(32);
    return b;
}

QTableView* documentsGrid(QWidget* owner, PaymentGridModel* model)
{
    auto* grid = new QTableView(owner);
    grid->setObjectName(QStringLiteral("grdDataGrid"));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setMinimumSize(820, 260); // room for the eight columns and a page of documents
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    return grid;
}

QPushButton* BottomRow::button(const QString& name, const QString& caption) const
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setMinimumWidth(90);
    layout->addWidget(b);
    return b;
}

BottomRow bottomRow(QWidget* owner)
{
    BottomRow row;
    row.owner = owner;
    row.layout = new QHBoxLayout;
    auto total = [&](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, owner);
        auto* e = new QLineEdit(owner);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(160);
        l->setBuddy(e);
        row.layout->addWidget(l);
        row.layout->addWidget(e);
        return e;
    };
    row.totalDue = total(QStringLiteral("TotalDue"), QStringLiteral("Total Due:"));
    row.totalApplied = total(QStringLiteral("TotalApplied"), QStringLiteral("Applied Amount:"));
    row.layout->addStretch();
    return row;
}

void showTotals(PaymentGridModel* model, QLineEdit* totalDue, QLineEdit* totalApplied)
{
    model->reload();
    const QList<PaymentWorkRow>& rows = model->rows();
    if (rows.isEmpty())
        return;
    const PaymentWork::Totals t = PaymentWork::TotalsOf(rows);
    totalDue->setText(t.totalDue.toCurrencyString());
    totalApplied->setText(t.applied.toCurrencyString());
}

} // namespace PaymentWindowKit
