// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/frm_GL_Entry.h"

#include "common/NoticeBox.h"
#include "common/PostingShown.h"
#include "companydata/SessionValues.h"
#include "ledger/GL_ModuleShown.h"
#include "ledger/engine/GL_Entry_Module.h"
#include "ledger/engine/GL_Module.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupGL.h"
#include "lookups/frm_LookupProject.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Utility_Module.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

using K = DocumentConfig::Kind;

namespace {

const QString kDate = QStringLiteral("txtFields(0)");
const QString kNumber = QStringLiteral("txtFields(1)");
const QString kExtNumber = QStringLiteral("txtFields(2)");
const QString kReference = QStringLiteral("txtFields(3)");
const QString kBalance = QStringLiteral("txtFields(4)");
const QString kDescription = QStringLiteral("txtFields(5)");
const QString kCreditTotal = QStringLiteral("txtFields(8)");
const QString kDebitTotal = QStringLiteral("txtFields(9)");
const QString kType = QStringLiteral("cbfields(6)");
const QString kReverse = QStringLiteral("cmdReverse");

// The line columns with pick lists.
constexpr int kJournalAccountColumn = 0, kJournalProjectColumn = 3;

// A header box with its label "lblLabels(n)", one to a row.
DocumentConfig::Field entryBox(const QString& control, int label, const QString& caption, const QString& column, K kind, int row)
{
    DocumentConfig::Field f;
    f.control = control;
    f.label = caption;
    f.labelName = QStringLiteral("lblLabels(%1)").arg(label);
    f.field = column;
    f.kind = kind;
    f.row = row;
    return f;
}

DocumentConfig::LineColumn lineColumn(const QString& caption, const QString& column, bool amount)
{
    DocumentConfig::LineColumn c;
    c.column.caption = caption;
    c.column.field = column;
    if (amount) {
        c.column.format = DisplayFormat::currency();
        c.column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.typed = true;
    }
    return c;
}

} // namespace

