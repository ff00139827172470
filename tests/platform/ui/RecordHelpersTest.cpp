// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiSampleTables.h"
#include "common/Primary_FunctionForms.h"
#include "companydata/ListPlaces.h"
#include "platform/db/Recordset.h"
#include "platform/db/ShapedRecordset.h"
#include "platform/ui/FormState.h"
#include "platform/ui/WindowNote.h"
#include "support/MessageScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

using Messages::Answer;
using Messages::Buttons;
using Messages::Icon;

namespace {

// Expected whenever the current row is row 1, whether it stands alone or has others after it.
const QString kFirstRow = QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled");

// Builds the confirmation expected before a delete: question("GL Entry") gives "Are you sure that
// you want delete current GL Entry?".
QString question(const QString& caption)
{
    return QStringLiteral("Are you sure that you want delete current ") + caption + QLatin1Char('?');
}

} // namespace

// Each test opens a recordset over the sample table, hands it to one of the Primary_Function
// helpers and then looks at the outcome from several sides: the state of the recordset, the rows
// the database really holds (countOf, stored) and the messages that came up. A result seen only in
// the recordset would not prove that anything was written.
class RecordHelpersTest : public UiCompanyTest {
protected:
    // The sort by name makes positions predictable: the rows a, b and c are at positions 1, 2 and
    // 3. Tests that care about how an edit is held pass the lock themselves.
    Recordset::Options options(Recordset::Lock lock = Recordset::Lock::Optimistic) const
    {
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [UI Sample] ORDER BY [UI Name]");
        o.updateTable = QStringLiteral("UI Sample");
        o.lock = lock;
        return o;
    }
    void addThree()
    {
        for (const char* n : {"a", "b", "c"})
            addSample(QString::fromLatin1(n));
    }
    void TearDown() override
    {
        // The flag is global and the closing tests set it to true. It is cleared here, not at the
        // end of a test, so that a test left early by a failed ASSERT does not change how the next
        // one closes its recordsets.
        gClosingAllForms = false;
        UiCompanyTest::TearDown();
    }
};

TEST_P(RecordHelpersTest, CheckEmptyRecordsetTellsOnlyOfAnEmptyTable)
{
    QWidget window;
    Recordset rs(db());
    rs.open(options());
    {
        // The script lives only in this block, so the second call further down runs under a fresh
        // one that expects no message.
        MessageScript messages;
        messages.expect(QStringLiteral("Credit Card is empty. Creating new Credit Card."), QStringLiteral("Information"), Icon::Information,
                        Buttons::Ok);
        EXPECT_TRUE(Primary_Function::CheckEmptyRecordset(rs, &window, QStringLiteral("Credit Card")));
    }
    addSample(QStringLiteral("one"));
    // The row was added past the recordset, which goes on showing an empty result until it is
    // queried again.
    rs.requery();
    MessageScript none;
    EXPECT_FALSE(Primary_Function::CheckEmptyRecordset(rs, &window, QStringLiteral("Credit Card")));
}

// The window says it in a line of its own, with no box that would take the keys typed for the window:
// with a layout (the line at its foot) and without one (over its lower edge).
TEST_P(RecordHelpersTest, AnEmptyTableIsSaidInTheWindowNotInABox)
{
    // With the scripted handler taken off, a message box would really appear, which is what this
    // test has to be able to notice. The old handler is put back at the end.
    const Messages::Handler scripted = Messages::setHandler({});
    bool boxShown = false;
    QTimer closer;
    closer.setInterval(50);
    // A modal box would hold the call under test in its own event loop. The timer still fires
    // there, notes the box and rejects it, so the test fails on boxShown and does not hang.
    QObject::connect(&closer, &QTimer::timeout, [&boxShown] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                boxShown = true;
                box->reject();
            }
    });
    closer.start();
    Recordset rs(db());
    rs.open(options());
    for (const bool laidOut : {true, false}) {
        SCOPED_TRACE(laidOut ? "laid out" : "placed");
        QWidget window;
        auto* box = new QLineEdit(&window);
        if (laidOut)
            (new QVBoxLayout(&window))->addWidget(box);
        // At a height of 300 the line placed without a layout has to start at 150 or lower.
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(Primary_Function::CheckEmptyRecordset(rs, &window, QStringLiteral("Credit Card")));
        // The geometry is read only after the pending show and layout events have been handled.
        QApplication::processEvents();
        QLabel* line = WindowNote::lineOf(&window);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("Credit Card is empty. Creating new Credit Card."));
        EXPECT_TRUE(line->isVisible());
        // A line that cannot take the focus leaves the keys typed with the window's own controls.
        EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
        // Under what the window holds (its last control, here the only one), or over its lower edge.
        EXPECT_GE(line->geometry().top(), laidOut ? box->geometry().bottom() : window.height() / 2);
    }
    EXPECT_FALSE(boxShown);
    Messages::setHandler(scripted);
}

