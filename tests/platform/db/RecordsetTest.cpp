// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Recordset.h"
#include "SampleTablesTest.h"
#include "platform/db/DbError.h"
#include "support/TestCompany.h"

#include <QSignalSpy>

// Exercises Recordset against real tables: cursor movement, edit state, implicit and explicit
// saves, conflict detection, batch mode, column typing, sorting and finding. A typical test seeds
// rows, opens a recordset over the sample table, drives it, then checks both the recordset's view
// and the stored data through separate SQL on db(), because a cached value alone would not prove a
// write. Conflict tests change rows through a second connection after the recordset has read them,
// so that order of steps matters. Errors are compared by DbError kind rather than by message text.
class RecordsetTest : public SampleTablesTest {
protected:
    // Row i is named "row" plus i and gets the amount i * 10000. Amounts are stored in
    // ten-thousandths, so row 2 holds 20000 and reads back as Money::fromWhole(2). The names must
    // differ because the table has a unique index on them.
    void seed(int n)
    {
        for (int i = 1; i <= n; ++i)
            insertSample(db(), QStringLiteral("row%1").arg(i), i * 10000);
    }
    // The caller owns the returned recordset, which works on the fixture's db(). Sorting by Sample
    // ID makes positions follow insertion order, which the tests rely on when they treat position
    // 2 as row2.
    std::unique_ptr<Recordset> openSamples(Recordset::Lock lock = Recordset::Lock::Optimistic)
    {
        auto rs = std::make_unique<Recordset>(db());
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [Torvik Sample] ORDER BY [Sample ID]");
        // The source is a SELECT, so the table that receives writes is named separately.
        o.updateTable = QStringLiteral("Torvik Sample");
        o.lock = lock;
        rs->open(o);
        return rs;
    }
    QString nameInDb(const QVariant& id) { return sampleNameInDb(db(), id); }
    static DbError::Kind kindOf(const std::function<void()>& f) { return dbErrorKindOf(f); }
};

TEST_P(RecordsetTest, EmptyRecordsetIsBothBofAndEof)
{
    auto rs = openSamples();
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(rs->absolutePosition(), Recordset::PosUnknown);
    // With no rows the cursor is already at EOF, so a further move is an error rather than a
    // silent no-op, and so is reading a field without a current row.
    EXPECT_THROW(rs->moveNext(), DbError);
    EXPECT_THROW(rs->value(QStringLiteral("Sample Name")), DbError);
}

TEST_P(RecordsetTest, CursorWalksWithPositionCodes)
{
    seed(3);
    auto rs = openSamples();
    // The spy is attached after open(), so only the moves made below are counted.
    QSignalSpy moves(rs.get(), &Recordset::moveComplete);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), 1);
    // Stepping back from the first row is allowed and lands on BOF; only a move beyond an end
    // already reached throws.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), Recordset::PosBOF);
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 3);
    EXPECT_EQ(rs->text(QStringLiteral("sample name")), "row3"); // field names ignore case
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), Recordset::PosEOF);
    EXPECT_THROW(rs->moveNext(), DbError);
    // An absolute position leads straight back from EOF to a row; no moveLast or movePrevious is
    // needed first.
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->money(QStringLiteral("Sample Amount")), Money::fromWhole(2));
    // The four are movePrevious, moveLast, the moveNext that reached EOF, and setAbsolutePosition.
    // The moveNext that threw emits nothing.
    EXPECT_EQ(moves.count(), 4);
}

TEST_P(RecordsetTest, AddNewReadsBackIdentityAndDefaults)
{
    seed(1);
    auto rs = openSamples();
    rs->addNew();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::Add);
    // The new row counts as soon as addNew() is called, before anything has been written.
    EXPECT_EQ(rs->recordCount(), 2);
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("new"));
    rs->setValue(QStringLiteral("Sample Date"), QDate(2026, 12, 15));
    rs->update();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    // The ID was never set here. update() has to read the generated key back into the current row,
    // otherwise later edits of this row could not find it.
    const QVariant id = rs->value(QStringLiteral("Sample ID"));
    EXPECT_GT(id.toLongLong(), 1);
    EXPECT_EQ(rs->money(QStringLiteral("Sample Amount")), Money()); // column default came back
    EXPECT_FALSE(rs->flag(QStringLiteral("Sample Active YN")));
    EXPECT_EQ(rs->date(QStringLiteral("Sample Date")), QDate(2026, 12, 15));
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(nameInDb(id), "new");
}

