// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MessageRecorder.h"
#include "common/Primary_SUB.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ShapedRecordset.h"
#include "support/TestCompany.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlRecord>

namespace {

// Exercises the Primary_SUB helpers against a company database: the setup checklist, due dates
// worked out from payment terms, and saving and rebinding of header/detail grids. PrimarySubTest
// rewrites the single SYS Setup row and compares what CheckSetupComplete reports. DueDateTest
// seeds payment terms, then watches the due date text, the messages and the Error Log.
// GridHelperTest edits a ShapedRecordset over two tables of its own and records the calls of the
// bind callback. A MessageRecorder must exist before the helper runs, because it catches messages
// only while it lives.
QString incompleteMessage(const QString& module)
{
    return QStringLiteral("Setup Module is not completed in ") + module
           + QStringLiteral(
               " , you have to complete the Module before you could continue to the other module.Use the checklist to complete it.");
}

class PrimarySubTest : public CompanyTest {
protected:
    // One checklist row with every flag set as given (null where the list says so).
    void setFlags(const std::function<QVariant(const QString&)>& valueOf)
    {
        // Leaves exactly one row, so the updates below need no condition.
        db().exec(QStringLiteral("DELETE FROM [SYS Setup]"));
        db().exec(QStringLiteral("INSERT INTO [SYS Setup] DEFAULT VALUES"));
        // A column name cannot be a bound parameter, so it is quoted into the statement while its
        // value is bound.
        for (const QString& c : Primary_SUB::SetupColumns())
            db().exec(QStringLiteral("UPDATE [SYS Setup] SET %1 = ?").arg(db().dialect().quoteIdentifier(c)), {valueOf(c)});
    }
    // Names the columns at positions 10, 15 and 16 of SetupColumns(), the ones that may stay
    // unticked. It has to change together with that list.
    static bool optional(const QString& c)
    {
        return c == QLatin1String("Credit Cards Used") || c == QLatin1String("Projects") || c == QLatin1String("Payroll");
    }
    QVariant flag(const QString& column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM [SYS Setup]").arg(db().dialect().quoteIdentifier(column)));
    }
};

// CheckSetupComplete passes over a position such as 10, so the table's columns and SetupColumns()
// must agree in order as well as in name.
TEST_P(PrimarySubTest, ChecklistColumnsStandInTheirPositions)
{
    const auto& cols = db().columns(QStringLiteral("SYS Setup"));
    // Stops the test here on a wrong count, since the loop indexes all 17 columns.
    ASSERT_EQ(cols.size(), 17);
    for (int i = 0; i < 17; ++i) {
        // Compared without regard to case, as a backend may report names in lower case.
        EXPECT_EQ(cols[i].name.toLower(), Primary_SUB::SetupColumns()[i].toLower());
        EXPECT_EQ(cols[i].kind, ColumnInfo::Kind::Flag);
    }
    EXPECT_EQ(Primary_SUB::SetupColumns()[10], "Credit Cards Used");
    EXPECT_EQ(Primary_SUB::SetupColumns()[15], "Projects");
    EXPECT_EQ(Primary_SUB::SetupColumns()[16], "Payroll");
}

// Nothing is ticked in a new company, so the walk stops at the first column and names it. The
// argument 1 asks for the message.
TEST_P(PrimarySubTest, EmptyChecklistNamesTheFirstModule)
{
    MessageRecorder messages;
    const auto r = Primary_SUB::CheckSetupComplete(1);
    EXPECT_EQ(r.state, Primary_SUB::SetupState::Incomplete);
    EXPECT_EQ(r.module, "Chart Of Accounts");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, incompleteMessage(QStringLiteral("Chart Of Accounts")));
    EXPECT_EQ(messages.shown[0].title, "Setup Module Not Completed");
    EXPECT_EQ(messages.shown[0].icon, Messages::Icon::Information);
    EXPECT_EQ(messages.shown[0].buttons, Messages::Buttons::Ok);
}

