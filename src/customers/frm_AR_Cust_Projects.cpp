// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/frm_AR_Cust_Projects.h"

#include "common/Primary_FunctionForms.h"
#include "common/SetupControls.h"
#include "customers/CustomerWindows.h"
#include "customers/engine/Project_Module.h"
#include "lookups/AllLookup.h"
#include "lookups/HandBack.h"
#include "platform/db/DbError.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

// The key column, used for the form's key, box 0, finding a new record after saving and
// recalculating.
const QString kProjectId = QStringLiteral("PROJ ID");

// Describes the form to RecordForm. The first number of a box is its index for txtFields() and
// boxText(), not its column position: the customer is box 6 though its column comes last in the
// select. Index 5 is left out because the project type is a choice list that the constructor adds.
RecordForm::Config custProjectsConfig()
{
    const DisplayFormat money = DisplayFormat::currency();
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_AR_Cust_Projects");
    c.caption = QStringLiteral("Projects");
    c.variant = RecordForm::Variant::Full;
    // [PROJ Type] has no entry among the boxes but must be selected, since afterBind() binds the
    // choice list to it. The first three columns are also the ones that the captions in
    // cmdProjectID_Click() describe.
    c.source = QStringLiteral("select [PROJ ID],[PROJ Name],[PROJ Project Manager],[PROJ Start Date],"
                              "[PROJ Completion Date],[PROJ Type],[PROJ Description],[PROJ Notes],"
                              "[PROJ Estimated Cost],[PROJ Actual Cost],[PROJ Estimated Revenue],"
                              "[PROJ Actual Revenue],[PROJ Customer ID] from [PROJ Projects] Order by [PROJ ID]");
    c.updateTable = QStringLiteral("PROJ Projects");
    c.keyFields = {kProjectId};
    c.boxes = {{0, kProjectId, QStringLiteral("Project ID")},
               {1, QStringLiteral("PROJ Name"), QStringLiteral("Project Name")},
               {3, QStringLiteral("PROJ Project Manager"), QStringLiteral("Project Manager")},
               {4, QStringLiteral("PROJ Start Date"), QStringLiteral("Start Date"), DisplayFormat::shortDate()},
               {12, QStringLiteral("PROJ Completion Date"), QStringLiteral("End Date"), DisplayFormat::shortDate()},
               {6, QStringLiteral("PROJ Customer ID"), QStringLiteral("Customer ID")},
               {7, QStringLiteral("PROJ Description"), QStringLiteral("Project Description"), {}, true},
               {2, QStringLiteral("PROJ Notes"), QStringLiteral("Notes"), {}, true},
               {8, QStringLiteral("PROJ Estimated Cost"), QStringLiteral("Estimated Cost"), money},
               {9, QStringLiteral("PROJ Estimated Revenue"), QStringLiteral("Estimated Revenue"), money},
               {10, QStringLiteral("PROJ Actual Cost"), QStringLiteral("Actual Cost"), money},
               {11, QStringLiteral("PROJ Actual Revenue"), QStringLiteral("Actual Revenue"), money}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Projects");
    c.checklistColumn = QStringLiteral("Projects");
    return c;
}

// Takes the amount without its sign and puts parentheses around it, so -250 shows as 250 in
// parentheses. Zero is not below Money() and is shown plain.
QString signedMoney(Money m)
{
    // "$#,##0.00;($#,##0.00)": a negative amount in parentheses.
    return m < Money() ? QStringLiteral("(") + m.abs().toCurrencyString() + QStringLiteral(")") : m.toCurrencyString();
}

} // namespace