TEST_P(RecordsetTest, CancelUpdateUndoesAddAndEdit)
{
    seed(2);
    auto rs = openSamples();
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("never"));
    // Cancelling an add removes the unsaved row, so the count falls from 3 back to 2.
    rs->cancelUpdate();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->absolutePosition(), 1); // back where it was
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("changed"));
    // Setting a value is enough to start an edit on an existing row; there is no separate call to
    // begin one.
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::InProgress);
    rs->cancelUpdate();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row1");
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 2);
}

TEST_P(RecordsetTest, MovingOffAChangedRowSavesItAndAFailedSaveRefusesTheMove)
{
    seed(2);
    auto rs = openSamples();
    const QVariant first = rs->value(QStringLiteral("Sample ID"));
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("renamed"));
    // No update() is called: leaving the row is what saves the rename.
    rs->moveNext();
    EXPECT_EQ(nameInDb(first), "renamed");
    // row2 -> row1's name: the unique index refuses, so the cursor stays and the edit is kept.
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("renamed"));
    // The move saves first and moves only if that succeeds. The assertions that follow show
    // position, edit mode and typed text all unchanged, so the user can correct the value and try
    // again.
    EXPECT_EQ(kindOf([&] { rs->movePrevious(); }), DbError::Kind::UniqueViolation);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::InProgress);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "renamed");
    // A name that is free in the index lets the same move save and go through.
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("fine"));
    rs->movePrevious();
    EXPECT_EQ(rs->absolutePosition(), 1);
}

TEST_P(RecordsetTest, DeletedRowStaysCurrentUntilTheCursorMoves)
{
    seed(3);
    auto rs = openSamples();
    rs->setAbsolutePosition(2);
    rs->deleteCurrent();
    EXPECT_TRUE(rs->isCurrentDeleted());
    // The count drops at once although the cursor still rests on the deleted row. That row no
    // longer has a position, hence PosUnknown, and it refuses edits.
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->absolutePosition(), Recordset::PosUnknown);
    EXPECT_THROW(rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("x")), DbError);
    rs->moveNext();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row3");
    // Positions skip the deleted row, so row3 moves up from 3 to 2.
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 2);
}

// A guard field (a posted flag) changed elsewhere makes an edit of other fields a conflict; without the
// guard the same edit would go through.
TEST_P(RecordsetTest, AGuardFieldChangedElsewhereIsAConflict)
{
    seed(1);
    auto rs = std::make_unique<Recordset>(db());
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM [Torvik Sample] ORDER BY [Sample ID]");
    o.updateTable = QStringLiteral("Torvik Sample");
    o.guardFields = {QStringLiteral("Sample Active YN")};
    rs->open(o);
    // Both recordsets are opened before the other connection writes, so both hold the old flag and
    // differ only in the guard.
    auto unguarded = openSamples();
    auto other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Active YN] = 1"));
    // The edited field is not the one changed elsewhere, so only the guard on the flag can make
    // this update conflict.
    rs->setValue(QStringLiteral("Sample Note"), QStringLiteral("mine"));
    EXPECT_EQ(kindOf([&] { rs->update(); }), DbError::Kind::Conflict);
    // Still null, so the refused update left nothing behind.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [Sample Note] FROM [Torvik Sample]")).isNull());
    unguarded->setValue(QStringLiteral("Sample Note"), QStringLiteral("theirs"));
    unguarded->update();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Sample Note] FROM [Torvik Sample]")).toString(), QStringLiteral("theirs"));
}

TEST_P(RecordsetTest, AnotherWorkstationsChangeIsAConflict)
{
    seed(1);
    auto rs = openSamples();
    auto other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Name] = ? WHERE [Sample Name] = ?"),
                {QStringLiteral("theirs"), QStringLiteral("row1")});
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("mine"));
    EXPECT_EQ(kindOf([&] { rs->update(); }), DbError::Kind::Conflict);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "mine"); // the user's edit is not lost
    // The edit is dropped before resync() fetches the stored row. After that the recordset knows
    // the name "theirs", and the same edit that conflicted before is accepted.
    rs->cancelUpdate();
    rs->resync();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "theirs");
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("mine"));
    rs->update();
    EXPECT_EQ(nameInDb(rs->value(QStringLiteral("Sample ID"))), "mine");
    // A row deleted elsewhere cannot be deleted again.
    other->exec(QStringLiteral("DELETE FROM [Torvik Sample]"));
    EXPECT_EQ(kindOf([&] { rs->deleteCurrent(); }), DbError::Kind::Conflict);
}

TEST_P(RecordsetTest, BookmarksSurviveRequery)
{
    seed(4);
    auto rs = openSamples();
    rs->setAbsolutePosition(3);
    const auto mark = rs->bookmark();
    // The new row gets the highest ID, so it sorts last despite its name, and the requeried set
    // has five rows.
    insertSample(db(), QStringLiteral("row0"));
    rs->requery();
    // requery() puts the cursor back on the first row; the bookmark is what leads back to row3.
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->recordCount(), 5);
    ASSERT_TRUE(rs->moveToBookmark(mark));
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row3");
}

