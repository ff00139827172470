#include "receivables/frm_AR_Batch_Posting.h"

#include "posting/Utility_Module.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "receivables/BatchPosting.h"
#include "sales/SalesWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLabel = QStringLiteral("AR Batch Posting");

QPushButton* barButton(QWidget* bar, QHBoxLayout* row, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, bar);
    b->setObjectName(name);
    b->setMinimumWidth(90);
    row->addWidget(b);
    return b;
}

} // namespace

frm_AR_Batch_Posting::frm_AR_Batch_Posting(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_AR_Batch_Posting"));
    setWindowTitle(kLabel);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    resize(900, 520);
    BusyCursor busy;
    LoadBatchSalesDetail();
}

frm_AR_Batch_Posting::~frm_AR_Batch_Posting()
{
    // A changed row not yet written is discarded: the grid writes nothing of its own.
    model_->setRecordset(nullptr);
}

void frm_AR_Batch_Posting::build()
{
    auto* outer = new QVBoxLayout(this);

    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    model_->setColumns({
        GridColumn{QStringLiteral("Post"), QStringLiteral("Post YN"), DisplayFormat::yesNo(), true, true},
        GridColumn{QStringLiteral("Customer ID"), QStringLiteral("Customer ID"), {}, true, true},
        GridColumn{QStringLiteral("Document #"), QStringLiteral("Document ID"), {}, true},
        GridColumn{QStringLiteral("Type"), QStringLiteral("Document Type"), {}, true},
        GridColumn{QStringLiteral("Date"), QStringLiteral("Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("Amount"), DisplayFormat::currency(), true, false, right},
        GridColumn{QStringLiteral("Status"), QStringLiteral("Status"), {}, true},
    });
    grdDataGrid_ = new QTableView(this);
    grdDataGrid_->setObjectName(QStringLiteral("grdDataGrid"));
    model_->attach(grdDataGrid_);
    grdDataGrid_->setItemDelegate(new GridButtonDelegate(grdDataGrid_, model_));
    grdDataGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdDataGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdDataGrid_->verticalHeader()->setDefaultSectionSize(grdDataGrid_->fontMetrics().height() + 8);
    grdDataGrid_->setMinimumSize(760, 300);
    outer->addWidget(grdDataGrid_, 1);
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* bar = new QHBoxLayout(picButtons);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    cmdRefresh_ = barButton(picButtons, bar, QStringLiteral("cmdRefresh"), QStringLiteral("Refresh"));
    cmdPost_ = barButton(picButtons, bar, QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdClose_ = barButton(picButtons, bar, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    outer->addWidget(picButtons);

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] {
        BusyCursor busy;
        LoadBatchSalesDetail();
    });
    connect(cmdPost_, &QPushButton::clicked, this, &frm_AR_Batch_Posting::cmdPost_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &frm_AR_Batch_Posting::cmdClose_Click);
    // The window sees Escape before the grid does.
    grdDataGrid_->installEventFilter(this);
}

bool frm_AR_Batch_Posting::hasRows() const
{
    return rs_ && rs_->isOpen() && rs_->recordCount() > 0;
}

void frm_AR_Batch_Posting::LoadBatchSalesDetail()
{
    model_->setRecordset(nullptr);
    if (rs_) {
        rs_->close();
        delete rs_;
    }
    int listed = 0;
    try {
        Database& db = CompanyDb::db();
        listed = BatchPosting::Load(db);
        rs_ = new Recordset(db, this);
        Recordset::Options o;
        o.source = BatchPosting::ListSql();
        o.lock = Recordset::Lock::ReadOnly;
        rs_->open(o);
        model_->setRecordset(rs_);
    } catch (const std::exception& e) {
        Utility_Module::LogError(kLabel, QStringLiteral("LoadBatchSalesDetail"), e, true);
    }
    if (listed == 0) {
        Messages::show(QStringLiteral("There are no unposted sales transactions."), {}, Messages::Icon::Information,
                       Messages::Buttons::Ok);
        // The empty list stays empty until the window is opened again.
        cmdPost_->setEnabled(false);
        cmdRefresh_->setEnabled(false);
        model_->setColumnButton(0, false);
        model_->setColumnButton(1, false);
        return;
    }
    if (rs_ && rs_->recordCount() > 0) {
        rs_->moveFirst();
        grdDataGrid_->setCurrentIndex(model_->index(0, 0));
    }
}

void frm_AR_Batch_Posting::grdDataGrid_ButtonClick(int column)
{
    if (!hasRows() || !rs_->hasCurrent())
        return;
    BusyCursor busy;
    try {
        if (column == 0) {
            const int position = rs_->absolutePosition();
            const QVariant tick = rs_->value(QStringLiteral("Post YN"));
            // "No" becomes "Yes"; "Yes" and "NA" become "No".
            const bool post = !tick.isNull() && !DbValue::toFlag(tick);
            BatchPosting::SetTick(CompanyDb::db(), int(rs_->integer(QStringLiteral("Row ID"))), post);
            rs_->requery();
            if (position > 0 && position <= rs_->recordCount())
                rs_->setAbsolutePosition(position);
        } else if (column == 1) {
            const QString type = rs_->text(QStringLiteral("Document Type"));
            const QString number = rs_->text(QStringLiteral("Document ID"));
            SalesWindows::OpenDocument(type, number);
            LoadBatchSalesDetail();
        }
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical);
    }
}

void frm_AR_Batch_Posting::cmdPost_Click()
{
    if (!cmdPost_->isEnabled())
        return;
    BusyCursor busy;
    try {
        const BatchPosting::RunResult r = BatchPosting::Run(CompanyDb::db());
        if (r.outcome != BatchPosting::RunResult::Outcome::Ran)
            return;
    } catch (const std::exception& e) {
        Utility_Module::LogError(kLabel, QStringLiteral("cmdClick"), e, true);
    }
    LoadBatchSalesDetail();
}

void frm_AR_Batch_Posting::cmdClose_Click()
{
    close();
}

void frm_AR_Batch_Posting::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (hasRows())
            cmdClose_Click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frm_AR_Batch_Posting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdDataGrid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