TEST_P(PrimarySubTest, CompletenessWalksTheRequiredFlags)
{
    MessageRecorder messages;
    struct Case {
        const char* what;
        // Gives the value to store for a column name, so a case can describe all 17 flags in one
        // expression.
        std::function<QVariant(const QString&)> valueOf;
        Primary_SUB::SetupState state;
        QString module;
        // Text expected after the usual sentence; empty except for Items.
        QString completedBy = {};
    } cases[] = {
        {"required set, optional not", [](const QString& c) { return QVariant(!optional(c)); }, Primary_SUB::SetupState::Complete, {}},
        {"a null flag counts as set",
         [](const QString& c) { return c == QLatin1String("Company") ? QVariant(QMetaType::fromType<bool>()) : QVariant(!optional(c)); },
         Primary_SUB::SetupState::Complete,
         {}},
        {"the first false one is named",
         [](const QString& c) { return QVariant(c != QLatin1String("Vendors") && c != QLatin1String("Items")); },
         Primary_SUB::SetupState::Incomplete, QStringLiteral("Vendors")},
        {"position 10 is passed over",
         [](const QString& c) { return QVariant(c != QLatin1String("Credit Cards Used") && c != QLatin1String("Sales Preferences")); },
         Primary_SUB::SetupState::Incomplete, QStringLiteral("Sales Preferences")},
        // Closing the item window with items is not what ticks it, so the message says what does.
        {"items say what ticks them", [](const QString& c) { return QVariant(!optional(c) && c != QLatin1String("Items")); },
         Primary_SUB::SetupState::Incomplete, QStringLiteral("Items"),
         QStringLiteral(
             "\n\nItems is ticked when the item window is closed while it shows an item that has a price (its Pricing button).")},
    };
    // Each case rewrites the whole checklist. With both Vendors and Items unticked, for instance,
    // only Vendors is named, because the walk ends at the first false required flag. A null flag
    // does not stop it.
    for (const Case& c : cases) {
        setFlags(c.valueOf);
        // Empties the record so that the comparison below sees this case's messages alone.
        messages.shown.clear();
        const auto r = Primary_SUB::CheckSetupComplete(1);
        EXPECT_EQ(r.state, c.state) << c.what;
        EXPECT_EQ(r.module, c.module) << c.what;
        if (c.module.isEmpty())
            EXPECT_TRUE(messages.shown.empty()) << c.what;
        else
            EXPECT_EQ(messages.texts(), std::vector<QString>{incompleteMessage(c.module) + c.completedBy}) << c.what;
        messages.shown.clear();
        // The same checklist with argument 0 must stay silent, also when it is incomplete.
        Primary_SUB::CheckSetupComplete(0);
        EXPECT_TRUE(messages.shown.empty()) << c.what << ": no message when not asked";
    }
}

