// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/frm_SYS_Setup_Items.h"

#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "common/SetupControls.h"
#include "inventory/ItemPricing.h"
#include "inventory/engine/Inventory_Module.h"
#include "inventory/frm_SYS_Setup_Items_Assemblies.h"
#include "inventory/frm_SYS_Setup_Items_FrPricing.h"
#include "inventory/frm_SYS_Setup_Items_FrTranx.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupItem.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TabOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const QString kItemId = QStringLiteral("INV ITEM Id");
// Every call of ItemPrice in this file passes this value. It works as a marker recognised by
// comparison, so a changed copy of the text would no longer select the default break.
const QString kDefaultClause = QStringLiteral("' AND [INV BREAK Default] = 1");

// One lookup shared by all windows of this class, created on first use so that it can be set
// before any window exists. It stays empty until setVendorLookup is called, and afterLoad then
// keeps the vendor button disabled.
frm_SYS_Setup_Items::Lookup& vendorLookup()
{
    static frm_SYS_Setup_Items::Lookup l;
    return l;
}

// The number that opens each box entry is the index the rest of the file uses with txtFields,
// lblLabels and boxText, so 16 means Standard Cost everywhere. The gaps at 2 to 5 belong to the
// lists and check boxes, which afterBind binds separately. Renumbering a box here breaks those
// uses without a compile error.
RecordForm::Config itemsConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_SYS_Setup_Items");
    c.caption = QStringLiteral("Setup Items");
    c.variant = RecordForm::Variant::Extended;
    c.source = QStringLiteral("projSYSSetupItems");
    c.updateTable = QStringLiteral("INV Items");
    c.keyFields = {kItemId};
    const DisplayFormat money = DisplayFormat::currency();
    c.boxes = {{0, kItemId, QStringLiteral("Item ID:")},
               {1, QStringLiteral("INV ITEM Description"), QStringLiteral("Description:")},
               {6, QStringLiteral("INV ITEM Vendor ID"), QStringLiteral("Vendor ID")},
               {7, QStringLiteral("INV ITEM Vendors Number"), QStringLiteral("Vendor Number")},
               {14, QStringLiteral("INV ITEM Reorder Qty"), QStringLiteral("Reorder Qty")},
               {8, QStringLiteral("INV ITEM Sales Account"), QStringLiteral("GL Sales Account")},
               {9, QStringLiteral("INV ITEM Inventory Account"), QStringLiteral("GL Inventory Account")},
               {10, QStringLiteral("INV ITEM Cost of Sales Account"), QStringLiteral("GL Cost Of Sales Account")},
               {15, QStringLiteral("INV ITEM Costing Method"), QStringLiteral("Costing Method"), DisplayFormat::number(0)},
               {16, QStringLiteral("INV ITEM Standard Cost"), QStringLiteral("Standard Cost"), money},
               {17, QStringLiteral("INV ITEM Last Cost"), QStringLiteral("Last Cost"), money},
               {18, QStringLiteral("INV ITEM Average Cost"), QStringLiteral("Average Cost"), money},
               {12, QStringLiteral("INV ITEM Qty On Hand"), QStringLiteral("Qty On Hand")},
               {13, QStringLiteral("INV ITEM Qty On Order"), QStringLiteral("Qty On Order")}};
    c.maxLengthFromColumns = true;
    c.focusKeyOnAdd = true;
    // The window keeps its designed size.
    c.resizeOnLoad = false;
    return c;
}

// The price boxes' format: "$"#,##0.00;("$"#,##0.00).
QString priceText(const Money& m)
{
    // The sign is removed before formatting so that the parentheses replace the minus instead of
    // enclosing it: -1234.5 shows as ($1,234.50).
    return m.units() < 0 ? QLatin1Char('(') + m.abs().toCurrencyString() + QLatin1Char(')') : m.toCurrencyString();
}

} // namespace

