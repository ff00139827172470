// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/frm_FinanceCharges.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "posting/FiscalPeriods.h"
#include "receivables/engine/FinanceCharges.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

constexpr int kCalendarCode = 1653;

QStandardItem* amountItem(Money m)
{
    auto* item = new QStandardItem(m.toCurrencyString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

frm_FinanceCharges::frm_FinanceCharges(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_FinanceCharges"));
    setWindowTitle(QStringLiteral("Assess Finance Charges"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* dateLabel = new QLabel(QStringLiteral("Posting Date:"), this);
    txtFields14_ = new QLineEdit(this);
    txtFields14_->setObjectName(QStringLiteral("txtFields(14)"));
    txtFields14_->setMaximumWidth(120);
    dateLabel->setBuddy(txtFields14_);
    cmdDate0_ = new QPushButton(this);
    cmdDate0_->setObjectName(QStringLiteral("cmdDate(0)"));
    cmdDate0_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdDate0_->setToolTip(QStringLiteral("Open calendar"));
    // A button of an icon alone: its name is what it does.
    cmdDate0_->setAccessibleName(QStringLiteral("Open calendar"));
    cmdDate0_->setFixedWidth(32);
    cmdPost_ = new QPushButton(QStringLiteral("&Post"), this);
    cmdPost_->setObjectName(QStringLiteral("cmdPost"));

    DataGrid1_ = new QTableView(this);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1_->verticalHeader()->hide();
    DataGrid1_->horizontalHeader()->setMinimumSectionSize(110);
    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Customer"), QStringLiteral("Period 1"), QStringLiteral("Period 2"),
                                       QStringLiteral("Period 3"), QStringLiteral("Period 4"), QStringLiteral("Finance Charge")});
    DataGrid1_->setModel(model_);

    auto* top = new QHBoxLayout;
    top->addWidget(dateLabel);
    top->addWidget(txtFields14_);
    top->addWidget(cmdDate0_);
    top->addStretch();
    top->addWidget(cmdPost_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(DataGrid1_, 1);
    resize(sizeHint());

    connect(cmdDate0_, &QPushButton::clicked, this, [this] { cmdDate_Click(); });
    connect(cmdPost_, &QPushButton::clicked, this, [this] { cmdPost_Click(); });

    txtFields14_->setText(FinanceCharges::today().toString(QStringLiteral("MM/dd/yyyy")));
    loadGrid();
}

frm_FinanceCharges::~frm_FinanceCharges() = default;

void frm_FinanceCharges::loadGrid()
{
    model_->removeRows(0, model_->rowCount());
    if (!CompanyDb::isOpen())
        return;
    try {
        const QList<FinanceCharges::WorkRow> listed = FinanceCharges::Rows(CompanyDb::db());
        // The posting date is the day the list was aged to.
        if (!listed.isEmpty() && listed.first().assessed.isValid())
            txtFields14_->setText(listed.first().assessed.toString(QStringLiteral("MM/dd/yyyy")));
        for (const FinanceCharges::WorkRow& w : listed) {
            QList<QStandardItem*> row{new QStandardItem(w.customer)};
            for (Money p : w.period)
                row << amountItem(p);
            row << amountItem(w.charge);
            model_->appendRow(row);
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    GridColumns::fitToContents(DataGrid1_);
}

void frm_FinanceCharges::AssessFinanceCharges()
{
    AssessFinanceCharges(FinanceCharges::today());
}

void frm_FinanceCharges::AssessFinanceCharges(const QDate& asOf)
{
    Database& db = CompanyDb::db();
    int rows = 0;
    QStringList chargedAlready;
    try {
        if (!FinanceCharges::CompanyAssesses(db)) {
            Messages::show(QStringLiteral("Your company is not set up to assess finance charges!"), {}, Messages::Icon::Warning);
            return;
        }
        BusyCursor busy;
        rows = FinanceCharges::BuildTable(db, asOf);
        chargedAlready = FinanceCharges::ChargedOn(db, asOf);
        busy.restore();
        if (rows < 0)
            Messages::show(QStringLiteral("There are no customers set up with finance charges!"), QStringLiteral("Error"));
    } catch (const std::overflow_error& e) {
        // The list was left as it stood.
        Messages::show(QString::fromStdString(e.what()) + QStringLiteral(" The finance charges were not assessed."),
                       QStringLiteral("Error"), Messages::Icon::Critical);
        return;
    } catch (const std::exception&) {
        return; // the pointer is back; the step ends without a word
    }
    if (rows >= 0 && !chargedAlready.isEmpty())
        Messages::show(QStringLiteral("Finance charges dated %1 were posted already for %2. They are not charged again.")
                           .arg(asOf.toString(QStringLiteral("MM/dd/yyyy")), chargedAlready.join(QStringLiteral(", "))),
                       QStringLiteral("Information"), Messages::Icon::Information);
    // An open window shows the new list, empty too: Post posts what the list holds now.
    if (frm_FinanceCharges* open = Forms::find<frm_FinanceCharges>())
        open->loadGrid();
    if (rows > 0)
        Forms::show<frm_FinanceCharges>();
    else if (rows == 0 && chargedAlready.isEmpty())
        // One message a click: what was said above already tells why nothing is listed.
        Messages::show(QStringLiteral("No customers have finance charges!"));
}

void frm_FinanceCharges::cmdDate_Click()
{
    Menu_Calendar::PickFor(kCalendarCode);
    txtFields14_->setFocus();
}

void frm_FinanceCharges::cmdPost_Click()
{
    if (!CompanyDb::isOpen())
        return;
    // A box without a date is refused: the keys go back to it, its text ready to be typed over. The focus
    // is there before the refusal is shown, so that the window gives it back there once it is answered.
    const bool noDate = !FiscalPeriods::readDate(txtFields14_->text());
    const auto backToTheDate = [this] {
        txtFields14_->setFocus(Qt::OtherFocusReason);
        txtFields14_->selectAll();
    };
    if (noDate)
        backToTheDate();
    const FinanceCharges::Outcome out = FinanceCharges::Post(CompanyDb::db(), txtFields14_->text());
    NoticeBox::show(out.notices);
    if (noDate) {
        backToTheDate();
        return;
    }
    if (out.reassess) {
        // The posting has ended (nothing was written) before the question is asked.
        if (Messages::show(out.message + QStringLiteral("\n\nAssess the finance charges again now?"), out.title, Messages::Icon::Question,
                           Messages::Buttons::YesNo)
            == Messages::Answer::Yes)
            AssessFinanceCharges(FiscalPeriods::readDate(txtFields14_->text()).value_or(FinanceCharges::today()));
        return;
    }
    if (!out.message.isEmpty())
        Messages::show(out.message, out.title,
                       out.ok || out.title == QLatin1String("Information") ? Messages::Icon::Information : Messages::Icon::Critical);
}

QSize frm_FinanceCharges::sizeHint() const
{
    // Room for the customers' columns with their amounts, and a page of customers.
    return QSize(760, 420);
}