TEST_P(PrimarySubTest, CompletenessWithoutCompanyIsSilent)
{
    MessageRecorder messages;
    // CheckSetupComplete takes no database and relies on the open company. With none open it
    // answers Failed, a state apart from Incomplete, and shows nothing even though 1 asks for
    // messages.
    CompanyDb::close();
    EXPECT_EQ(Primary_SUB::CheckSetupComplete(1).state, Primary_SUB::SetupState::Failed);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(PrimarySubTest, ChecklistFlagFollowsTheFormsRows)
{
    MessageRecorder messages;
    db().execDdl(QStringLiteral("CREATE TABLE [Cards] ([C ID] INTEGER PRIMARY KEY AUTOINCREMENT, [C Name] VARCHAR(20))"));
    // Plays the form's recordset, whose saved rows decide whether the flag may be ticked.
    Recordset rs(db());
    rs.open(QStringLiteral("Cards"));

    // With no row in SYS Setup yet, the helper makes one before it writes the flag.
    Primary_SUB::SetChecklistFlag(db(), rs, QStringLiteral("Credit Cards Used"), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Setup]")).toInt(), 1) << "the row is made";
    EXPECT_FALSE(DbValue::toFlag(flag(QStringLiteral("Credit Cards Used"))));
    EXPECT_FALSE(DbValue::toFlag(flag(QStringLiteral("Company")))) << "the other flags start as no";
    EXPECT_TRUE(messages.shown.empty()) << "the recheck shows nothing";

    // A row being added and not saved does not count, and its addition is dropped.
    rs.addNew();
    rs.setValue(QStringLiteral("C Name"), QStringLiteral("Visa"));
    // The unsaved card is cancelled before the rows are counted. The count is then 0, so the flag
    // stays off although 1 is passed.
    Primary_SUB::SetChecklistFlag(db(), rs, QStringLiteral("Credit Cards Used"), 1);
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::None);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_FALSE(DbValue::toFlag(flag(QStringLiteral("Credit Cards Used"))));

    rs.addNew();
    rs.setValue(QStringLiteral("C Name"), QStringLiteral("Visa"));
    rs.update();
    // Now a saved card exists and the flag is set. The column name is accepted in lower case, and
    // the existing row is updated, not joined by a second one.
    Primary_SUB::SetChecklistFlag(db(), rs, QStringLiteral("credit cards used"), 1);
    EXPECT_TRUE(DbValue::toFlag(flag(QStringLiteral("Credit Cards Used"))));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Setup]")).toInt(), 1);

    // A text that is no checklist column raises DbError instead of showing a message.
    EXPECT_THROW(Primary_SUB::SetChecklistFlag(db(), rs, QStringLiteral("Company] = 1; --"), 1), DbError);
    EXPECT_TRUE(messages.shown.empty());
}

class DueDateTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The company has to be open before the terms can be written.
        CompanyTest::SetUp();
        if (!db().relationExists(QStringLiteral("LIST Payment Terms")))
            db().execDdl(QStringLiteral("CREATE TABLE [LIST Payment Terms] ([LIST PAY Description] VARCHAR(50), "
                                        "[LIST PAY Net Days] INTEGER)"));
        const QString insert = QStringLiteral(
            "INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days]) VALUES (?, ?)");
        db().exec(insert, {QStringLiteral("Net 10"), 10});
        db().exec(insert, {QStringLiteral("O'Net 45"), 45});
        // Terms that are listed but have no day count; these end differently from terms that are
        // not listed at all.
        db().exec(insert, {QStringLiteral("No Days"), QVariant(QMetaType::fromType<int>())});
    }
    // Returns the due date box after the call. The text goes in as "unchanged", so getting that
    // back proves the helper left the box alone.
    QString due(const QString& terms, const QString& date, const QString& before = QStringLiteral("unchanged"))
    {
        QString text = before;
        Primary_SUB::DueDateDay(db(), terms, date, text);
        return text;
    }
    // Counts the logged errors, the only trace of a failure that shows no message.
    int logged() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Error Log]")).toInt(); }
};

TEST_P(DueDateTest, DateFromTheTermsNetDays)
{
    MessageRecorder messages;
    // Ten days after 25 January is day 35, and 35 - 31 gives 4 February.
    EXPECT_EQ(due("Net 10", "01/25/2004"), "02/04/2004");
    // Crosses the year: 31 days reach 31 January and the other 14 reach 14 February. The quote in
    // the name must not disturb the lookup.
    EXPECT_EQ(due("O'Net 45", "12/31/2003"), "02/14/2004");
    EXPECT_EQ(due("Unknown", "01/25/2004"), "02/24/2004") << "terms not in the list: 30 days";
    // The other case makes the name unknown, so the 30-day fallback applies and not the 10 days of
    // "Net 10".
    EXPECT_EQ(due("net 10", "01/25/2004"), "02/24/2004") << "the name compares exactly";
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(logged(), 0);
}

