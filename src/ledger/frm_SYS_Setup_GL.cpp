// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/frm_SYS_Setup_GL.h"

#include "ledger/LedgerButtons.h"
#include "ledger/engine/PeriodSettings.h"
#include "lookups/PickList.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SaveOnClose.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every account number of the chart, for the "GL Number:" box.
class GLNumberLookup : public PickList {
public:
    GLNumberLookup()
    {
        setObjectName(QStringLiteral("AllLookup"));
        PickListConfig c;
        c.caption = QStringLiteral("Lookup - GL Numbers");
        c.table = QStringLiteral("GL Chart Of Accounts");
        // Only the account number is selected, so column 0 of a picked row is the value
        // pickAccount returns.
        c.listSql = QStringLiteral("select [GL COA Account No] from [GL Chart Of Accounts]");
        // Its one column is the account number, under the caption every account list gives it.
        c.columns = {pickColumn(QStringLiteral("Account No"), QStringLiteral("GL COA Account No"))};
        c.searchField = QStringLiteral("GL COA Account No");
        c.thing = QStringLiteral("account");
        setConfig(c);
    }
};

// The default lookup behind the "..." button. It gives no value both when the chart is empty and
// when the list is left without a choice, so the caller leaves its box alone in either case. A
// DbError is not caught here; btGLNumber_Click reports it.
std::optional<QString> pickAccount(QWidget*)
{
    Database& db = CompanyDb::db();
    // Selecting the constant 1 yields a valid value as soon as one account exists, whatever its
    // number is. With no account the user gets a message instead of an empty list.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [GL Chart Of Accounts] LIMIT 1")).isValid()) {
        Messages::show(QStringLiteral("No data to publish."), {}, Messages::Icon::Information);
        return std::nullopt;
    }
    GLNumberLookup list;
    const std::optional<PickRow> row = list.choose();
    if (!row)
        return std::nullopt;
    return row->text(0);
}

// Holds the lookup shared by all windows of this class. The static is built at the first call, and
// a reference is returned so that setAccountLookup can replace it in place.
frm_SYS_Setup_GL::Lookup& accountLookup()
{
    static frm_SYS_Setup_GL::Lookup l = pickAccount;
    return l;
}

} // namespace

void frm_SYS_Setup_GL::setAccountLookup(Lookup lookup)
{
    // An empty function puts pickAccount back. The stored lookup is therefore never empty, and
    // btGLNumber_Click may call it untested; calling an empty std::function would throw
    // std::bad_function_call.
    accountLookup() = lookup ? std::move(lookup) : Lookup(pickAccount);
}

// Builds the boxes first and calls open() last, because the bindings need the widgets to exist. A
// DbError from open() is shown and the window still comes up, so the other methods test the
// recordset before they use it.
frm_SYS_Setup_GL::frm_SYS_Setup_GL(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_GL"));
    setWindowTitle(QStringLiteral("General Ledger Setup"));
    auto* grid = new QGridLayout;
    chk_ = new QCheckBox(this);
    chk_->setObjectName(QStringLiteral("chkFields(0)"));
    // Each box is known by its caption (a screen reader says it, a user finds the box by it).
    auto captioned = [this](const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        return label;
    };
    grid->addWidget(captioned(QStringLiteral("Post to GL:"), chk_), 0, 0);
    grid->addWidget(chk_, 0, 1);
    // The order of this table is the order on screen, while index is the key in boxes_ and the
    // number in the object name. The first entry, index 2, becomes txtfields(2) in grid row 1; the
    // last, index 4, becomes txtfields(4) in grid row 8.
    const struct {
        int index;
        const char* caption;
    } rows[] = {{2, "GL Post By Date:"},  {5, "Fiscal Year:"}, {6, "Fiscal Start Date:"}, {7, "Fiscal End Date:"},
                {8, "Fiscal Dist Type:"}, {1, "GL Number:"},   {3, "Ledger Color:"},      {4, "Purchase Order Form"}};
    // Grid row 0 is taken by the check box.
    int r = 1;
    for (const auto& row : rows) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtfields(%1)").arg(row.index));
        boxes_[row.index] = e;
        grid->addWidget(captioned(QString::fromLatin1(row.caption), e), r, 0);
        grid->addWidget(e, r, 1);
        if (row.index == 2)
            grid->addWidget(new QLabel(QStringLiteral("=1 (SysDate), =2 (Transaction Date)"), this), r, 2);
        if (row.index == 1) {
            auto* b = new QPushButton(QStringLiteral("..."), this);
            b->setObjectName(QStringLiteral("btGLNumber"));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this] { btGLNumber_Click(); });
            grid->addWidget(b, r, 2, Qt::AlignLeft);
        }
        ++r;
    }
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption) { return LedgerButtons::make(this, name, caption, buttons); };
    connect(button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update")), &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh")), &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(button(QStringLiteral("cmdClose"), QStringLiteral("&Close")), &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(buttons);
    EscapeCloses::install(this);

    try {
        open();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None);
    }
}

frm_SYS_Setup_GL::~frm_SYS_Setup_GL()
{
    // This body runs before the members are destroyed and before QWidget deletes its children, so
    // the binder lets go while the boxes and the recordset still exist.
    binder_.setRecordset(nullptr);
}

QLineEdit* frm_SYS_Setup_GL::txtfields(int index) const
{
    // An index without a text box gives a null pointer. That includes 0, which belongs to the
    // check box.
    return boxes_.value(index);
}

