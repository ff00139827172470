// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/frm_SYS_Setup_Items_FrTranx.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds one display-only column: field names the recordset column to read, caption the heading.
// Text stands left unless the caller passes an alignment, as Qty and Cost do.
GridColumn historyColumn(const QString& caption, const QString& field, const DisplayFormat& format = {},
                         Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    GridColumn c;
    c.caption = caption;
    c.field = field;
    c.format = format;
    c.readOnly = true;
    c.alignment = align;
    return c;
}

} // namespace

frm_SYS_Setup_Items_FrTranx::frm_SYS_Setup_Items_FrTranx(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Items_FrTranx"));
    setWindowTitle(QStringLiteral("Pricing Items"));
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("Item Transaction"), this);
    heading->setObjectName(QStringLiteral("lblTranx1"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("frTranx1"));
    const char* captions[] = {"Sales", "Purchases", "Inventory"};
    auto* boxes = new QHBoxLayout;
    // The index ties each caption to its place in filter(): 0 is Sales, 1 Purchases, 2 Inventory.
    // Reordering the captions alone would make a box select the rows of another side.
    for (int i = 0; i < 3; ++i) {
        chk_[i] = new QCheckBox(QString::fromLatin1(captions[i]), frame);
        chk_[i]->setObjectName(QStringLiteral("chkTranx(%1)").arg(i));
        boxes->addWidget(chk_[i]);
        // The clicked signal comes from the user's clicks and not from setChecked, so OpenHistory
        // can tick all three boxes without starting a query for each one.
        connect(chk_[i], &QCheckBox::clicked, this, [this] { chkTranx_Click(); });
    }
    boxes->addStretch();

    grid_ = new QTableView(frame);
    grid_->setObjectName(QStringLiteral("grdDatagrid2"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    model_->setColumns({historyColumn(QStringLiteral("Date"), QStringLiteral("Date"), DisplayFormat::shortDate()),
                        historyColumn(QStringLiteral("Type"), QStringLiteral("Type")),
                        historyColumn(QStringLiteral("Qty"), QStringLiteral("Qty"), {}, right),
                        historyColumn(QStringLiteral("Cost"), QStringLiteral("Cost"), DisplayFormat::currency(), right),
                        historyColumn(QStringLiteral("Doc #"), QStringLiteral("Doc #")),
                        historyColumn(QStringLiteral("Memo"), QStringLiteral("Memo"))});
    model_->attach(grid_);

    auto* close = new QPushButton(QStringLiteral("&Close"), frame);
    close->setObjectName(QStringLiteral("cmdTranx"));
    // Buttons in a QDialog are auto-default unless told otherwise, so without this Enter could
    // press Close.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(boxes);
    inner->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    inner->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(frame, 1);
    resize(860, 520);
    // Five widths for six columns: Memo, the last one, takes the remaining room through
    // setStretchLastSection.
    grid_->setColumnWidth(0, 90);
    grid_->setColumnWidth(1, 110);
    grid_->setColumnWidth(2, 80);
    grid_->setColumnWidth(3, 100);
    grid_->setColumnWidth(4, 140);
}

frm_SYS_Setup_Items_FrTranx::~frm_SYS_Setup_Items_FrTranx()
{
    // The model and the recordset both belong to this dialog and are deleted after this body.
    // Detaching first keeps the model from pointing at a deleted recordset, whichever goes first.
    model_->setRecordset(nullptr);
}

ItemHistory::Filter frm_SYS_Setup_Items_FrTranx::filter() const
{
    return {chk_[0]->isChecked(), chk_[1]->isChecked(), chk_[2]->isChecked()};
}

void frm_SYS_Setup_Items_FrTranx::OpenHistory(const QString& itemId)
{
    itemId_ = itemId;
    // Ticking the boxes runs no query by itself, so the single call below loads the rows once,
    // with all three sides on.
    for (QCheckBox* c : chk_)
        c->setChecked(true);
    chkTranx_Click();
}

void frm_SYS_Setup_Items_FrTranx::chkTranx_Click()
{
    BusyCursor busy;
    // The grid lets go of the old rows before the recordset is closed or reopened. If the query
    // then fails, the grid stays empty and does not show rows that no longer match the boxes.
    model_->setRecordset(nullptr);
    const ItemHistory::Filter f = filter();
    // No ticked box means no rows, not an unfiltered list. The recordset is closed but kept, and
    // the next click opens it again.
    if (f.none()) {
        if (rs_)
            rs_->close();
        return;
    }
    try {
        // Created on the first load and reused afterwards, so rows() returns null until then.
        if (!rs_) {
            rs_ = new Recordset(CompanyDb::db(), this);
            rs_->setObjectName(QStringLiteral("adoTranx"));
        }
        Recordset::Options o;
        // The call receives the address of o.params along with the filter, so the SQL text and the
        // values for its placeholders come from the same step and must be passed on together.
        o.source = ItemHistory::selectSql(CompanyDb::db(), &itemId_, &f, &o.params);
        o.lock = Recordset::Lock::ReadOnly;
        rs_->open(o);
        model_->setRecordset(rs_);
    } catch (const DbError& e) {
        // The message waits for the user, so the normal cursor comes back before it is shown and
        // not only when busy goes out of scope.
        busy.restore();
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
}