// The base builds the project's own boxes from the configuration; this adds the pickers, the type
// list, the customer lines, the computed figures and the extra buttons. Nothing is read from the
// database here: the types are loaded in afterBind().
frm_AR_Cust_Projects::frm_AR_Cust_Projects(QWidget* parent) : RecordForm(custProjectsConfig(), parent)
{
    // The estimates keep what was typed; a text that is no amount is refused when the box is left, naming
    // it. (The actual figures are ReCalculate's.)
    for (int i : {8, 9})
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());
    btCust = SetupControls::pictureButton(this, QStringLiteral("btCust"));
    placeBeside(6, btCust);
    cmdProjectID = SetupControls::pictureButton(this, QStringLiteral("cmdProjectID"));
    placeBeside(0, cmdProjectID);
    // Boxes 4 and 12 are the start and end dates. The index is captured by value, so that each
    // button still knows its own box after the loop has ended.
    for (int i : {4, 12}) {
        QPushButton* b = SetupControls::pictureButton(this, QStringLiteral("cmdDate(%1)").arg(i));
        placeBeside(i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDate_Click(i); });
    }

    auto* extra = new QGridLayout;
    // LoadProjectTypes() finds this label again by its object name, so the two texts must stay the
    // same.
    extra->addWidget(SetupControls::label(this, QStringLiteral("lblLabels(5)"), QStringLiteral("Project Type")), 0, 0);
    cbfields_ = SetupControls::choiceList(this, QStringLiteral("cbfields"));
    extra->addWidget(cbfields_, 0, 1);
    btcbRefresh = SetupControls::pictureButton(this, QStringLiteral("btcbRefresh"));
    btcbRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    extra->addWidget(btcbRefresh, 0, 2);
    extra->addWidget(new QLabel(QStringLiteral("Customer Name"), this), 1, 0);
    lblName_ = SetupControls::label(this, QStringLiteral("lblfields(0)"), QString());
    extra->addWidget(lblName_, 1, 1);
    extra->addWidget(new QLabel(QStringLiteral("Customer Phone"), this), 2, 0);
    lblPhone_ = SetupControls::label(this, QStringLiteral("lblfields(1)"), QString());
    extra->addWidget(lblPhone_, 2, 1);
    // Variances and nets: computed, never stored.
    const struct {
        // The order is fixed: computed() turns index 15 to 19 into position 0 to 4 of computed_,
        // and ShowProjectTotals() fills the boxes by position. A figure inserted in the middle
        // would shift those after it.
        int index;
        const char* caption;
    } computed[] = {{15, "Cost Variance"}, {16, "Revenue Variance"}, {17, "Estimated Net"}, {18, "Actual Net"}, {19, "Net Variance"}};
    // Rows 0 to 2 already hold the project type, the customer name and the phone.
    int row = 3;
    for (const auto& c : computed) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFields(%1)").arg(c.index));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        computed_ << e;
        extra->addWidget(new QLabel(QString::fromLatin1(c.caption), this), row, 0);
        extra->addWidget(e, row, 1);
        ++row;
    }
    // The type, the customer and the figures beside the project's own boxes: one above the other they are
    // taller than a laptop's screen leaves the window, and the buttons would be out of reach.
    QGridLayout* boxes = boxGrid();
    auto* figures = new QVBoxLayout;
    figures->setContentsMargins(12, 0, 0, 0);
    figures->addLayout(extra);
    figures->addStretch();
    // The column count taken before the insertion is the first free column, and the row span
    // covers the rows present so far, so the figures stand to the right of all the boxes.
    boxes->addLayout(figures, 0, boxes->columnCount(), boxes->rowCount(), 1);

    auto* buttons = new QHBoxLayout;
    ReCalcButton = new QPushButton(QStringLiteral("ReCalculat&e"), this);
    ReCalcButton->setObjectName(QStringLiteral("ReCalcButton"));
    TransButton = new QPushButton(QStringLiteral("Tra&nsactions"), this);
    TransButton->setObjectName(QStringLiteral("TransButton"));
    buttons->addWidget(ReCalcButton);
    buttons->addWidget(TransButton);
    buttons->addStretch();
    contentLayout()->insertLayout(1, buttons);
    // The estimated and actual amounts line up on the right like the computed figures. The cast
    // skips a box that is not a single-line edit.
    for (int i : {8, 9, 10, 11})
        if (auto* e = qobject_cast<QLineEdit*>(txtFields(i)))
            e->setAlignment(Qt::AlignRight);

    connect(btCust, &QPushButton::clicked, this, [this] { btCust_Click(); });
    connect(cmdProjectID, &QPushButton::clicked, this, [this] { cmdProjectID_Click(); });
    connect(btcbRefresh, &QPushButton::clicked, this, [this] { btcbRefresh_Click(); });
    connect(ReCalcButton, &QPushButton::clicked, this, [this] { ReCalcButton_Click(); });
    connect(TransButton, &QPushButton::clicked, this, [this] { TransButton_Click(); });
    // Drops the connections from these two clicks to this form made so far, so that one click does
    // not run an earlier handler as well as the one below. This must stay before the two connects
    // that follow, or it would remove them too.
    disconnect(cmdUpdate, &QPushButton::clicked, this, nullptr);
    disconnect(cmdDelete, &QPushButton::clicked, this, nullptr);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Click(); });
    resize(900, 760);
}