// The order of the steps counts. The controls must exist before layoutWindow places them, and
// layoutWindow in turn creates the refresh and account buttons that the code after it finds by
// object name. Only then can the signals be connected.
frm_SYS_Setup_Items::frm_SYS_Setup_Items(QWidget* parent) : RecordForm(itemsConfig(), parent)
{
    btItemID_ = SetupControls::pictureButton(this, QStringLiteral("btItemID"));
    btItemVen_ = SetupControls::pictureButton(this, QStringLiteral("btItemVen"));
    cbType_ = SetupControls::choiceList(this, QStringLiteral("cbfields(1)"));
    cbType_->addItems({QStringLiteral("Sales"), QStringLiteral("Service"), QStringLiteral("Misc"), QStringLiteral("Assembly")});
    cbCategory_ = SetupControls::choiceList(this, QStringLiteral("cbfields(2)"));
    cbCategory_->addItems({QStringLiteral("Hardware"), QStringLiteral("Other"), QStringLiteral("Software")});
    chkCommissionable_ = SetupControls::check(this, QStringLiteral("chkFields(4)"), QStringLiteral("Commissionable "));
    chkTaxable_ = SetupControls::check(this, QStringLiteral("chkFields(5)"), QStringLiteral("Taxable "));
    chkInactive_ = SetupControls::check(this, QStringLiteral("chkFields(0)"), QStringLiteral("Inactive"));
    cmdSetup_ = new QPushButton(QStringLiteral("Setup"), this);
    cmdSetup_->setObjectName(QStringLiteral("cmdSetup"));
    cmdPricing_ = new QPushButton(QStringLiteral("&Pricing"), this);
    cmdPricing_->setObjectName(QStringLiteral("cmdPricing(0)"));
    cmdTrx_ = new QPushButton(QStringLiteral("&View Trx"), this);
    cmdTrx_->setObjectName(QStringLiteral("cmdTrx(1)"));
    // Auto-default buttons in a dialog can take the Enter key, so these three have it switched
    // off.
    for (QPushButton* b : {cmdSetup_, cmdPricing_, cmdTrx_})
        b->setAutoDefault(false);
    for (int i = 0; i < 4; ++i) {
        txtPrice_[i] = new QLineEdit(this);
        txtPrice_[i]->setObjectName(QStringLiteral("txtPrice(%1)").arg(i));
        txtPrice_[i]->setReadOnly(true);
    }
    for (int i = 0; i < 3; ++i) {
        accountNames_[i] = new QLabel(this);
        accountNames_[i]->setObjectName(QStringLiteral("lblLabels(%1)").arg(27 + i));
        accountNames_[i]->setMinimumWidth(200);
    }
    layoutWindow();

    // Template buttons whose work differs here.
    disconnect(cmdUpdate, nullptr, this, nullptr);
    disconnect(cmdDelete, nullptr, this, nullptr);
    // These connections must come after the disconnects, which drop everything between the two
    // buttons and this window and would take the new connections too. Without the disconnects one
    // click would run both the template's handler and this one.
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(btItemID_, &QPushButton::clicked, this, [this] { btItemID_Click(); });
    connect(btItemVen_, &QPushButton::clicked, this, [this] { btItemVen_Click(); });
    connect(cmdSetup_, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
    connect(cmdPricing_, &QPushButton::clicked, this, [this] { cmdPricing_Click(); });
    connect(cmdTrx_, &QPushButton::clicked, this, [this] { cmdTrx_Click(); });
    // layoutWindow named these buttons btcbRefresh(1) and btcbRefresh(2). The result of findChild
    // is used unchecked, so the names in both places have to agree.
    for (int i = 1; i <= 2; ++i) {
        QPushButton* refresh = findChild<QPushButton*>(QStringLiteral("btcbRefresh(%1)").arg(i));
        connect(refresh, &QPushButton::clicked, this, [this, i] { RefreshCombo(i); });
    }
    // The signal also comes when the list is changed by code, so the Setup button follows the type
    // when another item is shown as well as when the user picks one.
    connect(cbType_, &QComboBox::currentTextChanged, this, [this] { showSetupButton(); });

    // Each account box shows its account's name; the chart was read when the window opened.
    static constexpr struct {
        int box;
        const char* button;
        // Handed to the account lookup, and always two less than the box number;
        // accountButton_Click relies on that to find the box again.
        int code;
    } accounts[] = {{8, "btItemSales", 6}, {9, "btItemInv", 7}, {10, "btItemCostOfSales", 8}};
    for (int i = 0; i < 3; ++i) {
        // The cast is not checked at run time, so boxes 8 to 10 must remain line edits.
        auto* box = static_cast<QLineEdit*>(txtFields(accounts[i].box));
        QLabel* name = accountNames_[i];
        // textChanged, unlike textEdited, also fires when the text is set by code. The name is
        // thus renewed when the window moves to another item or a pick list fills the box.
        connect(box, &QLineEdit::textChanged, this, [this, name](const QString& text) { name->setText(Get_NameGL(text)); });
        QPushButton* b = findChild<QPushButton*>(QString::fromLatin1(accounts[i].button));
        const int code = accounts[i].code;
        connect(b, &QPushButton::clicked, this, [this, code] { accountButton_Click(code); });
    }
    // Costing Method and the costs take every key: their binder keeps what was typed or refuses it, naming
    // the box (a method shown as a whole number is stored as one).
    for (int i : {16, 17, 18})
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());
    // Lets eventFilter see the Standard Cost box lose the focus, which is when the amount is
    // rewritten as currency.
    txtFields(16)->installEventFilter(this);
    // The window opens with the focus in its first box, where F4 opens the item list.
    TabOrder::focusFirstStop(this);
}

