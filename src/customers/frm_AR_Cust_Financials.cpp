#include "customers/frm_AR_Cust_Financials.h"

#include "customers/Customer_Module.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kFinancialColumns = "[AR CUST Customer ID], [AR CUST Name], [AR CUST Financial Period 1], "
                             "[AR CUST Financial Period 2], [AR CUST Financial Period 3], [AR CUST Financial Period 4], "
                             "[AR CUST Financial Total], [AR CUST Sales YTD], [AR CUST Sales Last Year], "
                             "[AR CUST Sales Lifetime], [AR CUST Payments YTD], [AR CUST Payments Last Year], "
                             "[AR CUST Payments Lifetime], [AR CUST Write Offs YTD], [AR CUST Write Offs Last Year], "
                             "[AR CUST Write Offs Lifetime], [AR CUST Invoices YTD], [AR CUST Invoices Last Year], "
                             "[AR CUST Invoices Lifetime], [AR CUST Highest Balance], [AR CUST Average Days To Pay], "
                             "[AR CUST Payment Terms]";

} // namespace

frm_AR_Cust_Financials::frm_AR_Cust_Financials(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_AR_Cust_Financials"));
    setWindowTitle(QStringLiteral("Customer Financials"));
    auto box = [this](int index, const QString& field, const DisplayFormat& format) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
        e->setReadOnly(true);
        boxes_[index] = e;
        binder_.bind(e, field, format);
        binder_.setReadOnly(e, true);
        return e;
    };
    const DisplayFormat money = DisplayFormat::currency();
    const DisplayFormat count = DisplayFormat::number(0);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Customer ID"), this), 0, 0);
    head->addWidget(box(0, QStringLiteral("AR CUST Customer ID"), {}), 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Customer Name"), this), 1, 0);
    head->addWidget(box(1, QStringLiteral("AR CUST Name"), {}), 1, 1, 1, 4);
    layout->addLayout(head);

    auto* aging = new QGridLayout;
    const char* agingCaptions[] = {"0 - 30", "30 - 60", "60 - 90", "Over 90", "Total"};
    for (int i = 0; i < 5; ++i) {
        aging->addWidget(new QLabel(QString::fromLatin1(agingCaptions[i]), this), 0, i);
        const QString field = i < 4 ? QStringLiteral("AR CUST Financial Period %1").arg(i + 1) : QStringLiteral("AR CUST Financial Total");
        aging->addWidget(box(2 + i, field, money), 1, i);
    }
    aging->addWidget(new QLabel(QStringLiteral("Payment Terms"), this), 2, 0);
    aging->addWidget(box(11, QStringLiteral("AR CUST Payment Terms"), {}), 3, 0);
    aging->addWidget(new QLabel(QStringLiteral("Average Days To Pay"), this), 2, 1);
    aging->addWidget(box(22, QStringLiteral("AR CUST Average Days To Pay"), {}), 3, 1);
    aging->addWidget(new QLabel(QStringLiteral("Highest Balance"), this), 2, 2);
    aging->addWidget(box(7, QStringLiteral("AR CUST Highest Balance"), money), 3, 2);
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
    const Row rows[] = {{"Sales", "Sales", {18, 16, 17}, false},
                        {"Invoices", "Invoices", {10, 8, 9}, true},
                        {"Payments", "Payments", {14, 12, 13}, false},
                        {"Write Offs", "Write Offs", {21, 19, 20}, false}};
    const char* suffix[] = {"YTD", "Last Year", "Lifetime"};
    int r = 1;
    for (const Row& row : rows) {
        stats->addWidget(new QLabel(QString::fromLatin1(row.caption), this), r, 0);
        for (int c = 0; c < 3; ++c)
            stats->addWidget(box(row.boxes[c], QStringLiteral("AR CUST %1 %2").arg(QString::fromLatin1(row.column), QString::fromLatin1(suffix[c])),
                                 row.isCount ? count : money),
                             r, c + 1);
        ++r;
    }
    layout->addLayout(stats);

    auto* buttons = new QHBoxLayout;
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
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &frm_AR_Cust_Financials::cmdRefresh_Click);
    connect(recalc, &QPushButton::clicked, this, &frm_AR_Cust_Financials::Command1_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 420);
}

void frm_AR_Cust_Financials::OpenForm(const QString& customerId)
{
    customerId_ = customerId;
    try {
        if (!rs_)
            rs_ = new Recordset(CompanyDb::db(), this);
        Recordset::Options o;
        o.source = QStringLiteral("SELECT %1 FROM [AR Customer] WHERE LOWER([AR CUST Customer ID]) = LOWER(?)")
                       .arg(QString::fromLatin1(kFinancialColumns));
        o.params = {customerId};
        o.lock = Recordset::Lock::ReadOnly;
        o.updateTable = QStringLiteral("AR Customer");
        rs_->open(o);
        binder_.setRecordset(rs_);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AR_Cust_Financials::cmdRefresh_Click()
{
    if (!rs_ || !rs_->isOpen())
        return;
    try {
        rs_->requery();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AR_Cust_Financials::Command1_Click()
{
    if (!rs_ || !rs_->isOpen() || rs_->recordCount() == 0)
        return;
    BusyCursor busy;
    try {
        Customer_Module::Recalculate(CompanyDb::db(), rs_->text(QStringLiteral("AR CUST Customer ID")), Clock::today());
        rs_->requery();
    } catch (const DbError& e) {
        // Nothing is stored unless every figure could be taken.
        busy.restore();
        Messages::show(e.text());
    }
}

void frm_AR_Cust_Financials::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
