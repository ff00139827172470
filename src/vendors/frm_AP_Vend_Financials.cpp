#include "vendors/frm_AP_Vend_Financials.h"

#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"
#include "posting/VendorStatistics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frm_AP_Vend_Financials::frm_AP_Vend_Financials(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_AP_Vend_Financials"));
    setWindowTitle(QStringLiteral("Vendor Financials"));
    auto box = [this](int index, const QString& column, const DisplayFormat& format = {}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
        e->setReadOnly(true);
        boxes_[index] = e;
        binder_.bind(e, QStringLiteral("AP VEN ") + column, format);
        binder_.setReadOnly(e, true);
        return e;
    };
    const DisplayFormat money = DisplayFormat::currency();
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Vendor ID"), this), 0, 0);
    head->addWidget(box(0, QStringLiteral("ID")), 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Vendor Name"), this), 1, 0);
    head->addWidget(box(1, QStringLiteral("Name")), 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Payment terms"), this), 2, 0);
    head->addWidget(box(11, QStringLiteral("Default Terms")), 2, 1);
    layout->addLayout(head);

    auto* aging = new QGridLayout;
    const char* agingCaptions[] = {"0 - 30", "30 - 60", "60 - 90", "Over 90", "Total"};
    for (int i = 0; i < 5; ++i) {
        aging->addWidget(new QLabel(QString::fromLatin1(agingCaptions[i]), this), 0, i);
        aging->addWidget(box(2 + i, i < 4 ? QStringLiteral("Financial Period %1").arg(i + 1) : QStringLiteral("Financial Total"), money), 1, i);
    }
    layout->addLayout(aging);

    auto* stats = new QGridLayout;
    const char* periods[] = {"YTD", "Last Year", "Lifetime"};
    for (int c = 0; c < 3; ++c)
        stats->addWidget(new QLabel(QString::fromLatin1(periods[c]), this), 0, c + 1);
    struct Row {
        const char* caption;
        const char* column;
        int boxes[3];
        bool isCount;
    };
    const Row rows[] = {{"Purchases", "Purchase", {18, 16, 17}, false},
                        {"Payments", "Payments", {14, 12, 13}, false},
                        {"Purchases", "Purchase Number", {10, 8, 9}, true},
                        {"Payments", "Payment Number", {21, 19, 20}, true}};
    int r = 1;
    for (const Row& row : rows) {
        stats->addWidget(new QLabel(QString::fromLatin1(row.caption) + (row.isCount ? QStringLiteral(" (count)") : QString()), this), r, 0);
        for (int c = 0; c < 3; ++c)
            stats->addWidget(box(row.boxes[c], QStringLiteral("%1 %2").arg(QLatin1String(row.column), QLatin1String(periods[c])),
                                 row.isCount ? DisplayFormat::number(0) : money),
                             r, c + 1);
        ++r;
    }
    layout->addLayout(stats);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [this, buttons](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh")), &QPushButton::clicked, this,
            &frm_AP_Vend_Financials::cmdRefresh_Click);
    connect(button(QStringLiteral("Command1"), QStringLiteral("Re&Calculate")), &QPushButton::clicked, this,
            &frm_AP_Vend_Financials::Command1_Click);
    connect(button(QStringLiteral("cmdClose"), QStringLiteral("&Close")), &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(buttons);
    resize(720, 380);
}

void frm_AP_Vend_Financials::OpenForm(const QString& vendorId)
{
    try {
        if (!rs_)
            rs_ = new Recordset(CompanyDb::db(), this);
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [AP Vendor] WHERE LOWER([AP VEN ID]) = LOWER(?)");
        o.params = {vendorId};
        o.lock = Recordset::Lock::ReadOnly;
        o.updateTable = QStringLiteral("AP Vendor");
        rs_->open(o);
        binder_.setRecordset(rs_);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AP_Vend_Financials::cmdRefresh_Click()
{
    if (!rs_ || !rs_->isOpen() || rs_->recordCount() == 0)
        return;
    try {
        rs_->requery();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AP_Vend_Financials::Command1_Click()
{
    if (!rs_ || !rs_->isOpen() || rs_->recordCount() == 0)
        return;
    BusyCursor busy;
    try {
        VendorStatistics::recalculate(CompanyDb::db(), rs_->text(QStringLiteral("AP VEN ID")), Clock::today());
        rs_->requery();
    } catch (const DbError& e) {
        // Nothing is stored unless every figure could be taken.
        busy.restore();
        Messages::show(e.text());
    }
}

void frm_AP_Vend_Financials::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
