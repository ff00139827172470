// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/InventoryDocumentForm.h"

#include "common/NoticeBox.h"
#include "companydata/SessionValues.h"
#include "inventory/InventoryLines.h"
#include "inventory/engine/PostingChecks.h"
#include "lookups/frm_LookupInventory.h"
#include "lookups/frm_LookupProduct.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"
#include "posting/LedgerMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

using K = DocumentConfig::Kind;

namespace {

// Control names shared by the configuration and the methods below. makeConfig() gives them to the
// controls, and the other methods find the controls by them, so a name is changed here and nowhere
// else.
const QString kDate = QStringLiteral("txtFields(0)");
const QString kDocumentNo = QStringLiteral("txtFields(1)");
const QString kDocumentId = QStringLiteral("txtFields(2)");
const QString kNotes = QStringLiteral("txtFields(3)");
const QString kMemo = QStringLiteral("txtFields(5)");
const QString kTotalCost = QStringLiteral("txtFields(8)");
const QString kTotalQty = QStringLiteral("txtFields(9)");
const QString kType = QStringLiteral("cbfields(6)");
const QString kPosted = QStringLiteral("chkFields(5)");
const QString kPostToGL = QStringLiteral("chkFields(4)");
const QString kLastNumber = QStringLiteral("txtLastNumber");

// Fills in what the fields have in common. Extras such as readOnly, a button or list items are set
// by the caller on the field just appended.
DocumentConfig::Field field(const QString& control, const QString& label, const QString& column, K kind, const QString& group, int row)
{
    DocumentConfig::Field f;
    f.control = control;
    f.label = label;
    f.field = column;
    f.kind = kind;
    f.group = group;
    f.row = row;
    return f;
}

} // namespace