// Applies to the whole class and not to one window. It has to be called before a window loads,
// since afterLoad decides there whether the vendor button is enabled; a window already open keeps
// its button as it is.
void frm_SYS_Setup_Items::setVendorLookup(Lookup lookup)
{
    vendorLookup() = std::move(lookup);
}

// Places the controls the constructor made and creates those that only the layout needs: group
// boxes, labels, and the refresh and account buttons. The constructor looks those buttons up by
// object name afterwards, so a name changed here has to be changed there too.
void frm_SYS_Setup_Items::layoutWindow()
{
    auto box = [this](int index) { return txtFields(index); };
    auto label = [this](int index) -> QWidget* { return lblLabels(index); };
    auto row = [](QGridLayout* g, int r, QWidget* l, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
        if (extra)
            g->addWidget(extra, r, 2);
    };
    auto refresh = [this](int index) {
        QPushButton* b = SetupControls::pictureButton(this, QStringLiteral("btcbRefresh(%1)").arg(index));
        b->setToolTip(QStringLiteral("Refresh the list"));
        return b;
    };

    auto* item = new QGroupBox(QStringLiteral("Item"), this);
    auto* gi = new QGridLayout(item);
    row(gi, 0, label(0), box(0), btItemID_);
    row(gi, 1, label(1), box(1));
    // Each label names its control for the accessibility bus (a list is labelled by it, a box named).
    auto* typeLabel = SetupControls::label(this, QStringLiteral("lblLabels(2)"), QStringLiteral("Type:"));
    typeLabel->setBuddy(cbType_);
    row(gi, 2, typeLabel, cbType_, refresh(1));
    lblCategory_ = SetupControls::label(this, QStringLiteral("lblLabels(3)"), QStringLiteral("Category:"));
    lblCategory_->setBuddy(cbCategory_);
    row(gi, 3, lblCategory_, cbCategory_, refresh(2));
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkCommissionable_);
    checks->addWidget(chkTaxable_);
    checks->addWidget(chkInactive_);
    checks->addStretch();
    checks->addWidget(cmdSetup_);
    gi->addLayout(checks, 4, 0, 1, 3);

    auto* vendor = new QGroupBox(QStringLiteral("Vendor"), this);
    auto* gv = new QGridLayout(vendor);
    row(gv, 0, label(6), box(6), btItemVen_);
    row(gv, 1, label(7), box(7));
    row(gv, 2, label(14), box(14));

    auto* accounts = new QGroupBox(QStringLiteral("GL Accounts"), this);
    auto* ga = new QGridLayout(accounts);
    const char* buttons[] = {"btItemSales", "btItemInv", "btItemCostOfSales"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = SetupControls::pictureButton(this, QString::fromLatin1(buttons[i]));
        // Each account takes two grid rows, its box above and its name below. For the second
        // account, i = 1 puts box 9 in row 2 and its name in row 3.
        row(ga, i * 2, label(8 + i), box(8 + i), b);
        ga->addWidget(accountNames_[i], i * 2 + 1, 1, 1, 2);
    }

    auto* costs = new QGroupBox(this);
    costs->setObjectName(QStringLiteral("frCosts"));
    auto* gc = new QGridLayout(costs);
    // The left list goes through row into grid columns 0 and 1. The right list is placed in
    // columns 3 and 4 by hand, leaving column 2 free, where row would put an extra button.
    const int left[] = {15, 16, 17, 18};
    const int right[] = {12, 13};
    for (int i = 0; i < 4; ++i)
        row(gc, i, label(left[i]), box(left[i]));
    for (int i = 0; i < 2; ++i) {
        gc->addWidget(label(right[i]), i, 3);
        gc->addWidget(box(right[i]), i, 4);
    }

    auto* price = new QGroupBox(QStringLiteral("Item Default Price"), this);
    auto* gp = new QGridLayout(price);
    const char* priceCaptions[] = {"Unit:", "Qty:", "Amount Each:", "Selling Price:"};
    for (int i = 0; i < 4; ++i) {
        auto* l = SetupControls::label(this, QStringLiteral("lblPrice(%1)").arg(i), QString::fromLatin1(priceCaptions[i]));
        l->setBuddy(txtPrice_[i]);
        gp->addWidget(l, i, 0);
        gp->addWidget(txtPrice_[i], i, 1);
    }
    auto* priceButtons = new QHBoxLayout;
    priceButtons->addWidget(cmdPricing_);
    priceButtons->addWidget(cmdTrx_);
    gp->addLayout(priceButtons, 4, 0, 1, 2);

    for (QWidget* w : {box(0), box(1), box(6), box(7), box(8), box(9), box(10)})
        w->setMinimumWidth(180);
    auto* columns = new QGridLayout;
    columns->addWidget(item, 0, 0);
    columns->addWidget(vendor, 0, 1);
    columns->addWidget(accounts, 1, 0);
    columns->addWidget(price, 1, 1);
    columns->addWidget(costs, 2, 0, 1, 2);
    contentLayout()->addLayout(columns);
}

