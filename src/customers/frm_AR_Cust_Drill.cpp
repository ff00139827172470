#include "customers/frm_AR_Cust_Drill.h"

#include "customers/CustomerWindows.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/RecordsetModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kDrillColumns = QStringLiteral("s.[AR SALE Date], s.[AR SALE Document Type], s.[AR SALE Ext Document #], s.[AR SALE Total]");
const QStringList kFields{QStringLiteral("AR SALE Date"), QStringLiteral("AR SALE Document Type"),
                          QStringLiteral("AR SALE Ext Document #"), QStringLiteral("AR SALE Total")};

} // namespace

CustomerDrill::CustomerDrill(const QString& formName, bool projects, QWidget* parent) : QWidget(parent), projects_(projects)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Transactions"));
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->horizontalHeader()->setStretchLastSection(true);
    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    QList<GridColumn> columns;
    const QStringList captions = projects ? QStringList{QStringLiteral("Date"), QStringLiteral("Document Type"),
                                                        QStringLiteral("Document #"), QStringLiteral("Amount")}
                                          : QStringList{QStringLiteral("Date"), QStringLiteral("Type"),
                                                        QStringLiteral("Doc #"), QStringLiteral("Amount")};
    for (int i = 0; i < 4; ++i) {
        GridColumn c;
        c.caption = captions[i];
        c.field = kFields[i];
        c.readOnly = true;
        if (i == 0)
            c.format = DisplayFormat::shortDate();
        if (i == 3) {
            c.format = DisplayFormat::currency();
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columns << c;
    }
    model_->setColumns(columns);
    model_->attach(grdDataGrid);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* nav = new QHBoxLayout;
    auto button = [this, nav](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        nav->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("cmdFirst"), QStringLiteral("|<")), &QPushButton::clicked, this, &CustomerDrill::cmdFirst_Click);
    connect(button(QStringLiteral("cmdPrevious"), QStringLiteral("<")), &QPushButton::clicked, this, &CustomerDrill::cmdPrevious_Click);
    nav->addWidget(lblStatus, 1);
    connect(button(QStringLiteral("cmdNext"), QStringLiteral(">")), &QPushButton::clicked, this, &CustomerDrill::cmdNext_Click);
    connect(button(QStringLiteral("cmdLast"), QStringLiteral(">|")), &QPushButton::clicked, this, &CustomerDrill::cmdLast_Click);
    connect(button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh")), &QPushButton::clicked, this, &CustomerDrill::cmdRefresh_Click);
    connect(button(QStringLiteral("cmdClose"), QStringLiteral("&Close")), &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdDataGrid, 1);
    layout->addLayout(nav);
    connect(grdDataGrid, &QTableView::doubleClicked, this, [this] { openCurrent(); });
    // The grid would take the navigation keys for its own cursor: they move the window's record instead.
    grdDataGrid->installEventFilter(this);
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &CustomerDrill::sortByColumn);
    resize(640, 420);
}

frm_AR_Cust_Drill::frm_AR_Cust_Drill(QWidget* parent) : CustomerDrill(QStringLiteral("frm_AR_Cust_Drill"), false, parent) {}

frm_AR_Cust_Proj_Drill::frm_AR_Cust_Proj_Drill(QWidget* parent)
    : CustomerDrill(QStringLiteral("frm_AR_Cust_Proj_Drill"), true, parent)
{
}

void CustomerDrill::OpenForm(const QString& key)
{
    key_ = key;
    openBase(QString());
}

