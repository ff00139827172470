// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Tax_Authorities.h"

#include "lookups/HandBack.h"
#include "platform/db/DbError.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Messages.h"
#include "setup/SetupPickList.h"
#include "setup/engine/Tax_Module.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Rows are read through projSYSSetupTax but written to the table SYS Tax, where SYS TAX ID finds
// the row. The box numbers 0, 1, 7 and 10 are handles with gaps, and the methods below use them
// directly, so renumbering a box means changing those calls as well.
RecordForm::Config taxAuthoritiesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_SYS_Setup_Tax_Authorities");
    c.caption = QStringLiteral("Tax Authorities");
    c.variant = RecordForm::Variant::Full;
    c.extendedAdd = true;
    c.source = QStringLiteral("projSYSSetupTax");
    c.updateTable = QStringLiteral("SYS Tax");
    c.keyFields = {QStringLiteral("SYS TAX ID")};
    c.boxes = {{0, QStringLiteral("SYS TAX ID"), QStringLiteral("Tax ID")},
               {1, QStringLiteral("SYS TAX Description"), QStringLiteral("Description")},
               {7, QStringLiteral("SYS TAX Percent"), QStringLiteral("Percent")},
               {10, QStringLiteral("SYS TAX Account"), QStringLiteral("Account")}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Tax Authorities");
    c.checklistColumn = QStringLiteral("Tax Authorities");
    c.duplicateMessage = QStringLiteral("Method with that description already exists, enter different description!");
    c.focusKeyOnAdd = false;
    c.deleteQuestion = {QStringLiteral("Are you sure that you want to delete current record?"), QStringLiteral("Confirm Delete")};
    c.emptyListLocksButtons = true;
    return c;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

} // namespace

frm_SYS_Setup_Tax_Authorities::frm_SYS_Setup_Tax_Authorities(QWidget* parent) : RecordForm(taxAuthoritiesConfig(), parent)
{
    auto pictureButton = [this](const QString& name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        // Qt makes push buttons in a dialog auto-default, and Enter typed in a box could then open
        // a pick list.
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        return b;
    };
    btItemID = pictureButton(QStringLiteral("btItemID"));
    btItemCostOfSales = pictureButton(QStringLiteral("btItemCostOfSales"));
    // Known by what they do: the Account box takes no typing, so its button is the way to the account.
    btItemID->setAccessibleName(QStringLiteral("Choose Tax ID"));
    btItemCostOfSales->setAccessibleName(QStringLiteral("Choose Account"));
    placeBeside(0, btItemID);
    placeBeside(10, btItemCostOfSales);
    connect(btItemID, &QPushButton::clicked, this, [this] { btItemID_Click(); });
    connect(btItemCostOfSales, &QPushButton::clicked, this, [this] { btItemCostOfSales_Click(); });
    // The percent keeps what was typed; a text that is no rate from 0 to 100 is refused when the box is
    // left, naming it.
    binder().setLimits(txtFields(7), FieldBinder::percentRate());

    // Update and Delete add their own tests in front of the template's.
    disconnect(cmdUpdate, &QPushButton::clicked, this, nullptr);
    // With nullptr as the slot, everything that connects this signal to this form is removed. That
    // has to come before the new connections, which would otherwise be removed too; without it the
    // template's handler would run beside the one with the tests.
    disconnect(cmdDelete, &QPushButton::clicked, this, nullptr);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Click(); });
}

void frm_SYS_Setup_Tax_Authorities::afterBind()
{
    // The account comes from the pick list only.
    binder().setReadOnly(txtFields(10), true);
}

// The Tax ID can be typed only while a row is being added, so the key of a stored row stays as it
// is. The pick button works the other way round, because it would move the form off the unfinished
// new row.
void frm_SYS_Setup_Tax_Authorities::afterAddToggle()
{
    if (QWidget* key = txtFields(0))
        key->setEnabled(isAdding());
    btItemID->setEnabled(!isAdding());
}

void frm_SYS_Setup_Tax_Authorities::afterSave()
{
    // Ends the lock that afterAddToggle put on the button while a row was being added.
    btItemID->setEnabled(true);
}