// Run with one row and with three, so the refusal is shown to depend on the position of the row
// and not on how many there are.
TEST_P(RecordHelpersTest, DeleteCurrentRecordNeverDeletesTheFirstRow)
{
    for (int rows : {1, 3}) {
        // Both rounds use the same table, and the names of the second would meet the "row 0" left
        // by the first.
        db().exec(QStringLiteral("DELETE FROM [UI Sample]"));
        for (int i = 0; i < rows; ++i)
            addSample(QStringLiteral("row %1").arg(i));
        Recordset rs(db());
        // A batch recordset holds its edits back, so finding "pending" in the database afterwards
        // shows that the helper itself sent it.
        rs.open(options(Recordset::Lock::BatchOptimistic));
        rs.setValue(QStringLiteral("UI Note"), QStringLiteral("pending"));
        bool rebound = false;
        MessageScript messages;
        messages.expect(kFirstRow, QStringLiteral("Information"), Icon::Information, Buttons::Ok);
        EXPECT_FALSE(Primary_Function::DeleteCurrentRecord(rs, QStringLiteral("GL Entry"), [&] { rebound = true; }));
        EXPECT_EQ(countOf(), rows);
        EXPECT_FALSE(rebound);
        // The pending changes were sent all the same.
        EXPECT_EQ(stored(QStringLiteral("UI Note"), QStringLiteral("row 0")).toString(), "pending");
        EXPECT_EQ(rs.absolutePosition(), 1);
    }
}

TEST_P(RecordHelpersTest, DeleteCurrentRecordAnsweredNoKeepsTheRow)
{
    addThree();
    Recordset rs(db());
    rs.open(options(Recordset::Lock::BatchOptimistic));
    // Row 2 is "b". On row 1 the helper would refuse before asking, and the answer No would not be
    // tested.
    rs.setAbsolutePosition(2);
    rs.setValue(QStringLiteral("UI Note"), QStringLiteral("saved first"));
    bool rebound = false;
    MessageScript messages;
    messages.expect(question(QStringLiteral("GL Entry")), {}, Icon::None, Buttons::YesNo, Answer::No);
    // The edit ends up stored although the answer is No: saving the pending changes does not
    // depend on the answer, only the delete does.
    EXPECT_FALSE(Primary_Function::DeleteCurrentRecord(rs, QStringLiteral("GL Entry"), [&] { rebound = true; }));
    EXPECT_FALSE(rebound);
    EXPECT_EQ(countOf(), 3);
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(stored(QStringLiteral("UI Note"), QStringLiteral("b")).toString(), "saved first");
}

TEST_P(RecordHelpersTest, DeleteCurrentRecordAnsweredYesGoesToTheRowBefore)
{
    addThree();
    // Both rounds work on the same three rows: the first goes from 3 to 2 and ends on position 2,
    // the second from 2 to 1 and ends on position 1.
    for (auto lock : {Recordset::Lock::BatchOptimistic, Recordset::Lock::Optimistic}) {
        Recordset rs(db());
        rs.open(options(lock));
        rs.moveLast();
        const int before = countOf();
        int rebound = 0;
        MessageScript messages;
        messages.expect(question(QStringLiteral("Tax Group")), {}, Icon::None, Buttons::YesNo, Answer::Yes);
        EXPECT_TRUE(Primary_Function::DeleteCurrentRecord(rs, QStringLiteral("Tax Group"), [&] { ++rebound; }));
        EXPECT_EQ(countOf(), before - 1);
        EXPECT_EQ(rebound, 1);
        EXPECT_EQ(rs.absolutePosition(), before - 1);
        // Under the batch lock the delete itself could be left waiting in the recordset; nothing
        // may be pending once the helper returns.
        EXPECT_FALSE(rs.hasPendingChanges());
    }
    EXPECT_EQ(countOf(), 1);
}