void CustomerDrill::openBase(const QString& order)
{
    try {
        if (!rs_)
            rs_ = new Recordset(CompanyDb::db(), this);
        model_->setRecordset(nullptr);
        Recordset::Options o;
        // The project's list is the documents whose lines carry the project.
        o.source = projects_ ? QStringLiteral("SELECT %1 FROM [AR Sales] s WHERE s.[AR SALE Document #] IN (SELECT d.[AR SALED Document #] "
                                              "FROM [AR Sales Detail] d WHERE LOWER(d.[AR SALED Project]) = LOWER(?))")
                                   .arg(kDrillColumns)
                             : QStringLiteral("SELECT %1 FROM [AR Sales] s WHERE LOWER(s.[AR SALE Customer ID]) = LOWER(?)").arg(kDrillColumns);
        o.source += order;
        o.params = {key_};
        o.lock = Recordset::Lock::ReadOnly;
        o.updateTable = QStringLiteral("AR Sales");
        rs_->open(o);
        connect(rs_, &Recordset::moveComplete, this, &CustomerDrill::updateStatus, Qt::UniqueConnection);
        model_->setRecordset(rs_);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    updateStatus();
}

void CustomerDrill::updateStatus()
{
    if (!rs_ || !rs_->isOpen() || !rs_->hasCurrent()) {
        lblStatus->clear();
        return;
    }
    lblStatus->setText(QStringLiteral("Record: %1 of %2").arg(rs_->absolutePosition()).arg(rs_->recordCount()));
}

bool CustomerDrill::openCurrent()
{
    if (!rs_ || !rs_->isOpen() || !rs_->hasCurrent())
        return false;
    const QString type = rs_->text(QStringLiteral("AR SALE Document Type"));
    const QString number = rs_->text(QStringLiteral("AR SALE Ext Document #"));
    static const QStringList opened{QStringLiteral("Credit Memo"), QStringLiteral("Invoice"), QStringLiteral("Return"),
                                    QStringLiteral("Sales Memo")};
    if (!opened.contains(type))
        return false;
    if (projects_ && type == QLatin1String("Sales Memo") && number.trimmed().isEmpty()) {
        Messages::show(QStringLiteral("None document"), QStringLiteral("Sales memo"), Messages::Icon::None, Messages::Buttons::Ok, this);
        return false;
    }
    try {
        return CustomerWindows::openDocument(type, number);
    } catch (const DbError& e) {
        Messages::show(e.kind() == DbError::Kind::NotFound ? QStringLiteral("Wendrel can't find your document!!!") : e.text());
        return false;
    }
}

void CustomerDrill::sortByColumn(int column)
{
    if (!rs_ || !rs_->isOpen() || column < 0 || column >= kFields.size())
        return;
    if (!projects_ && rs_->recordCount() == 0)
        return;
    // Always one column, ascending: orders never accumulate.
    openBase(QStringLiteral(" ORDER BY s.[%1]").arg(kFields[column]));
}

void CustomerDrill::cmdFirst_Click()
{
    if (rs_ && rs_->recordCount() > 0)
        rs_->moveFirst();
}

void CustomerDrill::cmdLast_Click()
{
    if (rs_ && rs_->recordCount() > 0)
        rs_->moveLast();
}

void CustomerDrill::cmdNext_Click()
{
    if (!rs_ || rs_->recordCount() == 0)
        return;
    rs_->moveNext();
    if (rs_->eof()) {
        QApplication::beep();
        rs_->moveLast();
    }
}

void CustomerDrill::cmdPrevious_Click()
{
    if (!rs_ || rs_->recordCount() == 0)
        return;
    rs_->movePrevious();
    if (rs_->bof()) {
        QApplication::beep();
        rs_->moveFirst();
    }
}

void CustomerDrill::cmdRefresh_Click()
{
    if (!rs_ || !rs_->isOpen() || (!projects_ && rs_->recordCount() == 0))
        return;
    try {
        rs_->requery();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

bool CustomerDrill::navigate(QKeyEvent* event)
{
    if (!NavigationKeys::moveFor(event->key(), event->modifiers()))
        return false;
    if (projects_ || (rs_ && rs_->recordCount() > 0))
        NavigationKeys::run(event->key(), event->modifiers(),
                            {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    return true;
}

bool CustomerDrill::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdDataGrid && event->type() == QEvent::KeyPress && navigate(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CustomerDrill::keyPressEvent(QKeyEvent* event)
{
    if (!projects_ && (!rs_ || rs_->recordCount() == 0))
        return;
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (!navigate(event))
        QWidget::keyPressEvent(event);
}