void frm_SYS_Setup_GL::open()
{
    // The window is the recordset's parent and deletes it; the QPointer only observes it.
    adoPrimaryRS_ = new Recordset(CompanyDb::db(), this);
    Recordset::Options o;
    // Rows are read from projSYSSetupGL, but an update goes to SYS Company, with SYS COM ID naming
    // the row to write.
    o.source = QStringLiteral("projSYSSetupGL");
    o.updateTable = QStringLiteral("SYS Company");
    o.keyFields = {QStringLiteral("SYS COM ID")};
    adoPrimaryRS_->open(o);
    // The indexes must be ones the constructor's table created: operator[] on the hash would
    // insert a null pointer for an unknown one. The recordset is attached after the last binding,
    // so that every box is known when the row arrives.
    binder_.bind(chk_, QStringLiteral("SYS COM Post to GL"));
    binder_.bind(boxes_[2], QStringLiteral("SYS COM GL Post By Date"));
    binder_.bind(boxes_[5], QStringLiteral("SYS COM Fiscal Year"));
    binder_.bind(boxes_[6], QStringLiteral("SYS COM Fiscal Start Date"), DisplayFormat::shortDate());
    binder_.bind(boxes_[7], QStringLiteral("SYS COM Fiscal End Date"), DisplayFormat::shortDate());
    binder_.bind(boxes_[8], QStringLiteral("SYS COM Fiscal Dist Type"));
    binder_.bind(boxes_[1], QStringLiteral("SYS COM GL Number"));
    binder_.bind(boxes_[3], QStringLiteral("SYS COM Ledger Color"));
    binder_.bind(boxes_[4], QStringLiteral("SYS COM PO Form"));
    binder_.setRecordset(adoPrimaryRS_);
}

void frm_SYS_Setup_GL::btGLNumber_Click()
{
    try {
        // A lookup without a value leaves the box and the focus as they were. A chosen account is
        // only placed in the box; storing it is left to Update.
        if (const std::optional<QString> account = accountLookup()(this)) {
            boxes_[1]->setText(*account);
            boxes_[1]->setFocus();
        }
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None);
    }
}

void frm_SYS_Setup_GL::cmdUpdate_Click()
{
    // Without a current row, for example after a failed open(), there is nothing to save.
    if (!adoPrimaryRS_ || !adoPrimaryRS_->hasCurrent())
        return;
    // Text that is no value of its column (a date box holding no date) is refused before anything is sent.
    if (binder_.refuseInvalid())
        return;
    try {
        // The fiscal dates are the periods' too: written as the periods window writes them.
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            PeriodSettings::WriteHeld(CompanyDb::db(), [this] { adoPrimaryRS_->update(); });
        // Runs even when nothing was pending, so Update also fetches what is stored now. If the
        // write ends in the catch below, this step is skipped, and the edit is not replaced by the
        // stored row.
        adoPrimaryRS_->requery();
    } catch (const DbError& e) {
        // The row keeps its pending changes.
        Messages::show(e.text(), {}, Messages::Icon::None);
    }
}

void frm_SYS_Setup_GL::cmdRefresh_Click()
{
    if (!adoPrimaryRS_)
        return;
    try {
        // The pending edit is cancelled before the row is read again. The binder's refresh comes
        // last because text that is no value of its column was never written to the row, so
        // cancelling the edit alone does not remove it from its box.
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->cancelUpdate();
        adoPrimaryRS_->requery();
        binder_.refresh();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None);
    }
}

void frm_SYS_Setup_GL::showStored()
{
    // cmdRefresh_Click cancels a pending edit, so it is called only when the row has none. The
    // isOpen test makes this a no-op after a failed open() and after closeEvent has closed the
    // recordset.
    if (adoPrimaryRS_ && adoPrimaryRS_->isOpen() && adoPrimaryRS_->editMode() == Recordset::EditMode::None)
        cmdRefresh_Click();
}

void frm_SYS_Setup_GL::cmdClose_Click()
{
    close();
}

bool frm_SYS_Setup_GL::hasPendingChanges() const
{
    // With the recordset closed nothing can be pending, so closing the window a second time finds
    // nothing to ask about.
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return false;
    // Text that is no value of its box (a date box holding no date) was typed too, though not written.
    return adoPrimaryRS_->editMode() != Recordset::EditMode::None || !binder_.invalidBoxes().isEmpty();
}

void frm_SYS_Setup_GL::closeEvent(QCloseEvent* event)
{
    // Settings typed and not saved are saved only through Update, after the question.
    const bool mayClose = SaveOnClose::mayClose(this, {[this] { return hasPendingChanges(); },
                                                       {},
                                                       [this] {
                                                           // cmdUpdate_Click returns nothing and reports its
                                                           // own failures, so success is judged by what
                                                           // remains. A date box holding no date, for example,
                                                           // makes it stop early, the box still counts as
                                                           // pending, and the result is false.
                                                           cmdUpdate_Click();
                                                           return !hasPendingChanges();
                                                       },
                                                       [] { /* closing drops what is pending */ }});
    if (!mayClose) {
        // Ignoring the event keeps the window open with everything typed still in it.
        event->ignore();
        return;
    }
    // The order matters: an edit the user chose not to save is cancelled, the boxes are detached,
    // and only then is the recordset closed, so no box stays bound to a closed one.
    if (adoPrimaryRS_ && adoPrimaryRS_->isOpen()) {
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->cancelUpdate();
        binder_.setRecordset(nullptr);
        adoPrimaryRS_->close();
    }
    QWidget::closeEvent(event);
}