TEST_P(RecordsetTest, BatchModeWritesOnlyOnUpdateBatch)
{
    seed(2);
    auto rs = openSamples(Recordset::Lock::BatchOptimistic);
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("edited"));
    // In batch mode leaving a changed row keeps the edit pending instead of writing it.
    rs->moveNext();
    rs->deleteCurrent();
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("added"));
    // Here update() only completes the added row in memory; the edit, the delete and the add all
    // wait for updateBatch().
    rs->update();
    EXPECT_TRUE(rs->hasPendingChanges());
    // Both original names are still stored: neither the rename of row1 nor the delete of row2 has
    // reached the database.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample] WHERE [Sample Name] IN ('row1','row2')")).toInt(), 2);
    rs->updateBatch();
    EXPECT_FALSE(rs->hasPendingChanges());
    const auto names = db().rows(QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample] ORDER BY [Sample ID]"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].value(0).toString(), "edited");
    EXPECT_EQ(names[1].value(0).toString(), "added");
    // The added row is still current and has received its generated ID from the batch.
    EXPECT_GT(rs->integer(QStringLiteral("Sample ID")), 0);
}

TEST_P(RecordsetTest, AFailedBatchWritesNothingAndKeepsThePendingRows)
{
    seed(1);
    auto rs = openSamples(Recordset::Lock::BatchOptimistic);
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("good"));
    rs->update();
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("row1")); // duplicate
    rs->update();
    EXPECT_EQ(kindOf([&] { rs->updateBatch(); }), DbError::Kind::UniqueViolation);
    // The row "good" was valid by itself, yet it is not stored either: the batch succeeds or fails
    // as a whole.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 1);
    EXPECT_TRUE(rs->hasPendingChanges());
    // The cursor is still on the row with the duplicate name, so renaming it is enough for a
    // second updateBatch() to write both added rows, giving 1 + 2 = 3.
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("other"));
    rs->updateBatch();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 3);
    rs->setAbsolutePosition(1);
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("undone"));
    rs->update();
    // This discards a change that update() had already accepted into the batch, which goes further
    // than cancelUpdate() on an edit in progress.
    rs->cancelBatch();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row1");
}

TEST_P(RecordsetTest, TooLongTextIsRefusedBeforeWriting)
{
    auto rs = openSamples();
    rs->addNew();
    // One character more than the column's defined size of 20. The row stays in Add mode after the
    // refusal, so the input can be shortened and saved.
    rs->setValue(QStringLiteral("Sample Name"), QString(21, QLatin1Char('n')));
    EXPECT_EQ(kindOf([&] { rs->update(); }), DbError::Kind::TooLong);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::Add);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 0);
    EXPECT_EQ(rs->field(QStringLiteral("Sample Name")).definedSize, 20);
}

// Lengths count characters as both databases do: twenty emoji (forty UTF-16 units) fit a VARCHAR(20)
// and come back whole; a twenty-first character is refused.
TEST_P(RecordsetTest, TextLengthsCountCharactersNotUtf16Units)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
    auto rs = openSamples();
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), emoji.repeated(20));
    rs->update();
    EXPECT_EQ(nameInDb(rs->value(QStringLiteral("Sample ID"))), emoji.repeated(20));
    rs->addNew();
    // 19 emoji and two letters make 21 characters but 40 UTF-16 units, the same unit count as the
    // 20 emoji accepted above. Only counting characters tells the two apart.
    rs->setValue(QStringLiteral("Sample Name"), emoji.repeated(19) + QStringLiteral("ab"));
    EXPECT_EQ(kindOf([&] { rs->update(); }), DbError::Kind::TooLong);
    EXPECT_EQ(DbValue::characterCount(emoji.repeated(3) + QStringLiteral("é")), 4);
    EXPECT_EQ(DbValue::characterCount(emoji.left(1)), 1); // a broken pair is still one unit
}