TEST_P(RecordHelpersTest, DeleteCurrentRecordOfADocumentTakesItsLinesAndShowsTheOnesBefore)
{
    const qlonglong a = addSample(QStringLiteral("a"));
    const qlonglong b = addSample(QStringLiteral("b"));
    addLine(a, QStringLiteral("a1"));
    addLine(b, QStringLiteral("b1"));
    addLine(b, QStringLiteral("b2"));
    ShapedRecordset doc(db());
    // The chapter holds the lines of the current header, tied to it by UI ID on both sides and
    // sorted by line ID.
    doc.open(options(),
             {QStringLiteral("UI Sample Line"), QStringLiteral("UI ID"), QStringLiteral("UI ID"), QStringLiteral("[UI Line ID]")});
    doc.header().moveLast();
    // Checked before the delete, so that the single line "a1" seen later proves the chapter
    // changed along with the header.
    ASSERT_EQ(doc.chapter().recordCount(), 2);

    QStringList shown;
    MessageScript messages;
    messages.expect(question(QStringLiteral("Inventory Adjustment")), {}, Icon::None, Buttons::YesNo, Answer::Yes);
    // The callback is given the lines to show after the delete, so it must run once the header has
    // moved from "b" to "a"; run earlier, it would collect b1 and b2.
    EXPECT_TRUE(Primary_Function::DeleteCurrentRecord(doc, QStringLiteral("Inventory Adjustment"), [&](Recordset& lines) {
        for (int r = 0; r < lines.recordCount(); ++r)
            shown << lines.valueAt(r, lines.fieldIndex(QStringLiteral("UI Line Text"))).toString();
    }));
    EXPECT_EQ(shown, QStringList{QStringLiteral("a1")});
    EXPECT_EQ(doc.header().text(QStringLiteral("UI Name")), "a");
    EXPECT_EQ(countOf(), 1);
    // Of the three lines only a1 is left: b1 and b2 went with their header.
    EXPECT_EQ(countOf(QStringLiteral("UI Sample Line")), 1);
}

TEST_P(RecordHelpersTest, CloseFormRecordsetSavesOrDropsThePendingEdit)
{
    addThree();
    for (bool closingAll : {false, true}) {
        // The flag decides the fate of the pending edit: false saves it, true drops it, under
        // either lock.
        gClosingAllForms = closingAll;
        for (auto lock : {Recordset::Lock::Optimistic, Recordset::Lock::BatchOptimistic}) {
            // Clears the note the round before may have saved; otherwise the rounds that drop the
            // edit would still find "edited".
            db().exec(QStringLiteral("UPDATE [UI Sample] SET [UI Note] = NULL"));
            Recordset rs(db());
            rs.open(options(lock));
            rs.setValue(QStringLiteral("UI Note"), QStringLiteral("edited"));
            MessageScript none;
            // 0 means the recordset was closed; a refused edit gives 1 and leaves it open, as the
            // next test shows.
            EXPECT_EQ(Primary_Function::CloseFormRecordset(rs), 0);
            EXPECT_FALSE(rs.isOpen());
            EXPECT_EQ(stored(QStringLiteral("UI Note"), QStringLiteral("a")).toString(), closingAll ? "" : "edited")
                << "closing all: " << closingAll << ", batch: " << (lock == Recordset::Lock::BatchOptimistic);
        }
    }
    // A recordset without rows just closes.
    gClosingAllForms = false;
    Recordset rs(db());
    rs.open(QStringLiteral("SELECT * FROM [UI Sample] WHERE 1 = 0"));
    EXPECT_EQ(Primary_Function::CloseFormRecordset(rs), 0);
}