// The indexes match the numbers in the lists' object names. Any index other than 1 or 2 gives
// null, which a caller has to expect.
QComboBox* frm_SYS_Setup_Items::combo(int index) const
{
    return index == 1 ? cbType_ : index == 2 ? cbCategory_ : nullptr;
}

// Fills the number-to-name map that Get_NameGL reads. It is emptied first, so opening the window
// again does not keep accounts from the previous reading.
void frm_SYS_Setup_Items::beforeOpen()
{
    // The chart is read once per opening: moving between items asks the database nothing for names.
    chart_.clear();
    chartCount_ = 0;
    QSqlQuery q = connection().query(QStringLiteral("select * from [GL Chart Of Accounts] "));
    const int no = q.record().indexOf(QStringLiteral("GL COA Account No")) >= 0 ? q.record().indexOf(QStringLiteral("GL COA Account No"))
                                                                                : q.record().indexOf(QStringLiteral("gl coa account no"));
    const int name = q.record().indexOf(QStringLiteral("GL COA Account Name")) >= 0
                         ? q.record().indexOf(QStringLiteral("GL COA Account Name"))
                         : q.record().indexOf(QStringLiteral("gl coa account name"));
    while (q.next()) {
        const QString number = q.value(no).toString();
        // The first name read for a number wins, and later duplicates are ignored. They still
        // count in chartCount_, which holds rows and not entries: rows 1000, 1000 and 2000 give a
        // count of 3 but two names.
        if (!chart_.contains(number))
            chart_.insert(number, q.value(name).toString());
        ++chartCount_;
    }
}

// The boxes listed in the configuration are text boxes only, so the two lists and three check
// boxes are tied to their fields here. The read-only marks set below also matter to saveItem,
// which does not fill empty read-only boxes.
void frm_SYS_Setup_Items::afterBind()
{
    binder().bind(cbType_, QStringLiteral("INV ITEM Type"));
    binder().bind(cbCategory_, QStringLiteral("INV ITEM Category"));
    binder().bind(chkCommissionable_, QStringLiteral("INV ITEM Commissionable YN"));
    binder().bind(chkTaxable_, QStringLiteral("INV ITEM Taxable YN"));
    binder().bind(chkInactive_, QStringLiteral("INV ITEM Inactive YN"));
    binder().setRecordset(adoPrimaryRS());
    // Filled by their pick lists only; posting keeps the costs and quantities.
    for (int i : {6, 8, 9, 10})
        binder().setReadOnly(txtFields(i), true);
    // These are disabled as well as read-only, so they cannot take the focus. Reorder Qty, box 14,
    // is among them.
    for (int i : {12, 13, 14, 17, 18}) {
        binder().setReadOnly(txtFields(i), true);
        txtFields(i)->setEnabled(false);
    }
    // The Item ID is the key of the row, so it can be typed only while an item is being added;
    // afterAddToggle opens the box and afterItemButtons closes it again.
    txtFields(0)->setEnabled(false);
    // The prices and the category shown are not kept up by the binder, so they are renewed after
    // each completed move. The category has to be checked again because the new item may carry one
    // that is not in the list.
    connect(adoPrimaryRS(), &Recordset::moveComplete, this, [this] {
        ItemPrice(kDefaultClause);
        showCategory();
    });
}