DocumentConfig frm_GL_Entry::makeConfig()
{
    DocumentConfig c;
    c.formName = QStringLiteral("frm_GL_Entry");
    c.caption = GL_Entry_Module::kCaption;
    c.emptyName = GL_Entry_Module::kCaption;
    c.documentFrame = false;
    c.calculationButton = false;
    c.cancelCaption = QStringLiteral("&Cancel");
    c.loadFailureNamesWindow = true;

    c.tables = {QStringLiteral("GL Transaction"),   QStringLiteral("GL TRANS Number"),    QStringLiteral("GL Transaction Detail"),
                QStringLiteral("GL TRANSD Number"), QStringLiteral("GL TRANS Posted YN"), QString()};
    c.headerColumns = {QStringLiteral("GL TRANS Document #"),   QStringLiteral("GL TRANS Type"),
                       QStringLiteral("GL TRANS Date"),         QStringLiteral("GL TRANS Reference"),
                       QStringLiteral("GL TRANS Number"),       QStringLiteral("GL TRANS Posted YN"),
                       QStringLiteral("GL TRANS Recurring YN"), QStringLiteral("GL TRANS Description"),
                       QStringLiteral("GL TRANS Source")};
    c.extNumberField = QStringLiteral("GL TRANS Document #");
    c.extNumberPrefix = LedgerSources::JournalEntry.prefix;
    c.linesOrderBy = QStringLiteral("[GL TRANSD ID]");
    c.lockedMessage = GL_Entry_Module::kLocked;
    // Two desks adding at once are given one number: the second to save takes the next, and is told.
    c.renumberedNotice = DocumentForm::kRenumberedNotice;

    // One box to a row, in tab order.
    QList<DocumentConfig::Field>& f = c.fields;
    int row = 0;
    f << entryBox(kDate, 0, QStringLiteral("Date:"), QStringLiteral("GL TRANS Date"), K::Date, row++);
    f.last().button = QStringLiteral("cmdDate(20)");
    // The database numbers the entries.
    f << entryBox(kNumber, 1, QStringLiteral("Document No:"), QStringLiteral("GL TRANS Number"), K::Text, row++);
    f.last().readOnly = true;
    f << entryBox(kExtNumber, 2, QStringLiteral("Ext Document No:"), QStringLiteral("GL TRANS Document #"), K::Text, row++);
    f.last().button = QStringLiteral("cmdLookupGL");
    f.last().buttonCaption = QStringLiteral("Fi&nd");
    f << entryBox(kReference, 3, QStringLiteral("Reference:"), QStringLiteral("GL TRANS Reference"), K::MultiLine, row++);
    f << entryBox(kDescription, 5, QStringLiteral("Description:"), QStringLiteral("GL TRANS Description"), K::MultiLine, row++);
    f << entryBox(kType, 6, QStringLiteral("GL Type:"), QStringLiteral("GL TRANS Type"), K::Combo, row++);
    f.last().listItems = {GL_Entry_Module::kTypeAssembly, GL_Entry_Module::kTypeSystem};
    f.last().listOnly = false;
    // Only posting marks an entry posted.
    f << entryBox(QStringLiteral("chkFields(5)"), 7, QStringLiteral("Posted YN:"), QStringLiteral("GL TRANS Posted YN"), K::Check, row++);
    f.last().readOnly = true;
    f << entryBox(QStringLiteral("chkFields(0)"), 10, QStringLiteral("Recurring Entry::"), QStringLiteral("GL TRANS Recurring YN"),
                  K::Check, row - 1);
    f.last().besidePrevious = true;
    // The totals are computed, never typed.
    for (const auto& [control, label, caption] :
         {std::tuple{kDebitTotal, 9, "Debit Total:"}, std::tuple{kCreditTotal, 8, "Credit Total:"}, std::tuple{kBalance, 4, "Balance:"}}) {
        f << entryBox(control, label, QString::fromLatin1(caption), QString(), K::Text, row++);
        f.last().readOnly = true;
    }

    // Required on Save and Post, in the order of the boxes' indexes; an empty type becomes "System".
    const QString empty = QStringLiteral("There is an empty data in ");
    for (const QString& box : {kDate, kReference, kBalance, kDescription, kCreditTotal, kDebitTotal})
        for (const DocumentConfig::Field& def : std::as_const(f))
            if (def.control == box)
                c.required << DocumentConfig::Required{box, empty + def.label, {}};
    c.required << DocumentConfig::Required{kType, empty + QStringLiteral("GL Type:"), GL_Entry_Module::kTypeSystem};

    // The account is typed or picked; either way it must be an account of the chart that takes postings.
    auto account = lineColumn(QStringLiteral("Account No"), QStringLiteral("GL TRANSD Account"), false);
    account.typed = true;
    account.column.hasButton = true;
    auto project = lineColumn(QStringLiteral("Project"), QStringLiteral("GL TRANSD Project"), false);
    project.column.hasButton = true;
    c.lineColumns = {account, lineColumn(QStringLiteral("Debit Amount"), QStringLiteral("GL TRANSD Debit Amount"), true),
                     lineColumn(QStringLiteral("Credit Amount"), QStringLiteral("GL TRANSD Credit Amount"), true), project};
    c.keyColumn = 0;
    c.keyFirstMessage = QStringLiteral("Please choose the account of this line first.");
    c.keyFirstTitle = QStringLiteral("Error Selection");
    c.keyFirstWhenLeft = true;
    c.linesSaveQuestion = QStringLiteral("This Request will save the data to the database? Are sure to continue");
    c.linesSaveTitle = QStringLiteral("Save GL Entry");

    c.dateButtons = {{QStringLiteral("cmdDate(20)"), 1302, DocumentConfig::DateRole::Other, kDate, false}};
    DocumentConfig::Finder finder{QStringLiteral("cmdLookupGL"), QStringLiteral("Fi&nd"), QString()};
    finder.storesFirst = false;
    c.finders = {finder};
    c.findersHiddenWhileEditing = false;

    c.postButton = QStringLiteral("cmdPost");
    c.postCaption = QStringLiteral("&Post");
    c.commands = {{kReverse, QStringLiteral("Re&verse")}};

    // The window's own failures show the database's text alone.
    c.storeFailureTitle.clear();
    c.storeFailureIcon = Messages::Icon::None;
    c.saveFailurePrefix.clear();
    c.deleteQuestion = QStringLiteral("Are you sure that you want delete current ") + GL_Entry_Module::kCaption + QLatin1Char('?');
    c.firstNotDeletable = QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled");
    c.afterDeleteShowsPrevious = true;
    c.closeQuestionUnderCaption = false;
    return c;
}

std::optional<QString> frm_GL_Entry::nextNumber(Database& db)
{
    return GL_Entry_Module::NextNumber(db);
}