// Index 17, for instance, gives computed_[2], the estimated net; an index outside 15 to 19 gives
// null, which the caller has to expect.
QLineEdit* frm_AR_Cust_Projects::computed(int index) const
{
    return index >= 15 && index <= 19 ? computed_[index - 15] : nullptr;
}

// Runs the steps that need the bound recordset. A DbError from loading the types is not caught
// here and goes to the caller.
void frm_AR_Cust_Projects::afterBind()
{
    LoadProjectTypes();
    binder().bind(cbfields_, QStringLiteral("PROJ Type"));
    // These boxes are not typed into: the dates have calendar buttons, the customer has the
    // lookup, and the actual amounts come from ReCalculate. The project ID is the exception, as
    // afterAddToggle() opens it while a record is being added.
    for (int i : {0, 4, 6, 10, 11, 12})
        binder().setReadOnly(txtFields(i), true);
    // Keeps the customer and the figures in step with the record shown. A record being added is
    // left out, because afterAddToggle() has just cleared them for it.
    connect(adoPrimaryRS(), &Recordset::moveComplete, this, [this] {
        if (!isAdding() && adoPrimaryRS()->hasCurrent())
            ShowProjectTotals();
    });
    // The tests run from left to right and stop at the first that fails. The count keeps the
    // message away while no project types are set up, when no entry could be chosen.
    connect(cbfields_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (Primary_Function::ComboLeft(cbfields_) && Primary_Function::ValidateComboText(cbfields_) && cbfields_->count() > 0)
            Primary_Function::NoSuchSelection(cbfields_);
    });
    // A record that became current before the connection above was made has not triggered it, so
    // its figures are shown here.
    if (adoPrimaryRS()->hasCurrent())
        ShowProjectTotals();
}

// Also called by the refresh button, so that types added elsewhere meanwhile can be chosen without
// reopening the window.
void frm_AR_Cust_Projects::LoadProjectTypes()
{
    Primary_Function::FillComboFromSql(cbfields_, qobject_cast<QLabel*>(findChild<QLabel*>(QStringLiteral("lblLabels(5)"))),
                                       QStringLiteral("select [LIST PROJECT Types] as Projects from [LIST Project Types]"));
}