void frm_SYS_Setup_Items::showCategory()
{
    // A category that is not in the list shows the list's first entry. Only shows: looking at an item
    // must not change it (nor make closing ask to save it), and a save keeps the stored category.
    const QSignalBlocker quiet(cbCategory_);
    Primary_Function::ValidateComboText(cbCategory_);
}

// Brings the parts that depend on data into line with the first item shown. The category list is
// filled before anything else relies on it.
void frm_SYS_Setup_Items::afterLoad()
{
    RefreshCombo(1);
    RefreshCombo(2);
    showSetupButton();
    ItemPrice(kDefaultClause);
    // The button needs both a lookup that has been set and a vendor table in the open company.
    // Without a lookup the database is not asked at all.
    btItemVen_->setEnabled(vendorLookup() && connection().relationExists(QStringLiteral("AP Vendor")));
    if (!btItemVen_->isEnabled())
        btItemVen_->setToolTip(QStringLiteral("The vendor list is not available in this company"));
}

// Index 2 reads the categories again from their table. The types are fixed in the constructor, so
// for index 1 there is nothing to read and only the Setup button is brought up to date.
void frm_SYS_Setup_Items::RefreshCombo(int index)
{
    if (index == 2) {
        // Filling the list selects its first entry, and an unknown category shows it: both only show,
        // neither changes the item. An empty category table leaves the list its own three categories:
        // there is no empty list to report.
        {
            const QSignalBlocker quiet(cbCategory_);
            try {
                Primary_Function::FillComboQuietly(cbCategory_, QStringLiteral("select [Category] from [LIST Item Categories]"));
            } catch (const DbError& e) {
                // After a failed read the error is shown and the code still goes on to
                // showCategory, which works with whatever the list holds then.
                showError(e.text());
            }
        }
        showCategory();
        return;
    }
    showSetupButton();
}

void frm_SYS_Setup_Items::showSetupButton()
{
    // Of the four types only Assembly begins with these letters, and the comparison is
    // case-sensitive. Any other text hides the button.
    cmdSetup_->setVisible(cbType_->currentText().left(3) == QLatin1String("Ass"));
}

// Answers from the map that beforeOpen filled, without a query. The number must match exactly; an
// unknown one, or an empty box, gives a single space, so the label goes blank instead of keeping
// the last account's name.
QString frm_SYS_Setup_Items::Get_NameGL(const QString& accountNumber) const
{
    const auto it = chart_.constFind(accountNumber);
    return it == chart_.cend() ? QStringLiteral(" ") : *it;
}

void frm_SYS_Setup_Items::clearPriceBoxes()
{
    for (QLineEdit* b : txtPrice_)
        b->clear();
}

// Shows the first matching price break of the current row, whose key is taken from the recordset
// and not from the Item ID box. Every path that finds no price clears the four boxes, so the
// prices of the item shown before never remain.
void frm_SYS_Setup_Items::ItemPrice(const QString& clause)
{
    Recordset* rs = adoPrimaryRS();
    // A new row (the recordset adds it before the window counts itself adding) has no prices yet.
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof() || isAdding() || !rs->hasCurrent() || rs->editMode() == Recordset::EditMode::Add) {
        clearPriceBoxes();
        return;
    }
    // Only the two clauses the program passes are understood; neither is ever put into the SQL.
    const bool defaultOnly = clause == kDefaultClause;
    try {
        QString sql = QStringLiteral("SELECT [INV BREAK Unit], [INV BREAK Qty], [INV BREAK Amount], [INV BREAK Price] "
                                     "FROM [INV Items Break] WHERE ")
                      + ItemPricing::breaksOf();
        if (defaultOnly)
            sql += QStringLiteral(" AND [INV BREAK Default] = 1");
        QSqlQuery q = connection().query(sql + QStringLiteral(" ORDER BY [INV BREAK Line ID]"), {rs->text(kItemId)});
        if (q.next()) {
            txtPrice_[0]->setText(q.value(0).toString());
            // Fifteen significant digits show the quantity without binary noise or trailing zeros:
            // 2.50 reads 2.5. A null quantity leaves the box empty and is not shown as 0.
            txtPrice_[1]->setText(q.value(1).isNull() ? QString() : QString::number(q.value(1).toDouble(), 'g', 15));
            txtPrice_[2]->setText(q.value(2).isNull() ? QString() : priceText(Money::fromStored(q.value(2))));
            txtPrice_[3]->setText(q.value(3).isNull() ? QString() : priceText(Money::fromStored(q.value(3))));
            return;
        }
    } catch (const DbError& e) {
        showError(e.text());
    }
    // Reached when no break matched and also after a failed query, once its error has been shown.
    clearPriceBoxes();
    // rereading_ is set while showStored runs, so reading the same item again does not bring up
    // the notice a second time.
    if (defaultOnly && !rereading_)
        Messages::show(QStringLiteral("Either this is new item or maybe the Item pricing is empty"), QStringLiteral("Information"),
                       Messages::Icon::Information, Messages::Buttons::Ok, this);
}