// Turns a Kind into the configuration from which the base class builds the window. It runs while
// the constructor's arguments are being worked out, before the base exists, so it may draw on the
// kind alone and not on the form.
DocumentConfig InventoryDocumentForm::makeConfig(const Kind& kind)
{
    const InventoryDocuments::Tables& t = *kind.tables;
    DocumentConfig c;
    c.formName = kind.formName;
    c.caption = kind.caption;
    c.emptyName = kind.emptyName;
    // Filled by position: header table, key, lines table, the lines' parent column, posted flag,
    // numbering.
    c.tables = {t.header, t.key, t.lines, t.lineParent, t.posted, kind.numbering};
    c.extNumberField = t.extNumber;
    c.linesOrderBy = QStringLiteral("[%1]").arg(t.lineKey); // lines in the order they were entered
    // Put directly before names such as "Date" and "Type" to form the column names, so a
    // separator, if the tables use one, has to be part of the prefix.
    const QString p = kind.prefix;

    c.groups = {
        {QStringLiteral("Frame1"), QString(), 0, 0, 1, 1, false},
        {QStringLiteral("Frame2"), QString(), 0, 1, 1, 1, false},
        {QStringLiteral("frTotal"), QString(), 0, 2, 1, 1, true},
    };
    QList<DocumentConfig::Field>& f = c.fields;
    const QString g1 = QStringLiteral("Frame1"), g2 = QStringLiteral("Frame2"), gt = QStringLiteral("frTotal");
    f << field(kDocumentNo, QStringLiteral("Document No:"), t.key, K::Number, g1, 0);
    // f.last() means the field appended just before, so a line like this has to stay directly
    // below its field.
    f.last().readOnly = true;
    f << field(kDocumentId, QStringLiteral("Document ID:"), t.extNumber, K::Text, g1, 1);
    f << field(kDate, QStringLiteral("Date:"), p + QStringLiteral("Date"), K::Date, g1, 2);
    f.last().button = QStringLiteral("cmdDate(20)");
    f << field(kType, kind.typeLabel, p + QStringLiteral("Type"), K::Combo, g1, 3);
    f.last().labelName = QStringLiteral("lblLabels(6)");
    f.last().listItems = kind.types;
    f << field(kMemo, kind.memoLabel, p + kind.memoColumn, K::Text, g2, 0);
    f << field(kNotes, QStringLiteral("Notes:"), p + QStringLiteral("Notes"), K::Text, g2, 1);
    f << field(kPosted, QStringLiteral("Posted YN:"), t.posted, K::Check, g2, 2);
    f.last().readOnly = true;
    // The box exists for kinds that post to the ledger by choice. writeNewDefaults() tests the
    // same flag before it touches the box or its column.
    if (kind.postToGL)
        f << field(kPostToGL, QStringLiteral("Post To GL YN:"), p + QStringLiteral("Post To GL YN"), K::Check, g2, 3);
    // The three fields of this group have no column, as they are not stored with the document:
    // ShowTotals() fills the two totals and loadDocuments() the last number.
    f << field(kTotalCost, QStringLiteral("Total Cost:"), QString(), K::Money, gt, 0);
    f.last().readOnly = true;
    f << field(kTotalQty, QStringLiteral("Total Adjusted Qty:"), QString(), K::Number, gt, 1);
    f.last().readOnly = true;
    f << field(kLastNumber, QStringLiteral("Last Number"), QString(), K::Text, gt, 2);
    f.last().readOnly = true;

    const QString empty = QStringLiteral("There is an empty data  in ");
    c.required = {{kDocumentId, empty + QStringLiteral("Document ID"), {}},
                  {kDate, empty + QStringLiteral("Data"), {}},
                  {kMemo, empty + kind.memoName, {}},
                  {kType, QStringLiteral("There is an empty data in ") + kind.typeLabel, kind.defaultType}};

    c.lineColumns = kind.lineColumns;
    // Column 0 identifies the line, so the item column has to come first in the kind's
    // lineColumns. lineButton() compares against this number.
    c.keyColumn = 0;
    c.keyFirstMessage = QStringLiteral("You must select Item ID first before continue");
    c.keyFirstTitle = QStringLiteral("Error Selection");
    c.linesDeletable = true;
    // The name has to equal the button given to the date field above; the two entries together tie
    // the calendar to that box.
    c.dateButtons = {{QStringLiteral("cmdDate(20)"), kind.calendarCode, DocumentConfig::DateRole::Other, kDate, true}};

    c.finders = {{QStringLiteral("cmdLookupCust"), QStringLiteral("Find"), g1}};

    c.postButton = QStringLiteral("cmdPost");
    c.postCaption = QStringLiteral("&Post");
    return c;
}

// Refuses a type that is not in the list: after the message the kind's default type is put back
// and the focus returns to the box. The default suits whatever name arrives because the type is
// the one combo that makeConfig() sets up.
bool InventoryDocumentForm::comboLeftUnlisted(const QString& name)
{
    Messages::show(QStringLiteral("Attempting to alter the selection! Please make your selection"), QStringLiteral("Error"),
                   Messages::Icon::Critical, Messages::Buttons::Ok);
    setText(name, kind_.defaultType);
    if (QWidget* box = control(name))
        box->setFocus();
    return true;
}

// The form's name tells the lookup which kind of document to offer; the argument is not needed.
std::optional<QVariant> InventoryDocumentForm::chooseDocument(const QString&)
{
    return frm_LookupInventory::choose(kind_.formName);
}

// Rebuilds the number list from this kind's tables as the window goes away, so that it takes in
// the documents as they now stand.
void InventoryDocumentForm::windowClosing()
{
    // The list is a convenience copy: a failure to refill it keeps the window closing.
    try {
        InventoryDocuments::RebuildNumbers(database(), *kind_.tables);
    } catch (const DbError&) {
    }
}

// kind_ is set after the base class has been constructed, so code that runs during the base's
// construction cannot use it yet.
InventoryDocumentForm::InventoryDocumentForm(const Kind& kind, QWidget* parent) : DocumentForm(makeConfig(kind), parent), kind_(kind) {}

