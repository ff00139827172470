// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/frm_SYS_Setup_Items_Assemblies.h"

#include "lookups/frm_LookupItem.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds one grid column description. Both flags have to be spelled out at the call where they
// matter: of the three columns only the sub item asks for a button, and only the assembly's own ID
// is read-only.
GridColumn assemblyColumn(const QString& caption, const QString& field, bool readOnly, bool button = false)
{
    GridColumn c;
    c.caption = caption;
    c.field = field;
    c.readOnly = readOnly;
    c.hasButton = button;
    return c;
}

} // namespace

// Builds the widgets and their wiring but reads nothing; the grid has no rows until OpenAssemblies
// names an assembly.
frm_SYS_Setup_Items_Assemblies::frm_SYS_Setup_Items_Assemblies(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Items_Assemblies"));
    setWindowTitle(QStringLiteral("Assembly Contents"));

    txtfields_ = new QLineEdit(this);
    txtfields_->setObjectName(QStringLiteral("txtfields"));
    // LoadComponents filters by this text and InsertComponent writes it into new rows, so it may
    // change only through OpenAssemblies; typing here would part the grid from the rows being
    // added.
    txtfields_->setReadOnly(true);
    // What the item pick list hands back: the chosen component and its starting quantity.
    txtfieldSubID_ = new QLineEdit(this);
    txtfieldSubID_->setObjectName(QStringLiteral("txtfieldSubID"));
    txtfieldSubID_->setVisible(false);
    txtfieldQty_ = new QLineEdit(this);
    txtfieldQty_->setObjectName(QStringLiteral("txtfieldQty"));
    txtfieldQty_->setVisible(false);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdDataGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    model_ = new RecordsetModel(this);
    // The first column repeats the assembly's own ID on each row, which is why it is locked; the
    // other two can be edited in place.
    model_->setColumns({assemblyColumn(QStringLiteral("Component ID"), QStringLiteral("INV KIT Item ID"), true),
                        assemblyColumn(QStringLiteral("Sub Item ID"), QStringLiteral("INV KIT Sub Item ID"), false, true),
                        assemblyColumn(QStringLiteral("Qty"), QStringLiteral("INV KIT Qty"), false)});
    model_->setAllowDelete(true);
    // The result is true for any answer but Yes, so true means the row is kept.
    model_->setBeforeDelete([this](int) {
        return Messages::show(QStringLiteral("Attempting to delete the data. ") + QLatin1Char('\r') + QStringLiteral("Are you sure?"),
                              QStringLiteral("Deleting Confirmation"), Messages::Icon::None, Messages::Buttons::YesNo, this)
               != Messages::Answer::Yes;
    });
    model_->attach(grid_);
    grid_->setItemDelegate(new GridButtonDelegate(grid_, model_));
    // The row whose button was pressed is not used: the button adds a new component and leaves
    // that row's sub item as it was.
    connect(model_, &RecordsetModel::buttonClicked, this, [this] { AddComponent(); });
    // The model's own message is switched off in each case, so an error is shown once, by
    // showError, and the two harmless codes not at all.
    connect(model_, &RecordsetModel::error, this, [this](int code, const QString& text, bool* showMessage) {
        *showMessage = false;
        if (code != RecordsetModel::RowNotAvailable && code != RecordsetModel::EditCanceled)
            showError(text);
    });

    // Each button has a key of its own (Alt+A, Alt+C), as in every window of the program.
    auto* add = new QPushButton(QStringLiteral("&Add Component"), this);
    add->setObjectName(QStringLiteral("cmdAddComponent"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { AddComponent(); });
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { CmdClose_Click(); });

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("          Item ID"), this);
    label->setObjectName(QStringLiteral("lblLabels(0)"));
    top->addWidget(label);
    top->addWidget(txtfields_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(add);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    layout->addWidget(txtfieldSubID_);
    layout->addWidget(txtfieldQty_);
    resize(sizeHint());
    // The two ID columns take 390 of the 620 pixels; the quantity, as the last section, stretches
    // over the rest.
    grid_->setColumnWidth(0, 170);
    grid_->setColumnWidth(1, 220);
}

frm_SYS_Setup_Items_Assemblies::~frm_SYS_Setup_Items_Assemblies()
{
    // The model and the row set are both children of the window and are deleted after this body,
    // so the model lets go of the rows while both still exist.
    model_->setRecordset(nullptr);
}