// Returns true only when the item has been written. The checks run from the cheapest to the write
// itself, and each refusal leaves the window as it was, still adding if it was adding. Its callers
// reset the buttons only on true.
bool frm_SYS_Setup_Items::saveItem()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen())
        return false;
    // An empty table stops the save only outside adding; otherwise the very first item could never
    // be stored.
    if (!isAdding() && rs->recordCount() == 0)
        return false;
    // With no current row there is nothing to write. The window goes to the first item and the
    // save ends there, so that values on screen are not written into a row the user has not seen.
    if (!rs->hasCurrent()) {
        try {
            rs->moveFirst();
        } catch (const DbError& e) {
            showError(e.text());
        }
        return false;
    }
    // Comes before the boxes are touched below, so a refused value is reported while the row is
    // still unsaved.
    if (binder().refuseInvalid())
        return false;
    if (boxText(0).trimmed().isEmpty()) {
        Messages::show(lblLabels(0)->text() + QStringLiteral(" must be filled. Please try again before Update."),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        return false;
    }
    // Empty boxes over text columns are given a single space before the write. Columns of other
    // kinds are passed over, since a space is no number, and so are read-only boxes. The index is
    // tested first because a field the recordset lacks has no kind to ask for.
    for (const Box& b : config().boxes) {
        const int f = rs->fieldIndex(b.field);
        if (f >= 0 && rs->field(f).kind == ColumnInfo::Kind::Text && boxText(b.index).isEmpty() && !binder().isReadOnly(txtFields(b.index)))
            setBoxText(b.index, QStringLiteral(" "));
    }
    // Kept before the write because requery below can put another row, and so another ID, into the
    // box.
    const QString id = boxText(0);
    try {
        if (!isAdding()) {
            // An existing item needs no requery: writeItem re-reads only its own row and the
            // window stays where it is.
            writeItem();
            return true;
        }
        rs->update();
        // The new item is read back and becomes the current item.
        rs->requery();
        // Finds the new item again by its key, as requery does not leave the window on it. If the
        // key is not found, the last row is taken so that there is still a current item.
        if (!HandBack::moveToKey(*rs, kItemId, id))
            rs->moveLast();
        // Reached only if the write and the re-read went through. When the Item ID is already
        // taken, update throws first and the window is still adding, so the user can correct the
        // ID and save again.
        setAdding(false);
    } catch (const DbError& e) {
        // A conflict offers the stored row again, a duplicate key is put in plain words with the
        // ID in it, and anything else is shown as the database reports it. All three count as not
        // saved.
        if (e.kind() == DbError::Kind::Conflict)
            offerReload(e);
        else if (e.kind() == DbError::Kind::UniqueViolation)
            Messages::show(QStringLiteral("An item with the Item ID \"%1\" already exists.").arg(id.trimmed()),
                           QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        else
            showError(e.text());
        return false;
    }
    return true;
}

// Stores the current row and shows it as it now stands in the database. It catches nothing, so a
// call must stand inside a try, as both callers have it.
void frm_SYS_Setup_Items::writeItem()
{
    adoPrimaryRS()->update();
    // Posting at another workstation may have moved the quantities and costs meanwhile.
    rereadCurrentRow();
    // Re-reading puts the stored category back into the list box, so one that is not in the list
    // has to be covered again.
    showCategory();
}

void frm_SYS_Setup_Items::showStored()
{
    // The old value comes back when the function is left, by an exception too, so the pricing
    // notice cannot stay switched off by accident.
    const QScopedValueRollback quiet(rereading_, true);
    RecordForm::showStored();
}

// Puts the buttons back to browsing after a successful save. It undoes what afterAddToggle set for
// adding, so a control switched there has to be switched here as well.
void frm_SYS_Setup_Items::afterItemButtons()
{
    // Add and Close take back their own captions and keys (Close gave its C to Cancel while adding).
    restoreBrowseButtons();
    txtFields(0)->setEnabled(false);
    cmdDelete->setEnabled(true);
    cmdDelete->setVisible(true);
    cmdRefresh->setEnabled(true);
    cmdRefresh->setVisible(true);
    cmdUpdate->setVisible(true);
    btItemID_->setVisible(true);
    cmdTrx_->setEnabled(true);
    cmdPricing_->setEnabled(true);
    setNavigationEnabled(true);
}

// After a refused save neither the buttons nor the prices are touched, and the user goes on from
// the same state. After a successful one, ItemPrice also tells the user if the item has no default
// price yet.
void frm_SYS_Setup_Items::cmdUpdate_Click()
{
    if (saveItem()) {
        afterItemButtons();
        ItemPrice(kDefaultClause);
    }
}

// Runs on entering and on leaving the adding state and sets the controls for either. The history
// and pricing buttons are off while adding, because both work on an item that is already stored.
void frm_SYS_Setup_Items::afterAddToggle()
{
    const bool adding = isAdding();
    txtFields(0)->setEnabled(adding);
    btItemID_->setVisible(!adding);
    cmdTrx_->setEnabled(!adding);
    cmdPricing_->setEnabled(!adding);
    if (adding) {
        clearPriceBoxes();
        // A new item takes the category it is shown with.
        if (cbCategory_->count() > 0 && adoPrimaryRS() && adoPrimaryRS()->hasCurrent()) {
            cbCategory_->setCurrentIndex(0);
            // The value is set in the recordset directly because a list already standing at its
            // first entry sends no change signal, and the new row would then be left without the
            // category on screen.
            adoPrimaryRS()->setValue(QStringLiteral("INV ITEM Category"), cbCategory_->itemText(0));
        }
        txtFields(0)->setFocus();
    } else {
        cmdUpdate->setVisible(true);
        // Adding cleared the price boxes, so the prices of the item that is current again are read
        // back.
        ItemPrice(kDefaultClause);
    }
    // The row now shown may have another type than the one before, in either direction.
    showSetupButton();
}

// An empty recordset is left alone. The actual removal is passed as a function to
// DeleteCurrentRecord and uses the key of the current row, not the text in the box.
void frm_SYS_Setup_Items::cmdDelete_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return;
    BusyCursor busy;
    try {
        // The first item is never deleted here, nor one that stock, movements, an assembly or a document
        // in hand still needs; the item's price breaks stay.
        Primary_Function::DeleteCurrentRecord(*rs, QStringLiteral("Item"), {},
                                              [&] { return Inventory_Module::DeleteItem(connection(), rs->text(kItemId)); });
    } catch (const DbError& e) {
        // The normal pointer is put back before the message, which would otherwise wait for an
        // answer under the busy cursor.
        busy.restore();
        showError(e.text());
    }
}