void frm_AR_Cust_Projects::btcbRefresh_Click()
{
    try {
        LoadProjectTypes();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

// Looks up name, phone and extension one by one, ignoring letter case in the ID. Database errors
// are left to the callers, ShowProjectTotals() and btCust_Click(), which both report them. Without
// an ID both lines are cleared, so the previous project's customer does not stay on screen.
void frm_AR_Cust_Projects::showCustomer()
{
    const QString id = boxText(6).trimmed();
    if (id.isEmpty()) {
        lblName_->clear();
        lblPhone_->clear();
        return;
    }
    const QString where = QStringLiteral("LOWER([AR CUST Customer ID]) = LOWER(?)");
    lblName_->setText(
        Primary_Function::LookupField(QStringLiteral("[AR CUST Name]"), QStringLiteral("[AR Customer]"), where, {id}).toString());
    // The " Ext. " is put in whether or not there is an extension: 5550100 and 12 give "5550100
    // Ext. 12".
    lblPhone_->setText(
        Primary_Function::LookupField(QStringLiteral("[AR CUST Phone]"), QStringLiteral("[AR Customer]"), where, {id}).toString()
        + QStringLiteral(" Ext. ")
        + Primary_Function::LookupField(QStringLiteral("[AR CUST Phone Ext]"), QStringLiteral("[AR Customer]"), where, {id}).toString());
}

void frm_AR_Cust_Projects::clearTotals()
{
    for (QLineEdit* e : std::as_const(computed_))
        e->clear();
}

// Reads the four amounts from the current record, not from the text of the boxes. Runs on a move
// to another record, after binding and after ReCalculate.
void frm_AR_Cust_Projects::ShowProjectTotals()
{
    // Caught separately, so that a failed customer lookup is reported and the figures below are
    // still worked out.
    try {
        showCustomer();
    } catch (const DbError& e) {
        showError(e.text());
    }
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->hasCurrent())
        return;
    const Money estCost = rs->money(QStringLiteral("PROJ Estimated Cost"));
    const Money estRevenue = rs->money(QStringLiteral("PROJ Estimated Revenue"));
    const Money actCost = rs->money(QStringLiteral("PROJ Actual Cost"));
    const Money actRevenue = rs->money(QStringLiteral("PROJ Actual Revenue"));
    // Variances are estimate less actual, nets are revenue less cost. With cost estimated at 1,000
    // and actually 1,200, and revenue estimated at 3,000 and actually 2,900, the cost variance is
    // -200, the revenue variance 100, the estimated net 2,000 and the actual net 1,700.
    computed_[0]->setText(signedMoney(estCost - actCost));
    computed_[1]->setText(signedMoney(estRevenue - actRevenue));
    computed_[2]->setText(signedMoney(estRevenue - estCost));
    computed_[3]->setText(signedMoney(actRevenue - actCost));
    // Estimated net less actual net: 2,000 - 1,700 = 300 in the example above. A positive result
    // therefore means that the project earned less than estimated.
    const Money netVariance = (estRevenue - estCost) - (actRevenue - actCost);
    // This figure shows a negative amount with a leading minus sign, unlike the four above with
    // their parentheses.
    computed_[4]->setText(netVariance < Money() ? QStringLiteral("-") + netVariance.abs().toCurrencyString()
                                                : netVariance.toCurrencyString());
}

// Switches the form between adding and browsing. The project ID can be typed only while adding,
// since it is the key by which the record is found.
void frm_AR_Cust_Projects::afterAddToggle()
{
    const bool adding = isAdding();
    binder().setReadOnly(txtFields(0), !adding);
    if (adding) {
        lblName_->clear();
        lblPhone_->clear();
        clearTotals();
        btCust->setEnabled(true);
        cmdUpdate->setEnabled(true);
    } else if (adoPrimaryRS()->recordCount() == 0) {
        btCust->setEnabled(false);
    }
    // These four work on a stored record, which does not exist yet while one is being added.
    for (QPushButton* b : {cmdDelete, cmdRefresh, ReCalcButton, TransButton})
        b->setEnabled(!adding);
}

// The record is stored now, so its key is locked again and the buttons that need a stored project
// come back.
void frm_AR_Cust_Projects::afterSave()
{
    binder().setReadOnly(txtFields(0), true);
    for (QPushButton* b : {cmdDelete, cmdRefresh, cmdProjectID, ReCalcButton, TransButton, btCust})
        b->setEnabled(true);
}

// Wraps the base form's update with a check for the ID and, for a new project, a move to the
// record just saved.
void frm_AR_Cust_Projects::Update_Click()
{
    Recordset* rs = adoPrimaryRS();
    // An empty recordset is accepted only while a record is being added; otherwise there is
    // nothing to save.
    if (!rs || !rs->isOpen() || (rs->recordCount() == 0 && rs->editMode() != Recordset::EditMode::Add))
        return;
    if (boxText(0).trimmed().isEmpty()) {
        Messages::show(lblLabels(0)->text() + QStringLiteral(" must be filled. Please try again before Update."),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    // Both are noted before saving, because the update can end the adding state and change what
    // the boxes show.
    const bool wasAdding = isAdding();
    const QString id = boxText(0);
    cmdUpdate_Click();
    // If the form is still adding, the save did not go through and the entry stays as it is.
    // Otherwise the new project is looked up by its ID, so that it is the one shown.
    if (wasAdding && !isAdding()) {
        try {
            HandBack::moveToKey(*rs, kProjectId, id);
        } catch (const DbError& e) {
            showError(e.text());
        }
    }
}

// Deletes the current project and then settles on a neighbour: the next record, or the last one
// when there is no next.
void frm_AR_Cust_Projects::Delete_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0 || !rs->hasCurrent())
        return;
    // A record with pending changes is not deleted; the user has to save or discard them first.
    if (rs->editMode() != Recordset::EditMode::None) {
        Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                       Messages::Icon::Critical, Messages::Buttons::Ok, this);
        return;
    }
    try {
        rs->deleteCurrent();
        rs->moveNext();
        // That was the last project: the buttons that need a record go off, and the recordset is
        // read again. The return skips the positioning below, which needs at least one record.
        if (rs->recordCount() == 0) {
            for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh})
                b->setEnabled(false);
            rs->requery();
            return;
        }
        // Deleting the third of three projects moves past the end, so this goes back to the
        // second.
        if (rs->eof())
            rs->moveLast();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