// Empty terms do not fall back to 30 days: the user is asked for them and the date box keeps its
// text.
TEST_P(DueDateTest, EmptyTermsAskForThem)
{
    MessageRecorder messages;
    EXPECT_EQ(due("", "01/25/2004"), "unchanged");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Payment terms is Empty. Please fill it and after that again enter date!!!");
    EXPECT_EQ(messages.shown[0].title, "Error");
    EXPECT_EQ(messages.shown[0].icon, Messages::Icon::Critical);
}

// Two ways to have no due date: month 13 cannot be read as a date, and "No Days" has a null day
// count. Each leaves one row in the Error Log and shows nothing.
TEST_P(DueDateTest, NoDueDateIsLoggedSilentlyAndKeepsTheBox)
{
    MessageRecorder messages;
    EXPECT_EQ(due("Net 10", "13/45/2004"), "unchanged");
    EXPECT_EQ(due("No Days", "01/25/2004"), "unchanged");
    EXPECT_TRUE(messages.shown.empty());
    const auto rows = db().rows(QStringLiteral("SELECT [Form Name], [Module Name] FROM [Error Log]"));
    ASSERT_EQ(rows.size(), 2);
    // The helper logs a fixed form name, whoever calls it.
    EXPECT_EQ(rows[0].value(0).toString(), "Order Transactions");
    EXPECT_EQ(rows[0].value(1).toString(), "DueDateDay");
}

TEST_P(DueDateTest, FormBoxes)
{
    MessageRecorder messages;
    QComboBox terms;
    // setEditText has an effect only on an editable combo box.
    terms.setEditable(true);
    terms.setEditText(QStringLiteral("Net 10"));
    QLineEdit date(QStringLiteral("01/25/2004"));
    QLineEdit dueBox(QStringLiteral("old"));
    Primary_SUB::DueDateDay(db(), &terms, &date, &dueBox);
    EXPECT_EQ(dueBox.text(), "02/04/2004");
}

// Header/detail documents for the grid helpers: heads with lines, in real tables so that a second
// workstation can change them.
class GridHelperTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        db().execDdl(QStringLiteral("CREATE TABLE [Doc Head] ([DH ID] INTEGER PRIMARY KEY AUTOINCREMENT, [DH Date] DATE, "
                                    "[DH Memo] VARCHAR(20))"));
        db().execDdl(QStringLiteral("CREATE TABLE [Doc Line] ([DL ID] INTEGER PRIMARY KEY AUTOINCREMENT, [DL Head] INTEGER, "
                                    "[DL Text] VARCHAR(20))"));
        // Built on db(), so it can be made only after the base has opened the company.
        shaped = std::make_unique<ShapedRecordset>(db());
        // Takes the place of a form's grid binding. It notes each chapter it is given and copies
        // the head's id at once, so a test can tell which document the lines belonged to at the
        // moment of binding. A null or empty chapter leaves boundHead invalid.
        bindGrid = [this](Recordset* chapter) {
            binds.push_back(chapter);
            boundHead = chapter && chapter->recordCount() > 0 ? chapter->value(QStringLiteral("DL Head")) : QVariant();
        };
    }
    void TearDown() override
    {
        // The recordset works on the company's connection and has to go before the base closes the
        // company.
        shaped.reset();
        CompanyTest::TearDown();
    }
    qlonglong addDocument(const QString& memo, const QStringList& lines)
    {
        // The database assigns the id, and the lines need it as their link to the head.
        const qlonglong id = db().insertReturning(QStringLiteral("INSERT INTO [Doc Head] ([DH Memo]) VALUES (?) RETURNING [DH ID]"), {memo})
                                 .toLongLong();
        for (const QString& l : lines)
            db().exec(QStringLiteral("INSERT INTO [Doc Line] ([DL Head], [DL Text]) VALUES (?, ?)"), {id, l});
        return id;
    }
    void open()
    {
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [Doc Head] ORDER BY [DH ID]");
        // The source is a SELECT, so the table that edits are written to is named separately.
        o.updateTable = QStringLiteral("Doc Head");
        // The detail table, the head's key, the line's column pointing to it, and the order of the
        // lines.
        shaped->open(o, {QStringLiteral("Doc Line"), QStringLiteral("DH ID"), QStringLiteral("DL Head"), QStringLiteral("[DL ID]")});
    }
    // Reads the document's first line straight from the database, past the recordset, so it shows
    // what was really saved.
    QString lineText(qlonglong head)
    {
        return db().scalar(QStringLiteral("SELECT [DL Text] FROM [Doc Line] WHERE [DL Head] = ? ORDER BY [DL ID]"), {head}).toString();
    }
    std::unique_ptr<ShapedRecordset> shaped;
    Primary_SUB::BindGrid bindGrid;
    // The chapters in the order they were bound; the pointers can be followed only while shaped is
    // alive.
    std::vector<Recordset*> binds;
    QVariant boundHead;
};