void frm_SYS_Setup_Items_Assemblies::showError(const QString& text)
{
    Messages::show(text, {}, Messages::Icon::None, Messages::Buttons::Ok, this);
}

// The pending edit is saved before the ID box changes. If the database refuses it, the error skips
// the rest, and the window stays on the old assembly with its rows.
void frm_SYS_Setup_Items_Assemblies::OpenAssemblies(const QString& itemId)
{
    try {
        // A window left open for another assembly keeps what was typed there.
        if (rs_ && rs_->isOpen() && rs_->editMode() != Recordset::EditMode::None)
            rs_->update();
        txtfields_->setText(itemId);
        txtfieldSubID_->clear();
        LoadComponents();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

// Callers write a pending edit first, because the rows are read anew here. The row set object is
// created on the first call and reused, so adoPrimaryRS() keeps returning the same one.
void frm_SYS_Setup_Items_Assemblies::LoadComponents()
{
    // The grid is detached while the row set is reopened, so it never draws from rows that are
    // being replaced.
    model_->setRecordset(nullptr);
    if (!rs_) {
        rs_ = new Recordset(CompanyDb::db(), this);
        rs_->setObjectName(QStringLiteral("adoPrimaryRS"));
    }
    Recordset::Options o;
    // Both sides are lowered, so KIT-1 also finds rows stored under kit-1. InsertComponent counts
    // on the line order to find its new row at the end.
    o.source = QStringLiteral("select * from [INV KIT Items] where LOWER([INV KIT Item ID]) = LOWER(?) ORDER BY [INV KIT Line ID]");
    o.params = {txtfields_->text()};
    o.updateTable = QStringLiteral("INV KIT Items");
    // Edits are written back by line ID, so a row is still found after its sub item ID has been
    // changed.
    o.keyFields = {QStringLiteral("INV KIT Line ID")};
    rs_->open(o);
    model_->setRecordset(rs_);
}

// Inserts by a statement of its own and then reloads, instead of adding through the row set.
// Returns false once a database error has been shown.
bool frm_SYS_Setup_Items_Assemblies::InsertComponent(const QString& subItemId)
{
    try {
        if (rs_ && rs_->isOpen() && rs_->editMode() != Recordset::EditMode::None)
            rs_->update();
        CompanyDb::db().exec(QStringLiteral("INSERT INTO [INV KIT Items] ([INV KIT Item ID],[INV KIT Sub Item ID],[INV KIT Qty]) "
                                            "VALUES (?, ?, ?)"),
                             {txtfields_->text(), subItemId, 0.0});
        LoadComponents();
        // An empty row set has no last row to move to.
        if (rs_->recordCount() > 0)
            rs_->moveLast();
    } catch (const DbError& e) {
        showError(e.text());
        return false;
    }
    return true;
}

void frm_SYS_Setup_Items_Assemblies::AddComponent()
{
    if (txtfields_->text().isEmpty())
        return;
    // Emptied first, so that text found after the pick list closes is this choice and not the one
    // before.
    txtfieldSubID_->clear();
    // Nothing chosen, nothing added.
    if (!frm_LookupItem::lookup(this) || txtfieldSubID_->text().isEmpty())
        return;
    // The result can be dropped, since a failure has already been reported.
    InsertComponent(txtfieldSubID_->text());
}

void frm_SYS_Setup_Items_Assemblies::CmdClose_Click()
{
    // Goes through closeEvent, so the button saves a pending cell just as the window frame does.
    close();
}

void frm_SYS_Setup_Items_Assemblies::closeEvent(QCloseEvent* event)
{
    // A changed cell goes in as if its row had been left.
    try {
        if (rs_ && rs_->isOpen() && rs_->editMode() != Recordset::EditMode::None)
            rs_->update();
    } catch (const DbError& e) {
        showError(e.text());
        event->ignore();
        return;
    }
    // Only the model is detached; the next OpenAssemblies loads the rows and attaches them again.
    model_->setRecordset(nullptr);
    event->accept();
}

QSize frm_SYS_Setup_Items_Assemblies::sizeHint() const
{
    // Room for the component columns under their whole captions.
    return QSize(620, 420);
}
