#include "common/OpeningBalanceWindow.h"

#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FormState.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

OpeningBalanceWindow::OpeningBalanceWindow(OpeningBalanceConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config))
{
    setObjectName(config_.objectName);
    setWindowTitle(config_.caption);

    lblfields = new QLabel(this);
    lblfields->setObjectName(QStringLiteral("lblfields"));
    QFont f = lblfields->font();
    f.setBold(true);
    lblfields->setFont(f);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    model_ = new RecordsetModel(this);
    model_->setColumns(config_.columns);
    model_->setAllowAddNew(true);
    model_->attach(grdDataGrid);
    for (int c : std::as_const(config_.hiddenColumns))
        grdDataGrid->setColumnHidden(c, true);
    GridColumns::fitToContents(grdDataGrid);
    connect(model_, &RecordsetModel::addNewStarted, this, [this](int) { fillCurrentRow(); });
    connect(model_, &RecordsetModel::cellUpdated, this, [this](int, int column) {
        if (config_.afterEdit && rs_ && rs_->hasCurrent())
            config_.afterEdit(*rs_, column);
        saveCurrentRow();
        wrote();
    });
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblfields);
    v->addWidget(grdDataGrid, 1);
    v->addLayout(buttons);
    resize(620, 400);
}

OpeningBalanceWindow::~OpeningBalanceWindow()
{
    model_->setRecordset(nullptr);
}

void OpeningBalanceWindow::OpenForm(Recordset* rsParty)
{
    // The values are copied: the caller's recordset may move on while this window is open.
    party_.clear();
    if (rsParty && rsParty->hasCurrent())
        for (const QString& field : std::as_const(config_.partyFields))
            party_.insert(field, rsParty->value(field));
    lblfields->setText(rsParty && rsParty->hasCurrent() && config_.partyFields.size() > 1
                           ? rsParty->text(config_.partyFields.at(1))
                           : QString());
}

QString OpeningBalanceWindow::partyId() const
{
    return config_.partyFields.isEmpty() ? QString() : party_.value(config_.partyFields.first()).toString();
}

void OpeningBalanceWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        load();
    }
}

QString OpeningBalanceWindow::GetNextNumber() const
{
    Database& db = CompanyDb::db();
    const QVariant highest = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                           .arg(db.dialect().quoteIdentifier(config_.keyField),
                                                db.dialect().quoteIdentifier(config_.table)));
    return highest.isNull() ? QStringLiteral("0") : QString::number(highest.toLongLong() + 1);
}

void OpeningBalanceWindow::load()
{
    BusyCursor busy;
    try {
        const qlonglong next = GetNextNumber().toLongLong();
        mark_ = next > 0 ? next - 1 : 0;
        openList();
        if (rs_->recordCount() == 0) {
            createRow();
            wrote();
        }
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
}

void OpeningBalanceWindow::openList()
{
    Database& db = CompanyDb::db();
    auto* rs = new Recordset(db, this);
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? ORDER BY %4")
                   .arg(db.dialect().quoteIdentifier(config_.table), db.dialect().quoteIdentifier(config_.typeField),
                        db.dialect().quoteIdentifier(config_.partyField), config_.orderBy);
    o.params = {config_.typeValue, partyId()};
    o.updateTable = config_.table;
    rs->open(o);
    model_->setRecordset(rs);
    if (rs_) {
        rs_->close();
        delete rs_;
    }
    rs_ = rs;
}

void OpeningBalanceWindow::createRow()
{
    rs_->addNew();
    fillCurrentRow();
    rs_->update();
}

void OpeningBalanceWindow::fillCurrentRow()
{
    const QString reference = GetNextNumber() + Clock::today().toString(QStringLiteral("MMddyy"));
    rs_->setValue(config_.typeField, config_.typeValue);
    rs_->setValue(config_.partyField, partyId());
    if (config_.fillNewRow)
        config_.fillNewRow(*rs_, party_, reference);
}

void OpeningBalanceWindow::saveCurrentRow()
{
    if (rs_ && rs_->editMode() != Recordset::EditMode::None)
        model_->updateCurrentRow();
}

void OpeningBalanceWindow::makeCurrent(int row)
{
    const QModelIndex cell = model_->index(row, config_.dateColumn >= 0 ? config_.dateColumn : 0);
    grdDataGrid->setCurrentIndex(cell);
    if (rs_->currentRow() != row)
        rs_->setAbsolutePosition(row + 1);
}

void OpeningBalanceWindow::grdDataGrid_ButtonClick(int column)
{
    if (!rs_ || !rs_->hasCurrent())
        return;
    if (column == config_.dateColumn) {
        // The calendar writes the pick into the grid's current row; the edit handler saves it.
        Menu_Calendar::PickFor(config_.calendarCode);
        if (config_.afterEdit && rs_ && rs_->hasCurrent())
            config_.afterEdit(*rs_, column);
    } else if (config_.pick) {
        config_.pick(this, column);
    }
    saveCurrentRow();
    wrote();
}

void OpeningBalanceWindow::wrote()
{
    if (!config_.afterWrite)
        return;
    try {
        config_.afterWrite(CompanyDb::db(), partyId());
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

bool OpeningBalanceWindow::checkRows()
{
    saveCurrentRow();
    const int amount = rs_->fieldIndex(config_.amountField);
    for (int row = 0; row < rs_->recordCount(); ++row) {
        const QVariant value = rs_->valueAt(row, amount);
        if (value.isNull() || Money::fromVariant(value).isZero())
            continue;
        for (const OpeningBalanceConfig::Check& check : std::as_const(config_.closeChecks)) {
            const QVariant v = rs_->valueAt(row, rs_->fieldIndex(check.field));
            if (!v.isNull() && !v.toString().trimmed().isEmpty())
                continue;
            makeCurrent(row);
            Messages::show(check.message, {}, Messages::Icon::Warning);
            if (check.pickColumn >= 0)
                grdDataGrid_ButtonClick(check.pickColumn);
            return false;
        }
    }
    return true;
}

bool OpeningBalanceWindow::readyToClose()
{
    try {
        return !rs_ || checkRows();
    } catch (const DbError& e) {
        Messages::show(e.text());
        return false;
    }
}

void OpeningBalanceWindow::cmdClose_Click()
{
    close();
}

void OpeningBalanceWindow::cleanUp()
{
    if (cleaned_ || !rs_ || rs_->recordCount() == 0)
        return;
    cleaned_ = true;
    // Only this party's opening rows of no amount created since the window opened: rows of other
    // workstations that also lie above the mark are left alone.
    Database& db = CompanyDb::db();
    const QString amount = db.dialect().quoteIdentifier(config_.amountField);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 > ? AND %3 = ? AND %4 = ? AND (%5 = 0 OR %5 IS NULL)")
                .arg(db.dialect().quoteIdentifier(config_.table), db.dialect().quoteIdentifier(config_.keyField),
                     db.dialect().quoteIdentifier(config_.typeField), db.dialect().quoteIdentifier(config_.partyField), amount),
            {mark_, config_.typeValue, partyId()});
    wrote();
}

void OpeningBalanceWindow::closeEvent(QCloseEvent* event)
{
    // The close box checks as Close does: an incomplete row with an amount is completed, never dropped.
    // When the program closes every window nothing is asked and every row with an amount is kept.
    if (!gClosingAllForms && !readyToClose()) {
        event->ignore();
        return;
    }
    try {
        saveCurrentRow();
        cleanUp();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    model_->setRecordset(nullptr);
    event->accept();
}