// Loads the documents, notes the number of the last one and then shows the first. It stops early
// when the load did not succeed or has already begun a new document, and also when there are no
// records, since there is then no last one to read.
void InventoryDocumentForm::loadDocuments()
{
    load();
    if (!ready() || state() == State::Adding)
        return;
    Recordset* h = adoPrimaryRS();
    if (h->recordCount() == 0)
        return;
    // The move to the last record serves to read its number; cmdFirst_Click() afterwards takes the
    // window back to the start.
    h->moveLast();
    setText(kLastNumber, h->text(kind_.tables->extNumber));
    cmdFirst_Click();
}

// Adds what the configuration does not carry: tooltips, the checks made on leaving the notes and
// memo boxes, and a wider minimum for the text boxes.
void InventoryDocumentForm::buildKind()
{
    if (QPushButton* finder = button(QStringLiteral("cmdLookupCust")))
        finder->setToolTip(kind_.finderTip);
    if (QPushButton* post = button(QStringLiteral("cmdPost")))
        post->setToolTip(QStringLiteral("Post this transaction"));
    connect(box(kNotes), &QLineEdit::editingFinished, this, &InventoryDocumentForm::notesLeft);
    connect(box(kMemo), &QLineEdit::editingFinished, this, &InventoryDocumentForm::memoLeft);
    for (QWidget* w : {control(kDocumentId), control(kMemo), control(kNotes)})
        w->setMinimumWidth(220);
}

// Fills a new document. The posted and ledger flags go both into the record and into the check
// boxes, so that what is stored and what is shown agree from the start.
void InventoryDocumentForm::writeNewDefaults()
{
    setText(kDate, Clock::today().toString(QStringLiteral("MM/dd/yyyy")));
    setText(kType, kind_.defaultType);
    if (Recordset* h = adoPrimaryRS()) {
        h->setValue(kind_.tables->posted, 0);
        if (kind_.postToGL)
            h->setValue(kind_.prefix + QStringLiteral("Post To GL YN"), 1);
    }
    check(kPosted)->setChecked(false);
    if (kind_.postToGL)
        check(kPostToGL)->setChecked(true);
    // Notes begin with the mark that notesLeft() later looks for.
    setText(kNotes, createdByMark());
    showMoneyText(kTotalCost, QStringLiteral("$0.00"));
    setText(kTotalQty, QStringLiteral("0"));
    // ShowTotals() may have locked the type for the document shown before; a new one has no lines
    // yet, so it is opened again.
    if (QComboBox* type = combo(kType))
        type->setEnabled(true);
}

// Shows the totals of the stored lines, not of a line still being typed. While a document is being
// added or bound there is no settled key to read by, so nothing is done. With one stored line the
// type is locked; with none it can be changed while browsing.
void InventoryDocumentForm::ShowTotals()
{
    if (!ready() || addingFlag() || bindingFlag())
        return;
    InventoryDocuments::Totals t;
    try {
        t = InventoryDocuments::StoredTotals(database(), *kind_.tables, currentKey());
    } catch (const std::exception& e) {
        // After a failure the boxes keep their earlier texts and the type keeps its earlier state.
        Messages::show(QString::fromUtf8(e.what()));
        return;
    }
    showMoneyText(kTotalCost, t.cost.toCurrencyString());
    setText(kTotalQty, InventoryDocuments::QuantityText(t.quantity));
    // The type decides what the lines took from their items: fixed once a line is stored.
    if (QComboBox* type = combo(kType))
        type->setEnabled(t.lines == 0 && state() == State::Browsing);
}

// Puts the created-by mark back at the end of the notes if an edit removed it. Letter case is
// ignored in the search, so a mark retyped in capitals is not added a second time.
void InventoryDocumentForm::notesLeft()
{
    if (bindingFlag() || addingFlag() || state() != State::Browsing)
        return;
    const QString notes = text(kNotes);
    if (!notes.contains(createdByMark(), Qt::CaseInsensitive))
        setText(kNotes, notes + createdByMark());
}