std::optional<QVariant> frm_GL_Entry::chooseDocument(const QString&)
{
    // The entry pick list moves the header recordset itself.
    try {
        frm_LookupGL::lookup(this, adoPrimaryRS());
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    return std::nullopt;
}

bool frm_GL_Entry::deleteStored(Database& db, const QVariant& key, QString* why)
{
    return GL_Entry_Module::DeleteEntry(db, key.toInt(), why);
}

frm_GL_Entry::frm_GL_Entry(QWidget* parent) : DocumentForm(makeConfig(), parent)
{
    load();
    // The window keeps its laid-out size: the lines' columns set its width, so that a new entry (whose
    // header shows fewer buttons) opens as wide as a stored one, its Project column and record label whole.
    // The widths are the columns' own, before the last one stretches into the room left.
    QTableView* lines = grid();
    int width = 2 * lines->frameWidth() + lines->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lines);
    if (lines->verticalHeader()->isVisible())
        width += lines->verticalHeader()->sizeHint().width();
    for (int c = 0; lines->model() && c < lines->model()->columnCount(); ++c)
        width += lines->columnWidth(c);
    lines->setMinimumWidth(width);
}

void frm_GL_Entry::buildKind()
{
    connect(button(kReverse), &QPushButton::clicked, this, &frm_GL_Entry::cmdReverse_Click);
}

void frm_GL_Entry::writeNewDefaults()
{
    QComboBox* type = combo(kType);
    type->setEnabled(true);
    type->setCurrentIndex(1);
    type->setEditText(type->itemText(1));
    setText(kDate, Clock::today().toString(QStringLiteral("MM/dd/yyyy")));
    setText(kReference, GL_Entry_Module::CreatedByReference(gCreatedByUser));
    for (const QString& total : {kCreditTotal, kDebitTotal, kBalance})
        setText(total, QStringLiteral("$0.00"));
}

void frm_GL_Entry::afterLockShown(bool locked)
{
    // A posted entry can be reversed, and its lines can no longer change.
    button(kReverse)->setEnabled(locked && !addingFlag());
    grid()->setEnabled(!locked);
    if (locked)
        combo(kType)->setEnabled(false);
}

void frm_GL_Entry::ShowEntryTotals()
{
    if (!ready() || bindingFlag() || !document()->hasCurrent())
        return;
    GL_Entry_Module::Totals t;
    try {
        t = GL_Entry_Module::EntryTotals(database(), currentKey());
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("GL Entry"), QStringLiteral("ShowEntryTotals"), e, true);
        return;
    }
    // The type of an entry with lines cannot change.
    combo(kType)->setEnabled(t.lines == 0 && !document()->currentLocked());
    setText(kCreditTotal, t.credit.toCurrencyString());
    setText(kDebitTotal, t.debit.toCurrencyString());
    setText(kBalance, t.balance().toCurrencyString());
}

bool frm_GL_Entry::DataValidate()
{
    if (!ready())
        return false;
    GL_Entry_Module::Check check;
    try {
        // The total is the books' figure as it stands now, never the box's text, which another
        // workstation's change to the lines may have left behind.
        const QString debitTotal = GL_Entry_Module::EntryTotals(database(), currentKey()).debit.toCurrencyString();
        check = GL_Entry_Module::DataValidate(database(), text(kDate), text(kDescription), debitTotal);
    } catch (const DbError& e) {
        // The period could not be read (the server lost, say): nothing is posted, and the entry stays.
        Utility_Module::LogError(QStringLiteral("GL Entry"), QStringLiteral("DataValidate"), e, false);
        return false;
    }
    NoticeBox::show(check.notices);
    if (check)
        return true;
    if (!check.refusal.isEmpty())
        Messages::show(check.refusal, GL_Entry_Module::kUnableToPost, Messages::Icon::None, Messages::Buttons::Ok);
    return false;
}

void frm_GL_Entry::postShown()
{
    if (state() != State::Browsing || !CheckEmptyFields() || !DataValidate())
        return;
    // What the window shows is what is posted: the kit stores its pending edits first.
    const QDate date = DisplayText::parseDate(text(kDate));
    const QString extNumber = text(kExtNumber);
    GL_Entry_Module::PostOutcome out;
    const bool posted = postDocument(
        [&](Database& db, const QVariant& key) { return bool(out = GL_Entry_Module::PostEntry(db, key.toInt(), date, extNumber)); });
    // The posting's own messages come once the window's transaction has ended.
    NoticeBox::show(out.notices);
    if (!posted) {
        if (!out.message.isEmpty())
            Messages::show(out.message, out.title, out.databaseError ? Messages::Icon::Critical : Messages::Icon::None,
                           Messages::Buttons::Ok);
        return;
    }
    Messages::show(LedgerMessages::kPosted);
}