// Has the engine total the project's posted lines and store the result, then shows the new
// amounts. Not available while adding, as there is no stored row to update.
void frm_AR_Cust_Projects::ReCalcButton_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || !rs->hasCurrent() || isAdding())
        return;
    try {
        // Pending changes are saved first, because the requery below reads the records afresh from
        // the database.
        if (rs->editMode() != Recordset::EditMode::None)
            rs->update();
        Project_Module::Recalculate(connection(), rs->text(kProjectId));
        // Recalculate() writes to the table with its own UPDATE, past this recordset, which would
        // go on showing the old actual amounts without being read again.
        rs->requery();
        ShowProjectTotals();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

// Opens the list of sales documents with lines charged to the project in box 0.
void frm_AR_Cust_Projects::TransButton_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (rs && rs->hasCurrent())
        CustomerWindows::openProjectDrill(this, boxText(0));
}

// Whatever the lookup leaves in the customer box is used afterwards: if an ID is there, the name
// and phone are looked up again, even when it has not changed.
void frm_AR_Cust_Projects::btCust_Click()
{
    AllLookup::lookup(this, 37, QStringLiteral("select [AR CUST Customer ID],[AR CUST Name] from [AR Customer]"), {},
                      QStringLiteral("Customer Information"), QStringLiteral("ID//Name"));
    txtFields(6)->setFocus();
    if (!boxText(6).isEmpty()) {
        try {
            showCustomer();
        } catch (const DbError& e) {
            showError(e.text());
        }
    }
}

// Browses the form's own open recordset instead of running a separate query as the customer lookup
// does.
void frm_AR_Cust_Projects::cmdProjectID_Click()
{
    if (adoPrimaryRS() && adoPrimaryRS()->isOpen())
        AllLookup::browse(adoPrimaryRS(), QStringLiteral("Projects"), QStringLiteral("ID//Name//Manager"));
}

// The constructor connects this for 4 and 12 only; an index other than 4 is treated as the end
// date.
void frm_AR_Cust_Projects::cmdDate_Click(int index)
{
    Menu_Calendar::PickFor(index == 4 ? 1600 : 1610);
}
