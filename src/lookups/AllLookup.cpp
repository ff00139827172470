// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/AllLookup.h"
#include "platform/ui/WindowPlacement.h"

#include "lookups/AllLookupCodes.h"
#include "lookups/HandBack.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

// Lets the user pick a row from a grid, then copies it out for the opener or leaves the opener's
// recordset standing on it. lookup() loads a read-only list through GetWhichTable(), runs the
// window modally, receives the row through sink_ and passes it to the route table; browse() shows
// the opener's recordset through ToWhichRecord(). Both meet in bind(), which points the model and
// shown_ at the same recordset. Text1 and the grid's current row follow each other, and finding_
// keeps that from going in circles.
AllLookup::AllLookup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AllLookup"));
    setWindowTitle(QStringLiteral("Lookup"));
    setModal(true);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setPlaceholderText(QStringLiteral("Find"));
    CmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    CmdSelect->setObjectName(QStringLiteral("CmdSelect"));
    CmdSelect->setDefault(true);
    grdAllLookup = new QTableView(this);
    grdAllLookup->setObjectName(QStringLiteral("grdAllLookup"));
    grdAllLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAllLookup->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAllLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAllLookup->horizontalHeader()->setStretchLastSection(true);
    QFont tahoma = grdAllLookup->font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    grdAllLookup->setFont(tahoma);
    model_ = new RecordsetModel(this);
    model_->setAllowUpdate(false);
    model_->attach(grdAllLookup);

    auto* top = new QHBoxLayout;
    top->addWidget(Text1, 1);
    top->addWidget(CmdSelect);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdAllLookup, 1);
    resize(620, 400);

    connect(CmdSelect, &QPushButton::clicked, this, &AllLookup::CmdSelect_Click);
    connect(model_, &RecordsetModel::currentCellChanged, this, [this] { followCurrentRow(); });
    connect(grdAllLookup, &QTableView::clicked, this, [this] { followCurrentRow(); });
    connect(Text1, &QLineEdit::textEdited, this, &AllLookup::findTyped);
    grdAllLookup->viewport()->installEventFilter(this);
}

AllLookup::~AllLookup()
{
    // model_ is a child object that outlives the members, so it has to be detached before list_ is
    // destroyed.
    release();
}

QStringList AllLookup::captionsOf(const QString& header)
{
    // Empty parts are kept: "ID//Name" gives two captions, and an empty header gives one empty
    // caption, so bind() still shows the first column.
    return header.split(QStringLiteral("//"));
}

bool AllLookup::GetWhichTable(int FormType, const QString& SQLstatement, const QString& GridName, const QString& grdDataGridHeader,
                              const QVariantList& params)
{
    recordMode_ = false;
    code_ = FormType;
    chosen_.reset();
    // The earlier list goes before the new one is tried, so a false return leaves an empty grid
    // and no choice.
    release();
    try {
        BusyCursor busy;
        auto rs = std::make_unique<Recordset>(CompanyDb::db());
        Recordset::Options o;
        o.source = SQLstatement;
        o.params = params;
        o.lock = Recordset::Lock::ReadOnly;
        rs->open(o);
        if (rs->recordCount() == 0) {
            busy.restore();
            setWindowTitle(QStringLiteral("Lookup - ") + GridName);
            Messages::show(QStringLiteral("No data to publish."), QStringLiteral("I'm sorry"), Messages::Icon::Information);
            return false;
        }
        list_ = std::move(rs);
    } catch (const DbError& e) {
        Messages::show(e.text());
        return false;
    }
    bind(list_.get(), GridName, grdDataGridHeader);
    return true;
}

void AllLookup::ToWhichRecord(Recordset* adoPrimaryRS, const QString& GridName, const QString& grdDataGridHeader)
{
    recordMode_ = true;
    chosen_.reset();
    release();
    bind(adoPrimaryRS, GridName, grdDataGridHeader);
}

void AllLookup::bind(Recordset* rs, const QString& gridName, const QString& header)
{
    setWindowTitle(QStringLiteral("Lookup - ") + gridName);
    grdAllLookup->setAccessibleName(gridName);
    shown_ = rs;
    const QStringList captions = captionsOf(header);
    QList<GridColumn> columns;
    for (int f = 0; rs && f < rs->fieldCount(); ++f) {
        GridColumn c;
        c.field = rs->field(f).name;
        // With "ID//Name" and three fields, column 2 gets an empty caption and is hidden below.
        c.caption = f < captions.size() ? captions[f] : QString();
        c.readOnly = true;
        columns << c;
    }
    model_->setColumns(columns);
    // The columns have to be in place before the loop below can hide them. The loop sets both
    // states, so a column hidden for an earlier list can come back.
    model_->setRecordset(rs);
    // Hidden columns stay in the grid, and Select still reads them.
    for (int f = 0; f < columns.size(); ++f)
        grdAllLookup->setColumnHidden(f, f >= captions.size());
    followCurrentRow();
}