void frm_GL_Entry::cmdReverse_Click()
{
    if (!ready())
        return;
    BusyCursor busy;
    bool ok = false;
    // The entry's number as stored, not as its box's text reads.
    const QVariant key = document()->hasCurrent() ? currentKey() : QVariant();
    const int number = key.toInt(&ok);
    GL_Module::ReverseOutcome outcome = GL_Module::ReverseOutcome::Failed;
    if (!ok) {
        Utility_Module::LogError(QStringLiteral("GL Entry"), QStringLiteral("cmdReverse_Click"), QDateTime::currentDateTime(), 13,
                                 QStringLiteral("Type mismatch: \"%1\"").arg(key.toString()), true);
    } else {
        busy.restore();
        outcome = GL_Module::ReverseGLEntry(database(), number, true);
    }
    busy.restore();
    if (outcome == GL_Module::ReverseOutcome::Reversed) {
        Messages::show(QStringLiteral("Reverse OK!"), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        cmdRefresh_Click();
    } else if (outcome == GL_Module::ReverseOutcome::Failed) {
        Messages::show(QStringLiteral("Reverse failed!"), QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
    }
}

void frm_GL_Entry::lineCellTyped(int, int column)
{
    if (column == kJournalAccountColumn)
        CheckLineAccount();
}

void frm_GL_Entry::lineButton(int, int column)
{
    if (column == kJournalAccountColumn)
        LookupAccount();
    else if (column == kJournalProjectColumn)
        LookupProject();
}

void frm_GL_Entry::LookupAccount()
{
    if (!ready())
        return;
    frm_LookupCOA::lookup(this, 18);
    // Before the new line is stored: the list shows the headings too.
    CheckLineAccount();
}

bool frm_GL_Entry::CheckLineAccount()
{
    if (!ready() || !document()->hasCurrent())
        return true;
    Recordset& lines = document()->lines();
    if (!lines.hasCurrent() || lines.editMode() == Recordset::EditMode::None)
        return true;
    const QString field = QStringLiteral("GL TRANSD Account");
    const QString typed = lines.text(field);
    const GL_Entry_Module::LineAccount checked = GL_Entry_Module::CheckLineAccount(database(), typed);
    if (!checked.refusal.isEmpty()) {
        // The line goes back to what it was stored with (a new line is dropped); the message names what
        // was typed, and is the only one: the grid's move off the line is the window's own.
        const bool binding = bindingFlag();
        setBindingFlag(true);
        lines.cancelUpdate();
        setBindingFlag(binding);
        Messages::show(checked.refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        return false;
    }
    if (checked.account != typed)
        lines.setValue(field, checked.account);
    return true;
}

void frm_GL_Entry::LookupProject()
{
    if (!ready())
        return;
    static const HandBackTable targets{
        {0, QStringLiteral("frm_GL_Entry"), {HandBackTarget::cell(QStringLiteral("grdDataGrid"), 3)}, {}, {}, {}},
    };
    QPointer<frm_LookupProject> dialog = Forms::get<frm_LookupProject>();
    dialog->OpenLookupForm(objectName());
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    if (row)
        targets.apply(0, *row, this);
}

void frm_GL_Entry::headerBoxLeft(const QString& name)
{
    if (name == kDate) {
        // Only an empty date takes today's: a typed or stored one is the entry's own. Text that is no date
        // is refused by the box itself (the binder), once, with the focus kept there.
        const QString typed = text(kDate).trimmed();
        if (typed.isEmpty()) {
            setText(kDate, Clock::today().toString(QStringLiteral("MM/dd/yyyy")));
        } else if (const QDate date = DisplayText::parseDate(typed); date.isValid()) {
            if (DisplayText::formatDate(date) != text(kDate))
                setText(kDate, DisplayText::formatDate(date));
        }
    } else if (name == kReference) {
        const QString mark = GL_Entry_Module::CreatedByReference(gCreatedByUser);
        if (!mark.isEmpty() && !text(kReference).contains(mark))
            setText(kReference, text(kReference) + mark);
    } else if (name == kDescription && text(kDescription).trimmed().isEmpty()) {
        BoxRefusal::refuse(control(kDescription), QStringLiteral("Please enter a description of this entry."));
    }
}