void frm_SYS_Setup_Items::btItemID_Click()
{
    try {
        frm_LookupItem::lookup(this, adoPrimaryRS());
    } catch (const DbError& e) {
        showError(e.text());
    }
    // Runs after a failed lookup as well, so the prices and the Setup button agree with whichever
    // item is current.
    ItemPrice(kDefaultClause);
    showSetupButton();
}

void frm_SYS_Setup_Items::accountButton_Click(int code)
{
    frm_LookupCOA::lookup(this, code);
    // The codes 6, 7 and 8 lead back to boxes 8, 9 and 10. The focus returns to the box whose
    // button was pressed, whether or not an account was chosen.
    if (QWidget* box = txtFields(code + 2))
        box->setFocus();
}

void frm_SYS_Setup_Items::btItemVen_Click()
{
    // The lookup gets the window itself, so what it fills in is its own affair; this method only
    // returns the focus to the Vendor ID box.
    if (const Lookup& lookup = vendorLookup())
        lookup(*this);
    txtFields(6)->setFocus();
}

// Goes through three stages: save the item, let the user edit its price breaks, then copy the
// default break back into the item. A failed save does not end the method by itself; the checks
// that follow decide whether pricing can open.
void frm_SYS_Setup_Items::cmdPricing_Click()
{
    // Saves what is pending first, without Update's "pricing is empty" notice: the pricing window that
    // follows is where the prices are set.
    if (saveItem())
        afterItemButtons();
    if (boxText(0).isEmpty() || boxText(1).isEmpty()) {
        Messages::show(QStringLiteral("Please select Item ID first before continue or item description is empty"),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    Recordset* rs = adoPrimaryRS();
    // A new item whose save was refused is still being added and ends here, so no price breaks are
    // entered for an item that is not stored.
    if (!rs || !rs->isOpen() || isAdding() || !rs->hasCurrent())
        return;
    ItemID = boxText(0);
    ItemDescription = boxText(1);
    {
        // exec returns only when the pricing window is closed, and the block then destroys it, so
        // the default break is read after the editing is over.
        frm_SYS_Setup_Items_FrPricing pricing(this);
        pricing.OpenPricing(ItemID, ItemDescription);
        pricing.exec();
    }
    // The item takes the unit and price of its one default break.
    try {
        // If no such break comes back, the item keeps the unit and price it had and is not
        // written.
        if (const auto d = ItemPricing::SoleDefault(connection(), ItemID)) {
            rs->setValue(QStringLiteral("INV ITEM Unit"), d->unit);
            rs->setValue(QStringLiteral("INV ITEM Price"), QVariant::fromValue(d->price));
            // Stays inside the try because writeItem passes database errors on to its caller.
            writeItem();
        }
    } catch (const DbError& e) {
        showError(e.text());
    }
    // Outside the try, so the boxes are renewed after an error too. If the item still has no
    // default break, this is where the user is told.
    ItemPrice(kDefaultClause);
}

// Nothing is saved first: the history is that of the Item ID on screen, and pending changes stay
// pending while it is open.
void frm_SYS_Setup_Items::cmdTrx_Click()
{
    if (boxText(0).isEmpty()) {
        Messages::show(QStringLiteral("Please select Item ID first before continue"), QStringLiteral("Information"),
                       Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    ItemID = boxText(0);
    frm_SYS_Setup_Items_FrTranx history(this);
    history.OpenHistory(ItemID);
    history.exec();
}

void frm_SYS_Setup_Items::cmdSetup_Click()
{
    // Unlike the pricing and history windows, which live on the stack for one run, this one is
    // obtained from Forms and must not be deleted here.
    frm_SYS_Setup_Items_Assemblies* assemblies = Forms::get<frm_SYS_Setup_Items_Assemblies>();
    assemblies->OpenAssemblies(boxText(0));
    Forms::showForm(assemblies);
}

// Rewrites the Standard Cost as currency when the focus leaves its box: 1234.5 becomes $1,234.50.
// An empty box is left empty. The event is always passed on to the base window, so normal focus
// handling goes on.
bool frm_SYS_Setup_Items::eventFilter(QObject* watched, QEvent* event)
{
    // Waits until the window is loaded, so focus changes while it is being opened do not touch the
    // box.
    if (event->type() == QEvent::FocusOut && isLoaded()) {
        if (watched == txtFields(16) && !boxText(16).isEmpty() && binder().refusalOf(txtFields(16)).isEmpty()) {
            // A cost the box refuses is left as typed, for its refusal to name.
            if (const auto m = DisplayText::parseAmount(boxText(16)))
                setBoxText(16, m->toCurrencyString());
        }
    }
    return RecordForm::eventFilter(watched, event);
}

// Besides dropping the chart, this is the last look at the item on screen: it warns if there is no
// price and otherwise records in the checklist whether the item has price breaks.
void frm_SYS_Setup_Items::unloading()
{
    chart_.clear();
    chartCount_ = 0;
    // A window with no stored item on it (none yet, or a new one not saved) has nothing to price.
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof() || !rs->hasCurrent() || rs->editMode() == Recordset::EditMode::Add)
        return;
    // Box 0 holds the unit of the default break, so an empty one is taken as no price set. The
    // method then ends early and leaves the checklist flag as it was.
    if (txtPrice_[0]->text().isEmpty()) {
        Messages::show(QStringLiteral("You have to set the item price, skipping this step might generate an error in the future."),
                       QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok, this);
        return;
    }
    // The checklist's "Items" says whether the item on screen has price breaks.
    QSqlQuery q = connection().query(QStringLiteral("SELECT COUNT(*) FROM [INV Items Break] WHERE ") + ItemPricing::breaksOf(),
                                     {boxText(0)});
    // Any break counts here, default or not: three rows give true and none gives false.
    const bool hasBreaks = q.next() && q.value(0).toLongLong() > 0;
    // Ends the reading statement before the flag is written over the same connection.
    q.finish();
    Primary_SUB::SetChecklistFlag(connection(), QStringLiteral("Items"), hasBreaks, 0);
}