// With no header row the three helpers return early: no binding, no message, and saved keeps its
// false.
TEST_P(GridHelperTest, RefreshWithoutDocumentsDoesNothing)
{
    MessageRecorder messages;
    open();
    Primary_SUB::SaveAndRebindGrid(*shaped, bindGrid);
    EXPECT_TRUE(binds.empty());
    bool saved = false;
    Primary_SUB::SaveBatchUpdates(*shaped, saved, 1);
    EXPECT_FALSE(saved);
    Primary_SUB::SetFieldAndRebind(*shaped, bindGrid, QStringLiteral("DH Date"), QStringLiteral("01/25/2004"));
    EXPECT_TRUE(binds.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(GridHelperTest, RefreshSavesLineEditsAndKeepsTheDocument)
{
    MessageRecorder messages;
    addDocument("first", {"a1"});
    const qlonglong second = addDocument("second", {"b1"});
    addDocument("third", {"c1"});
    open();
    shaped->header().moveFirst();
    // Stands on the middle of three documents, so that a refresh landing on the first or the last
    // would be noticed.
    shaped->header().moveNext();
    Recordset& lines = shaped->chapter();
    lines.setValue(QStringLiteral("DL Text"), QStringLiteral("b1 edited"));
    // Only ends the edit in the recordset; the line stays pending until the helper saves it.
    lines.update();

    Primary_SUB::SaveAndRebindGrid(*shaped, bindGrid);
    EXPECT_EQ(lineText(second), "b1 edited");
    EXPECT_EQ(shaped->header().value(QStringLiteral("DH ID")).toLongLong(), second);
    // First null to release the grid, then the re-read chapter of the same document.
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0], nullptr) << "unbound while re-reading";
    EXPECT_EQ(boundHead.toLongLong(), second);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(GridHelperTest, RefreshOfOneDocumentRereadsIt)
{
    MessageRecorder messages;
    const qlonglong only = addDocument("only", {"x"});
    open();
    // Changes the memo behind the recordset's back, so the new text can appear only if the helper
    // reads the header again.
    db().exec(QStringLiteral("UPDATE [Doc Head] SET [DH Memo] = ? WHERE [DH ID] = ?"), {QStringLiteral("changed"), only});
    Primary_SUB::SaveAndRebindGrid(*shaped, bindGrid);
    EXPECT_EQ(shaped->header().text(QStringLiteral("DH Memo")), "changed");
    EXPECT_EQ(boundHead.toLongLong(), only);
}

// The save must fail without losing anything: the user's edit stays pending in the recordset, the
// other workstation's text stays in the database, and the grid is bound again to the same
// document.
TEST_P(GridHelperTest, FailedSaveIsReportedAndTheEditStays)
{
    MessageRecorder messages;
    const qlonglong first = addDocument("first", {"a1"});
    addDocument("second", {"b1"});
    open();
    shaped->header().moveFirst();
    Recordset& lines = shaped->chapter();
    lines.setValue(QStringLiteral("DL Text"), QStringLiteral("mine"));
    lines.update();
    // Another workstation changes the same line meanwhile.
    auto other = company_->openSecondConnection();
    // Comes between this side's read and its save, so the row no longer matches what was read and
    // the save cannot locate it.
    other->exec(QStringLiteral("UPDATE [Doc Line] SET [DL Text] = ? WHERE [DL Head] = ?"), {QStringLiteral("theirs"), first});

    Primary_SUB::SaveAndRebindGrid(*shaped, bindGrid);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Row cannot be located"))) << messages.shown[0].text.toStdString();
    EXPECT_TRUE(shaped->chapter().hasPendingChanges());
    EXPECT_EQ(shaped->chapter().text(QStringLiteral("DL Text")), "mine");
    EXPECT_EQ(boundHead.toLongLong(), first);

    bool saved = false;
    messages.shown.clear();
    Primary_SUB::SaveBatchUpdates(*shaped, saved, 0);
    // The caller learns of the failure from saved staying false, besides the message.
    EXPECT_FALSE(saved);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(shaped->chapter().hasPendingChanges());

    messages.shown.clear();
    // The conflicting line is still pending, so this save fails as well, with one message. The new
    // memo stays in the recordset.
    Primary_SUB::SetFieldAndRebind(*shaped, bindGrid, QStringLiteral("DH Memo"), QStringLiteral("new memo"));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(shaped->header().text(QStringLiteral("DH Memo")), "new memo") << "the edit stays pending";
    EXPECT_EQ(lineText(first), "theirs");
}

TEST_P(GridHelperTest, UpdateOfANewDocumentMovesToIt)
{
    MessageRecorder messages;
    addDocument("first", {"a1"});
    open();
    shaped->header().addNew();
    shaped->header().setValue(QStringLiteral("DH Memo"), QStringLiteral("added"));
    shaped->header().update();
    // Steps away from the new document, so that standing on "added" afterwards is the helper's
    // doing.
    shaped->header().moveFirst();
    bool saved = false;
    Primary_SUB::SaveBatchUpdates(*shaped, saved, 1);
    EXPECT_TRUE(saved);
    EXPECT_EQ(shaped->header().text(QStringLiteral("DH Memo")), "added");
    // Counted in the database, so the new head was really written and is not just pending.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Doc Head]")).toInt(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(GridHelperTest, SetFieldWritesTheDateAndRebinds)
{
    MessageRecorder messages;
    addDocument("first", {"a1"});
    const qlonglong second = addDocument("second", {"b1", "b2"});
    open();
    shaped->header().moveLast();
    // The date arrives as month/day/year text and must end up as a real date in the column, which
    // the query below reads back.
    Primary_SUB::SetFieldAndRebind(*shaped, bindGrid, QStringLiteral("DH Date"), QStringLiteral("01/25/2004"));
    EXPECT_EQ(DbValue::toDate(db().scalar(QStringLiteral("SELECT [DH Date] FROM [Doc Head] WHERE [DH ID] = ?"), {second})),
              QDate(2004, 1, 25));
    EXPECT_EQ(shaped->header().value(QStringLiteral("DH ID")).toLongLong(), second);
    // Stops the test before back() would be called on an empty list.
    ASSERT_FALSE(binds.empty());
    // The second document has two lines and the first has one, so the count also shows which
    // chapter was bound.
    EXPECT_EQ(binds.back()->recordCount(), 2);
    EXPECT_EQ(boundHead.toLongLong(), second);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace

// Each fixture is instantiated by itself, so a new one needs its own line here or its tests do not
// run.
TORVIK_ON_EVERY_BACKEND(PrimarySubTest);
TORVIK_ON_EVERY_BACKEND(DueDateTest);
TORVIK_ON_EVERY_BACKEND(GridHelperTest);