// The tests run in a fixed order and the first that fails ends the update with its own message,
// before anything is stored. The template's Update runs only when all have passed.
void frm_SYS_Setup_Tax_Authorities::Update_Click()
{
    if (!isNumber(boxText(7))) {
        Messages::show(QStringLiteral("Please enter number into percent textbox"), QStringLiteral("Validation Error"), Messages::Icon::None,
                       Messages::Buttons::Ok, this);
        return;
    }
    // The text is known to be a number by now. The message quotes what was typed, and the focus
    // goes back to the percent so that it can be corrected.
    if (DisplayText::hasMoreDigitsThanANumber(boxText(7))) {
        Messages::show(DisplayText::moreDigitsMessage(boxText(7), QStringLiteral("Percent")), QStringLiteral("Validation Error"),
                       Messages::Icon::None, Messages::Buttons::Ok, this);
        txtFields(7)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (boxText(0).trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Cannot insert empty TaxID!!!"), QStringLiteral("WENDREL Team Information!"),
                       Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    Recordset* rs = adoPrimaryRS();
    // An empty table has nothing to store unless a first row is just being added, so a count of 0
    // passes only in Add mode.
    if (!rs || !rs->isOpen() || (rs->recordCount() == 0 && rs->editMode() != Recordset::EditMode::Add))
        return;
    cmdUpdate_Click();
}

void frm_SYS_Setup_Tax_Authorities::Delete_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen())
        return;
    try {
        // A group's tax would lose one of its parts without a word: the authority stays while listed.
        if (rs->recordCount() > 0 && rs->hasCurrent() && rs->editMode() == Recordset::EditMode::None) {
            // The question is asked with the ID held in the row, not with the text of the box. A
            // returned value is the text of the refusal and ends the delete; an empty result lets
            // it go on. A row that is being added or edited skips this question.
            if (const auto refusal = Tax_Module::AuthorityDeleteRefusal(connection(), rs->text(QStringLiteral("SYS TAX ID")))) {
                Messages::show(*refusal, QStringLiteral("Delete Error."), Messages::Icon::Critical, Messages::Buttons::Ok, this);
                return;
            }
        }
    } catch (const DbError& e) {
        // If the question itself fails, nobody knows whether the authority is still listed, so the
        // delete stops here as well.
        showError(e.text());
        return;
    }
    // The template asks the configured "Confirm Delete" question, so the user is not asked to
    // confirm a delete that is refused above.
    cmdDelete_Click();
}

void frm_SYS_Setup_Tax_Authorities::btItemID_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen())
        return;
    // The list reads from the same source as the form, so the ID picked from it can be looked for
    // among the form's own rows.
    const PickListConfig c = SetupPickList::list(QStringLiteral("Lookup - Tax"), QStringLiteral("SYS Tax"),
                                                 QStringLiteral("SELECT [SYS TAX ID], [SYS TAX Description] FROM [projSYSSetupTax]"),
                                                 QStringLiteral("SYS TAX ID"),
                                                 {pickColumn(QStringLiteral("Tax ID"), QStringLiteral("SYS TAX ID")),
                                                  pickColumn(QStringLiteral("Description"), QStringLiteral("SYS TAX Description"))},
                                                 QStringLiteral("tax"));
    const std::optional<PickRow> row = SetupPickList::pick(this, c);
    // Leaving the list without a choice keeps the form on its present row.
    if (!row)
        return;
    try {
        // Picking moves the form to the row with the chosen key; it does not write the ID into the
        // box.
        HandBack::moveToKey(*rs, QStringLiteral("SYS TAX ID"), row->value(QStringLiteral("SYS TAX ID")));
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Tax_Authorities::btItemCostOfSales_Click()
{
    // The account box is read-only to the user, so its text is set from code, from the first
    // column of the chosen row. Without a choice the old account stays. The focus goes to the box
    // in both cases.
    const std::optional<PickRow> row = SetupPickList::pick(this, SetupPickList::accounts());
    if (row)
        setBoxText(10, row->text(0));
    if (QWidget* w = txtFields(10))
        w->setFocus();
}