TEST_P(RecordHelpersTest, CloseFormRecordsetKeepsAnEditTheDatabaseRefuses)
{
    addThree();
    Recordset rs(db());
    rs.open(options());
    rs.setValue(QStringLiteral("UI Name"), QStringLiteral("b")); // a duplicate
    QStringList shown;
    // The refusal is only checked to come once and not be empty, so a plain handler collects the
    // texts in place of a script that names them.
    const auto previous = Messages::setHandler([&](const Messages::Message& m) {
        shown << m.text;
        return Messages::Answer::Ok;
    });
    EXPECT_EQ(Primary_Function::CloseFormRecordset(rs), 1);
    // Put back before the ASSERT below: a failed one leaves the test at once, and the handler
    // refers to the local list.
    Messages::setHandler(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].isEmpty());
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.editMode(), Recordset::EditMode::InProgress);

    // Closing all windows drops it instead.
    gClosingAllForms = true;
    MessageScript none;
    EXPECT_EQ(Primary_Function::CloseFormRecordset(rs), 0);
    EXPECT_EQ(countOf(), 3);
}

TEST_P(RecordHelpersTest, FillComboFromSqlListsTheFirstColumn)
{
    addThree();
    QComboBox combo;
    combo.setEditable(true);
    QLabel label(QStringLiteral("Category:"));
    combo.setEditText(QStringLiteral("b"));
    // Nothing is expected yet, so the first fill has to pass without a message; the expectation
    // for the second is added further down.
    MessageScript messages;
    // The query returns two columns and only the name reaches the list. With "a" bound to the
    // question mark, b and c remain, and the typed "b" is kept because it is among them.
    Primary_Function::FillComboFromSql(&combo, &label,
                                       QStringLiteral("SELECT [UI Name], [UI ID] FROM [UI Sample] WHERE [UI Name] <> ? ORDER BY [UI Name]"),
                                       {QStringLiteral("a")});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "b");
    EXPECT_EQ(combo.itemText(1), "c");
    EXPECT_EQ(combo.currentText(), "b");

    // A value typed by the user goes in as a parameter: a quote is just a character, and finds nothing.
    messages.expect(QStringLiteral("There is no data for Category:") + QLatin1Char('\n')
                        + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("UI Sample"))),
                    {});
    // Pasted into the SQL, this text would read = 'a' OR '1'='1' and match all three rows. Bound
    // as a value it matches none, so the two items of the fill before stay.
    Primary_Function::FillComboFromSql(&combo, &label, QStringLiteral("SELECT [UI Name] FROM [UI Sample] WHERE [UI Name] = ?"),
                                       {QStringLiteral("a' OR '1'='1")});
    EXPECT_EQ(combo.count(), 2);
}

TEST_P(RecordHelpersTest, FillComboFromSqlWithNoRowsKeepsTheList)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("old 1"), QStringLiteral("old 2")});
    // The second item is chosen because a list that was refilled or reset would fall back to the
    // first.
    combo.setCurrentIndex(1);
    QLabel label(QStringLiteral("Payment Terms"));
    {
        MessageScript messages;
        // The label's text goes into the message as it stands, which is why the colon of
        // "Category:" appears in the test above and none does here.
        messages.expect(QStringLiteral("There is no data for Payment Terms") + QLatin1Char('\n')
                            + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("UI Sample"))),
                        {}, Icon::Information, Buttons::Ok); // said in the window, as a note
        Primary_Function::FillComboFromSql(&combo, &label, QStringLiteral("SELECT [UI Name] FROM [UI Sample]"));
    }
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "old 2");

    // Text that is no longer an item gives way to the first one.
    addSample(QStringLiteral("new"));
    MessageScript none;
    Primary_Function::FillComboFromSql(&combo, &label, QStringLiteral("SELECT [UI Name] FROM [UI Sample]"));
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), "new");
}

// Tests written with TEST_P run only for a class that is instantiated with parameters; this does
// it for the fixture, once the tests are declared.
TORVIK_ON_EVERY_BACKEND(RecordHelpersTest);