// A SELECT without an update table takes each plain column's kind from the catalog (SQLite's driver
// reports BIGINT and DATE as text); expressions keep the driver's kind.
TEST_P(RecordsetTest, ASelectWithoutUpdateTableKnowsItsColumnsKinds)
{
    db().exec(QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount], [Sample Date], [Sample Active YN]) "
                             "VALUES (?, ?, ?, ?)"),
              {QStringLiteral("a"), QVariant::fromValue(Money::fromCents(1250)), QDate(2026, 2, 28), true});
    // Selecting the ID from the sample table links the line to the generated key without having to
    // know it. The raw 70000 is 7.00, read below as 700 cents.
    db().exec(
        QStringLiteral("INSERT INTO [Torvik Sample Line] ([Sample ID], [Line Amount]) SELECT [Sample ID], 70000 FROM [Torvik Sample]"));
    Recordset rs(db());
    // Rows is an expression with no catalog column behind it, while the others come from two
    // joined tables through aliases. One sample with one line gives a count of 1.
    rs.open(QStringLiteral("SELECT s.[Sample Name], s.[Sample Amount], s.[Sample Date], s.[Sample Active YN], s.[Sample Rate], "
                           "l.[Line Amount], l.[Line ID], COUNT(*) OVER () AS [Rows] "
                           "FROM [Torvik Sample] s JOIN [Torvik Sample Line] l ON l.[Sample ID] = s.[Sample ID]"),
            Recordset::Lock::ReadOnly);
    using K = ColumnInfo::Kind;
    const std::pair<const char*, K> kinds[] = {
        {"Sample Name", K::Text}, {"Sample Amount", K::Money}, {"Sample Date", K::Date}, {"Sample Active YN", K::Flag},
        {"Sample Rate", K::Real}, {"Line Amount", K::Money},   {"Line ID", K::Integer},  {"Rows", K::Integer},
    };
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(int(rs.field(QString::fromLatin1(name)).kind), int(kind)) << name;
    EXPECT_EQ(rs.money(QStringLiteral("Sample Amount")), Money::fromCents(1250));
    // Checks the type of the value itself, since a date left as text could still look right when
    // printed.
    EXPECT_EQ(rs.value(QStringLiteral("Sample Date")).metaType().id(), QMetaType::QDate);
    EXPECT_EQ(rs.money(QStringLiteral("Line Amount")), Money::fromCents(700));
    EXPECT_EQ(rs.value(QStringLiteral("Sample Active YN")), QVariant(true));
    EXPECT_EQ(rs.integer(QStringLiteral("Rows")), 1);
    EXPECT_EQ(rs.field(QStringLiteral("Sample Name")).definedSize, 20);
}

TEST_P(RecordsetTest, WillChangeRecordCanRefuseAChange)
{
    seed(1);
    auto rs = openSamples();
    // The handler answers through the cancel pointer, so it has to run during the emit. Sender and
    // context are the same object, which makes this a direct call when emitted from that object's
    // thread.
    QObject::connect(rs.get(), &Recordset::willChangeRecord, rs.get(), [](Recordset::Change c, bool* cancel) {
        if (c == Recordset::Change::Delete)
            *cancel = true;
    });
    EXPECT_THROW(rs->deleteCurrent(), DbError);
    EXPECT_FALSE(rs->isCurrentDeleted());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 1);
}

TEST_P(RecordsetTest, TableSourceSortAndFind)
{
    seed(3);
    Recordset rs(db());
    // A bare table name works as the source in place of a SELECT.
    rs.open(QStringLiteral("Torvik Sample"));
    rs.setAbsolutePosition(2);
    // Descending amounts give row3, row2, row1. The cursor follows its row rather than its
    // position, and row2 is in the middle either way.
    rs.sort(QStringLiteral("Sample Amount"), Qt::DescendingOrder);
    EXPECT_EQ(rs.text(QStringLiteral("Sample Name")), "row2"); // still current
    EXPECT_EQ(rs.absolutePosition(), 2);
    // valueAt() counts rows from 0, while absolutePosition() counts from 1.
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex(QStringLiteral("Sample Name"))).toString(), "row3");
    const int name = rs.fieldIndex(QStringLiteral("Sample Name"));
    // The predicate receives a row index to pass to valueAt(). A match moves the cursor there:
    // row1 has index 2 after the sort, which is position 3.
    EXPECT_TRUE(rs.find([&](Recordset& r, int row) { return r.valueAt(row, name) == QStringLiteral("row1"); }, false));
    EXPECT_EQ(rs.absolutePosition(), 3);
    Recordset ro(db());
    ro.open(QStringLiteral("SELECT COUNT(*) AS n FROM [Torvik Sample]"), Recordset::Lock::ReadOnly);
    EXPECT_EQ(ro.integer(QStringLiteral("N")), 3);
    // A read-only recordset refuses at setValue() already, not only when saving.
    EXPECT_THROW(ro.setValue(0, 5), DbError);
}

// TEST_P bodies run only for the parameter values supplied to their suite, so the expectations
// above have to hold on each backend.
TORVIK_ON_EVERY_BACKEND(RecordsetTest);