QString AllLookup::currentText(int column) const
{
    // The recordset's position decides which row is read, not the view's selection; without a
    // current row the text is empty.
    if (!shown_ || shown_->currentRow() < 0)
        return {};
    return model_->data(model_->index(shown_->currentRow(), column), Qt::DisplayRole).toString();
}

// The box shows the current row's first column, selected, so that what the user types next replaces it
// and finds a row instead of being added to the end of the shown value.
void AllLookup::followCurrentRow()
{
    if (finding_)
        return;
    // setText() does not emit textEdited, so filling the box starts no search in findTyped().
    Text1->setText(currentText(0));
    Text1->selectAll();
}

// Typing in the box goes to the first row whose first column begins with the typed text.
void AllLookup::findTyped(const QString& typed)
{
    // Every text begins with the empty string, so clearing the box would otherwise jump to row 0.
    if (!shown_ || typed.isEmpty())
        return;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->index(row, 0).data(Qt::DisplayRole).toString().startsWith(typed, Qt::CaseInsensitive)) {
            // The move makes followCurrentRow() run, which would replace the half-typed text with
            // the row's value; finding_ stops that until this scope ends. With rows 1100, 1200 and
            // 1210, typing "12" stops at 1200 and the box keeps "12".
            const QScopedValueRollback typing(finding_, true);
            grdAllLookup->setCurrentIndex(model_->index(row, 0));
            return;
        }
    }
}

// Needs shown_ and a current row, which CmdSelect_Click() checks first. The three lists run
// parallel by field number, hidden columns included: texts as the grid displays them, values as
// valueAt() returns them.
PickRow AllLookup::currentRow() const
{
    QStringList texts, names;
    QVariantList values;
    const int row = shown_->currentRow();
    for (int f = 0; f < shown_->fieldCount(); ++f) {
        texts << currentText(f);
        names << shown_->field(f).name;
        values << shown_->valueAt(row, f);
    }
    return PickRow(texts, names, values);
}

void AllLookup::CmdSelect_Click()
{
    if (recordMode_) {
        accept();
        return;
    }
    // Typed text that no row begins with chooses nothing.
    if (!currentText(0).startsWith(Text1->text(), Qt::CaseInsensitive))
        return;
    // Completes a typed beginning, such as "12" to "1200", so the test below sees the row's whole
    // first column; a row where that is empty cannot be chosen.
    followCurrentRow();
    if (Text1->text().isEmpty() || !shown_)
        return;
    chosen_ = currentRow();
    // Copied out before accept(), because the window may be gone by the time exec() returns to
    // lookup().
    if (sink_)
        *sink_ = chosen_;
    accept();
}

bool AllLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdAllLookup->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The press before the double-click made the row current.
        CmdSelect_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AllLookup::release()
{
    // The model lets go first, since list_ may own the recordset it is showing.
    model_->setRecordset(nullptr);
    shown_ = nullptr;
    list_.reset();
}

void AllLookup::done(int result)
{
    if (result != Accepted)
        chosen_.reset();
    // The opener's recordset is the opener's: the grid lets go of it, the list goes with the window.
    model_->setRecordset(nullptr);
    shown_ = nullptr;
    QDialog::done(result);
}

bool AllLookup::lookup(QWidget* opener, int code, const QString& sql, const QVariantList& params, const QString& gridName,
                       const QString& header)
{
    QPointer<AllLookup> dialog = Forms::get<AllLookup>();
    if (!dialog->GetWhichTable(code, sql, gridName, header, params)) {
        // Refused before it was shown: closed as a shown one is, so that it does not stay alive hidden.
        if (!dialog->isVisible())
            dialog->close();
        return false;
    }
    // A form made by the registry deletes itself when it closes: the choice comes back through the sink.
    std::optional<PickRow> row;
    // sink_ points at a local variable, so it must be cleared below if the window survives exec().
    dialog->sink_ = &row;
    WindowPlacement::FocusReturn back;
    WindowPlacement::keepOver(dialog, opener ? opener->window() : WindowPlacement::caller());
    dialog->exec();
    if (dialog) {
        dialog->sink_ = nullptr;
        dialog->close();
    }
    // A cancelled window leaves row empty, so apply() is not called and the opener keeps its
    // values.
    return row && AllLookupCodes::table().apply(code, *row, opener);
}

void AllLookup::browse(Recordset* openerRecordset, const QString& gridName, const QString& header)
{
    QPointer<AllLookup> dialog = Forms::get<AllLookup>();
    dialog->ToWhichRecord(openerRecordset, gridName, header);
    WindowPlacement::FocusReturn back;
    WindowPlacement::keepOver(dialog, WindowPlacement::caller());
    // Select and Escape end alike here: the only outcome is the position the opener's recordset
    // now has.
    dialog->exec();
    if (dialog)
        dialog->close();
}