void InventoryDocumentForm::memoLeft()
{
    if (bindingFlag() || addingFlag() || state() != State::Browsing)
        return;
    // Spaces alone count as blank.
    if (!text(kMemo).trimmed().isEmpty())
        return;
    Messages::show(kind_.memoBlankMessage, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
    // The message does not undo the edit; the focus returns to the box so that the text can be
    // entered there.
    box(kMemo)->setFocus();
}

// Checks the stored document by its key, but takes the date from the box as it now reads. The
// notices are passed on whether or not the check succeeds, so remarks that do not prevent posting
// are seen too.
bool InventoryDocumentForm::DataValidate()
{
    const InventoryDocuments::PostingCheck check = InventoryDocuments::CheckBeforePosting(database(), *kind_.tables, currentKey(),
                                                                                          kind_.quantityRequired, text(kDate));
    NoticeBox::show(check.notices);
    return bool(check);
}

// Posts the shown document in a fixed order: check, store, ask, post, report. Each step before the
// posting can end the method, and a "No" to the question comes after the store, so the edits stay
// saved even when nothing is posted.
void InventoryDocumentForm::postShown()
{
    // Held after a refused save, the document is stored again by the Update below.
    if ((state() != State::Browsing && state() != State::Held) || !CheckEmptyFields() || !DataValidate())
        return;
    // The poster is given just the database and the key, so what is on the screen has to be stored
    // first or it would not be posted.
    cmdUpdate_Click();
    // A flag still set after the update means that the document was not stored.
    if (addingFlag() || editingFlag())
        return; // the store failed and said why
    if (Messages::show(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Icon::Question,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    const auto poster = kind_.poster;
    // Declared outside the lambda so that its notices can still be read after postDocument() has
    // returned. Inside, the assignment keeps the outcome while its truth value tells
    // postDocument() whether the posting worked.
    Inventory_Module::PostingOutcome outcome;
    const bool posted = postDocument([&](Database& db, const QVariant& key) { return bool(outcome = poster(db, key.toInt())); });
    // The posting's own messages come once the window's transaction has ended.
    NoticeBox::show(outcome.notices);
    // The closing message is left out in one case: the posting failed and postFailureShown() says
    // the user has already been told.
    if (posted || !postFailureShown())
        Messages::show(posted ? LedgerMessages::kPosted : LedgerMessages::kNotPosted, QString(), Messages::Icon::None,
                       Messages::Buttons::Ok);
}

// The lookup runs inside pickInto(), which is given the row the choice is meant for. The column
// map joins the common start of a line with the kind's own itemCells, so a kind decides which
// further cells the chosen product fills.
void InventoryDocumentForm::LookupProduct(int row)
{
    InventoryLines::pickInto(*this, row, [this] {
        frm_LookupProduct::lookup(this, objectName(), ProductColumnMap(ProductColumnMap::lineStart() + kind_.itemCells));
    });
}

// Opens the product lookup for the item column. Buttons in other columns, such as the one
// projectColumn() sets, get no action here.
void InventoryDocumentForm::lineButton(int row, int column)
{
    if (column == config().keyColumn)
        LookupProduct(row);
}

// Building block for a kind's lineColumns. The button it switches on reaches LookupProduct() when
// this column stands at the configured key column, 0.
DocumentConfig::LineColumn InventoryDocumentForm::itemColumn(const QString& field)
{
    auto item = InventoryLines::column(QStringLiteral("Item ID"), field);
    item.column.hasButton = true;
    return item;
}

// Like itemColumn(), but also marked as typed.
DocumentConfig::LineColumn InventoryDocumentForm::projectColumn(const QString& field)
{
    auto project = InventoryLines::column(QStringLiteral("Project"), field);
    project.typed = true;
    project.column.hasButton = true;
    return project;
}
