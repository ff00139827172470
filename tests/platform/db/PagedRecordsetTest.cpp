// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTablesTest.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ShapedRecordset.h"
#include "support/TestCompany.h"

#include <QSignalSpy>
#include <algorithm>
#include <functional>

// A recordset that reads its rows' keys at open and their fields a page at a time behaves as one that
// reads every row whole. Pages of three rows, so that a few rows cross several pages and enough rows
// (more than the pages kept) make it give read rows back.
class PagedRecordsetTest : public SampleTablesTest {
protected:
    static constexpr int kPage = 3;
    void seed(int n)
    {
        // Amounts out of the key's order, some repeated, so that a sort moves rows across pages.
        for (int i = 1; i <= n; ++i)
            insertSample(db(), QStringLiteral("row%1").arg(i), qint64((i * 7) % 5) * 10000);
    }
    static Recordset::Options samples(Recordset::Lock lock, int pageSize)
    {
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [Torvik Sample] ORDER BY [Sample ID]");
        o.updateTable = QStringLiteral("Torvik Sample");
        o.lock = lock;
        o.pageSize = pageSize;
        return o;
    }
    std::unique_ptr<Recordset> open(Recordset::Lock lock = Recordset::Lock::Optimistic, int pageSize = kPage)
    {
        auto rs = std::make_unique<Recordset>(db());
        rs->open(samples(lock, pageSize));
        return rs;
    }
    static QStringList names(Recordset& rs)
    {
        QStringList out;
        const int f = rs.fieldIndex(QStringLiteral("Sample Name"));
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.valueAt(r, f).toString();
        return out;
    }
};

TEST_P(PagedRecordsetTest, OnlyMoreRowsThanAPageArePaged)
{
    seed(kPage);
    EXPECT_FALSE(open()->isPaged());
    EXPECT_FALSE(open(Recordset::Lock::Optimistic, 0)->isPaged());
    insertSample(db(), QStringLiteral("one more"));
    EXPECT_TRUE(open()->isPaged());
    // Without a key there is nothing to read a page by.
    Recordset keyless(db());
    Recordset::Options o;
    o.source = QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample] ORDER BY [Sample ID]");
    o.lock = Recordset::Lock::ReadOnly;
    o.pageSize = kPage;
    keyless.open(o);
    EXPECT_FALSE(keyless.isPaged());
    EXPECT_EQ(keyless.recordCount(), kPage + 1);
}

// Every way of moving shows each row's own fields, with the count and positions of a whole read.
TEST_P(PagedRecordsetTest, NavigationShowsEachRowsOwnFields)
{
    seed(10);
    auto rs = open();
    auto whole = open(Recordset::Lock::Optimistic, 0);
    ASSERT_TRUE(rs->isPaged());
    EXPECT_EQ(rs->recordCount(), 10);
    EXPECT_EQ(names(*rs), names(*whole));
    for (int r = 0; r < 10; ++r)
        for (int f = 0; f < whole->fieldCount(); ++f)
            EXPECT_EQ(rs->valueAt(r, f), whole->valueAt(r, f)) << r << " " << whole->field(f).name.toStdString();
    EXPECT_EQ(rs->field(QStringLiteral("Sample Amount")).kind, ColumnInfo::Kind::Money);
    EXPECT_EQ(rs->field(QStringLiteral("Sample Name")).definedSize, 20);

    QSignalSpy moves(rs.get(), &Recordset::moveComplete);
    rs->moveLast();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row10");
    EXPECT_EQ(rs->absolutePosition(), 10);
    rs->movePrevious();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row9");
    rs->setAbsolutePosition(4);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row4");
    EXPECT_EQ(rs->money(QStringLiteral("Sample Amount")), Money::fromWhole(3));
    rs->moveFirst();
    QStringList walked;
    while (!rs->eof()) {
        walked << rs->text(QStringLiteral("Sample Name"));
        rs->moveNext();
    }
    EXPECT_EQ(walked, names(*whole));
    EXPECT_EQ(rs->absolutePosition(), Recordset::PosEOF);
    EXPECT_EQ(moves.count(), 4 + 10);
}

// The rows come in the source's order, whatever it orders by, its filter and parameters kept.
TEST_P(PagedRecordsetTest, TheSourcesOrderAndFilterHold)
{
    seed(12);
    const char* sources[] = {
        "SELECT * FROM [Torvik Sample] ORDER BY [Sample Amount] DESC, [Sample Name]",
        "SELECT * FROM [Torvik Sample] WHERE [Sample Amount] <> ? ORDER BY [Sample ID] DESC",
        "SELECT [Sample Name], [Sample ID] FROM [Torvik Sample] ORDER BY LOWER([Sample Name]) DESC",
    };
    for (const char* source : sources) {
        Recordset::Options o = samples(Recordset::Lock::ReadOnly, kPage);
        o.source = QString::fromLatin1(source);
        if (o.source.contains(QLatin1Char('?')))
            o.params = {qlonglong(20000)};
        Recordset paged(db());
        paged.open(o);
        o.pageSize = 0;
        Recordset whole(db());
        whole.open(o);
        EXPECT_TRUE(paged.isPaged()) << source;
        EXPECT_EQ(names(paged), names(whole)) << source;
    }
}

// The keys come from the key source, as the source has them: whole numbers of any size and sign (a
// server sends them as one text), in the source's order, filter and parameters; a key source that names
// fewer rows is what the recordset holds.
TEST_P(PagedRecordsetTest, TheKeysComeFromTheKeySource)
{
    const int ids[] = {2000000000, -7, 0, 12, 3, -2000000000, 41, 5, 99, 1};
    for (int id : ids)
        db().exec(QStringLiteral("INSERT INTO [Torvik Sample] ([Sample ID], [Sample Name], [Sample Amount]) VALUES (?, ?, ?)"),
                  {id, QStringLiteral("id%1").arg(id), qlonglong(id % 2) * 10000});
    const QString rows = QStringLiteral("FROM [Torvik Sample] WHERE [Sample Amount] = ? ORDER BY [Sample ID] DESC");
    const struct {
        const char* what;
        QString keySource;
        QStringList names;
    } cases[] = {
        {"the source's rows", QString(), {"id2000000000", "id12", "id0", "id-2000000000"}},
        {"the key source's rows", QStringLiteral("SELECT [Sample ID] ") + rows, {"id2000000000", "id12", "id0", "id-2000000000"}},
        {"fewer rows",
         QStringLiteral("SELECT [Sample ID] FROM [Torvik Sample] WHERE [Sample Amount] = ? AND [Sample ID] >= 0 ORDER BY [Sample ID]"),
         {"id0", "id12", "id2000000000"}},
    };
    for (const auto& c : cases) {
        Recordset::Options o = samples(Recordset::Lock::Optimistic, 2);
        o.source = QStringLiteral("SELECT * ") + rows;
        o.params = {qlonglong(0)};
        o.keySource = c.keySource;
        Recordset rs(db());
        rs.open(o);
        ASSERT_TRUE(rs.isPaged()) << c.what;
        EXPECT_EQ(names(rs), c.names) << c.what;
        const int id = rs.fieldIndex(QStringLiteral("Sample ID"));
        for (int r = 0; r < rs.recordCount(); ++r)
            EXPECT_EQ(rs.valueAt(r, id), QVariant(c.names[r].mid(2).toLongLong())) << c.what << " " << r;
        // The row of the greatest key is written by its key.
        ASSERT_TRUE(rs.findValue(
            id, [](const QVariant& v) { return v.toLongLong() == 2000000000; }, false))
            << c.what;
        rs.setValue(QStringLiteral("Sample Note"), QString::fromLatin1(c.what));
        rs.update();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Sample Note] FROM [Torvik Sample] WHERE [Sample ID] = 2000000000")).toString(),
                  QString::fromLatin1(c.what));
    }
    // No row at all: nothing to page, and no key.
    Recordset::Options o = samples(Recordset::Lock::Optimistic, 2);
    o.keySource = QStringLiteral("SELECT [Sample ID] FROM [Torvik Sample] WHERE [Sample ID] > 2000000000 ORDER BY [Sample ID]");
    o.source = QStringLiteral("SELECT * FROM [Torvik Sample] WHERE [Sample ID] > 2000000000 ORDER BY [Sample ID]");
    Recordset none(db());
    none.open(o);
    EXPECT_FALSE(none.isPaged());
    EXPECT_EQ(none.recordCount(), 0);
}

// Rows read, edited and left again stay as edited while the recordset gives other read rows back, and a
// batch write writes exactly the edits.
TEST_P(PagedRecordsetTest, EditsSurviveRowsBeingGivenBackAndBatchWritesThem)
{
    seed(60);
    auto rs = open(Recordset::Lock::BatchOptimistic);
    rs->setAbsolutePosition(2);
    rs->setValue(QStringLiteral("Sample Note"), QStringLiteral("edited early"));
    rs->update();
    rs->setAbsolutePosition(59);
    rs->setValue(QStringLiteral("Sample Note"), QStringLiteral("edited late"));
    rs->moveFirst();
    rs->moveNext();
    rs->deleteCurrent();
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("added"));
    rs->update();
    // Every page read and given back again, twice over.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < rs->recordCount(); ++r)
            rs->valueAt(r, 0);
    const int note = rs->fieldIndex(QStringLiteral("Sample Note"));
    EXPECT_EQ(rs->valueAt(57, note).toString(), "edited late"); // row 2 is gone from before it
    EXPECT_EQ(rs->recordCount(), 60);
    EXPECT_TRUE(rs->hasPendingChanges());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample] WHERE [Sample Note] IS NOT NULL")).toInt(), 0);
    rs->updateBatch();
    EXPECT_FALSE(rs->hasPendingChanges());
    const auto notes = db().rows(
        QStringLiteral("SELECT [Sample Name], [Sample Note] FROM [Torvik Sample] WHERE [Sample Note] IS NOT NULL"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].value(0).toString(), "row59");
    EXPECT_EQ(sampleNameInDb(db(), 2), ""); // the deleted row, edited before it went
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 60);
    EXPECT_GT(rs->integer(QStringLiteral("Sample ID")), 60);
}

TEST_P(PagedRecordsetTest, AddsAndDeletesWriteAtOnceAndCancelTakesBack)
{
    seed(8);
    auto rs = open();
    rs->setAbsolutePosition(5);
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), 7);
    rs->moveNext();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row6");
    EXPECT_EQ(rs->absolutePosition(), 5);
    rs->addNew();
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("added"));
    rs->update();
    EXPECT_EQ(rs->recordCount(), 8);
    EXPECT_EQ(sampleNameInDb(db(), rs->value(QStringLiteral("Sample ID"))), "added");
    rs->setAbsolutePosition(7);
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("changed"));
    rs->cancelUpdate();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row8");
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("changed"));
    rs->moveFirst(); // moving off saves
    EXPECT_EQ(sampleNameInDb(db(), 8), "changed");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 8);
}

// Opening reads the count and the first page alone; the other rows' keys are read when a row past the first
// page is first wanted, by any way of wanting one. Past the first page the rows are then as they are at
// that read (rows added and deleted elsewhere since the open included); a row of the first page deleted
// elsewhere keeps its place, as a row read and deleted meanwhile does.
TEST_P(PagedRecordsetTest, TheKeysAreReadWhenARowPastTheFirstPageIsWanted)
{
    const auto byName = [](Recordset& rs, const char* name) {
        return rs.findValue(
            rs.fieldIndex(QStringLiteral("Sample Name")), [name](const QVariant& v) { return v.toString() == QLatin1String(name); }, false);
    };
    const struct {
        const char* what;
        std::function<void(Recordset&, const Recordset::Bookmark&)> past;
        const char* current; // empty: wherever it is
        bool descending;
    } ways[] = {
        {"a move", [](Recordset& rs, const Recordset::Bookmark&) { rs.setAbsolutePosition(5); }, "row5", false},
        {"a grid", [](Recordset& rs, const Recordset::Bookmark&) { rs.valueAt(6, 0); }, "row1", false},
        {"the last", [](Recordset& rs, const Recordset::Bookmark&) { rs.moveLast(); }, "added2", false},
        {"find", [&](Recordset& rs, const Recordset::Bookmark&) { ASSERT_TRUE(byName(rs, "row9")); }, "row9", false},
        {"sort", [](Recordset& rs, const Recordset::Bookmark&) { rs.sort(QStringLiteral("Sample ID"), Qt::DescendingOrder); }, "row1",
         true},
        {"a bookmark", [](Recordset& rs, const Recordset::Bookmark& b) { ASSERT_TRUE(rs.moveToBookmark(b)); }, "row10", false},
    };
    auto other = company_->openSecondConnection();
    for (const auto& way : ways) {
        db().exec(QStringLiteral("DELETE FROM [Torvik Sample]"));
        seed(10);
        auto whole = open(Recordset::Lock::Optimistic, 0);
        ASSERT_TRUE(
            whole->find([](Recordset& r, int row) { return r.valueAt(row, r.fieldIndex(QStringLiteral("Sample Name"))) == "row10"; }));
        const Recordset::Bookmark mark = whole->bookmark();
        auto rs = open();
        ASSERT_TRUE(rs->isPaged());
        EXPECT_EQ(rs->recordCount(), 10) << way.what;
        EXPECT_EQ(rs->absolutePosition(), 1) << way.what;
        for (const char* name : {"added1", "added2"})
            insertSample(*other, QString::fromLatin1(name));
        other->exec(QStringLiteral("DELETE FROM [Torvik Sample] WHERE [Sample Name] IN ('row2', 'row8')"));
        // Nothing past the first page read yet: the count is the open's.
        for (int r = 0; r < kPage; ++r)
            rs->valueAt(r, 0);
        EXPECT_EQ(rs->recordCount(), 10) << way.what;
        QSignalSpy resets(rs.get(), &Recordset::rowsReset);
        way.past(*rs, mark);
        QStringList expected{"row1", "row2", "row3", "row4", "row5", "row6", "row7", "row9", "row10", "added1", "added2"};
        if (way.descending)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(names(*rs), expected) << way.what;
        EXPECT_EQ(rs->recordCount(), 11) << way.what;
        if (*way.current) {
            EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), way.current) << way.what;
        }
        // A grid that asked for the row learns of the new count.
        EXPECT_TRUE(!resets.isEmpty() || resets.wait(5000)) << way.what;
    }
}

// Another workstation's change or delete of a row, before or after its page is read (the keys read): an
// edit of it is the update conflict, and the user's edit stays.
TEST_P(PagedRecordsetTest, ChangesAndDeletesElsewhereAreConflicts)
{
    seed(12);
    auto rs = open();
    auto other = company_->openSecondConnection();
    rs->setAbsolutePosition(11); // the keys read, and the last page
    rs->setAbsolutePosition(2);  // page one read
    for (int id : {2, 5})
        other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Name] = ? WHERE [Sample ID] = ?"),
                    {QStringLiteral("theirs%1").arg(id), id});
    other->exec(QStringLiteral("DELETE FROM [Torvik Sample] WHERE [Sample ID] = 8"));
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("mine"));
    EXPECT_EQ(dbErrorKindOf([&] { rs->update(); }), DbError::Kind::Conflict);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "mine");
    rs->cancelUpdate();
    // A page read after the change shows it, as a row read then would.
    rs->setAbsolutePosition(5);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "theirs5");
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("mine"));
    rs->update();
    EXPECT_EQ(sampleNameInDb(db(), 5), "mine");
    // The row gone before its page was read keeps its place and key, and cannot be written.
    rs->setAbsolutePosition(8);
    EXPECT_EQ(rs->recordCount(), 12);
    EXPECT_EQ(rs->integer(QStringLiteral("Sample ID")), 8);
    EXPECT_TRUE(rs->value(QStringLiteral("Sample Name")).isNull());
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("mine too"));
    EXPECT_EQ(dbErrorKindOf([&] { rs->update(); }), DbError::Kind::Conflict);
    rs->cancelUpdate();
    EXPECT_EQ(dbErrorKindOf([&] { rs->deleteCurrent(); }), DbError::Kind::Conflict);
    rs->moveNext();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row9");
}

// A page that cannot be read fails the move to it, where a move's failure is expected, and the cursor
// stays on the row it was on.
TEST_P(PagedRecordsetTest, AFailedPageReadLeavesTheCursorWhereItWas)
{
    seed(9);
    auto rs = open();
    rs->setAbsolutePosition(2);
    auto other = company_->openSecondConnection();
    other->execDdl(QStringLiteral("ALTER TABLE [Torvik Sample] RENAME TO [Torvik Sample Away]"));
    EXPECT_THROW(rs->setAbsolutePosition(8), DbError);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row2");
    other->execDdl(QStringLiteral("ALTER TABLE [Torvik Sample Away] RENAME TO [Torvik Sample]"));
    rs->moveLast();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row9");
}

TEST_P(PagedRecordsetTest, RequeryAndBookmarksFindRowsOnAnyPage)
{
    seed(8);
    auto rs = open();
    rs->setAbsolutePosition(7);
    const auto mark = rs->bookmark();
    insertSample(db(), QStringLiteral("row0"));
    db().exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Note] = 'later' WHERE [Sample ID] = 7"));
    rs->setValue(QStringLiteral("Sample Name"), QStringLiteral("saved by requery"));
    rs->requery();
    EXPECT_EQ(sampleNameInDb(db(), 7), "saved by requery");
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->recordCount(), 9);
    ASSERT_TRUE(rs->moveToBookmark(mark));
    EXPECT_EQ(rs->absolutePosition(), 7);
    EXPECT_EQ(rs->text(QStringLiteral("Sample Note")), "later");
    rs->moveLast();
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row0");
    rs->resync(Recordset::Affect::All); // keeps the current row
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row0");
}

// Sort and find give what a whole read gives, over fields of rows not read yet, over the key, and over a
// row's edit not saved yet (batch).
TEST_P(PagedRecordsetTest, SortAndFindAsAWholeRead)
{
    seed(11);
    auto rs = open(Recordset::Lock::BatchOptimistic);
    auto whole = open(Recordset::Lock::BatchOptimistic, 0);
    for (Recordset* r : {rs.get(), whole.get()}) {
        r->setAbsolutePosition(3);
        r->setValue(QStringLiteral("Sample Amount"), QVariant::fromValue(Money::fromWhole(99)));
        r->update();
        r->setAbsolutePosition(10);
    }
    const std::pair<const char*, Qt::SortOrder> sorts[] = {
        {"Sample Amount", Qt::DescendingOrder}, {"Sample Amount", Qt::AscendingOrder}, {"Sample ID", Qt::DescendingOrder},
        {"Sample Name", Qt::AscendingOrder},    {"Sample Note", Qt::AscendingOrder},
    };
    for (const auto& [field, order] : sorts) {
        rs->sort(QString::fromLatin1(field), order);
        whole->sort(QString::fromLatin1(field), order);
        EXPECT_EQ(names(*rs), names(*whole)) << field;
        EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row10") << field; // still current
        EXPECT_EQ(rs->absolutePosition(), whole->absolutePosition()) << field;
    }
    const int amount = rs->fieldIndex(QStringLiteral("Sample Amount"));
    const int id = rs->fieldIndex(QStringLiteral("Sample ID"));
    auto amountIs = [](qint64 whole) { return [whole](const QVariant& v) { return Money::fromVariant(v) == Money::fromWhole(whole); }; };
    auto idIs = [](qlonglong n) { return [n](const QVariant& v) { return v.toLongLong() == n; }; };
    const std::tuple<const char*, int, std::function<bool(const QVariant&)>, bool> finds[] = {
        {"the edit", amount, amountIs(99), false},
        {"from the current row", amount, amountIs(2), true},
        {"a key", id, idIs(9), false},
        {"no key", id, idIs(42), false},
    };
    for (const auto& [what, field, accept, fromCurrent] : finds) {
        EXPECT_EQ(rs->findValue(field, accept, fromCurrent), whole->findValue(field, accept, fromCurrent)) << what;
        EXPECT_EQ(rs->absolutePosition(), whole->absolutePosition()) << what;
    }
    const int name = rs->fieldIndex(QStringLiteral("Sample Name"));
    EXPECT_TRUE(rs->find([&](Recordset& r, int row) { return r.valueAt(row, name) == QStringLiteral("row8"); }, false));
    EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row8");
    rs->requery(); // back in the source's order
    EXPECT_EQ(names(*rs).front(), "row1");
}

// A sort straight after a delete keeps current the row that took the deleted row's place, as a whole read
// does, though that row's page and key were not read yet.
TEST_P(PagedRecordsetTest, ASortAfterADeleteKeepsTheNextRowCurrent)
{
    seed(10);
    const QStringList byAmount = {"row5", "row10", "row8", "row1", "row6", "row4", "row9", "row2", "row7"};
    // The batch's deletes are not written, so each case starts from the same ten rows; the last writes its delete.
    const std::pair<Recordset::Lock, int> cases[] = {{Recordset::Lock::BatchOptimistic, kPage},
                                                     {Recordset::Lock::BatchOptimistic, 0},
                                                     {Recordset::Lock::Optimistic, kPage}};
    for (const auto& [lock, pageSize] : cases) {
        auto rs = open(lock, pageSize);
        rs->setAbsolutePosition(kPage); // the last row of the first page
        rs->deleteCurrent();
        rs->sort(QStringLiteral("Sample Amount"));
        EXPECT_EQ(rs->text(QStringLiteral("Sample Name")), "row4") << pageSize;
        EXPECT_EQ(rs->absolutePosition(), 6) << pageSize;
        EXPECT_EQ(names(*rs), byAmount) << pageSize;
    }
}

// A key of two columns pages as one of one.
TEST_P(PagedRecordsetTest, KeysOfTwoColumns)
{
    seed(3);
    for (int i = 0; i < 7; ++i)
        db().exec(QStringLiteral("INSERT INTO [Torvik Sample Line] ([Sample ID], [Line Text], [Line Amount]) VALUES (?, ?, ?)"),
                  {1 + i % 3, QStringLiteral("line%1").arg(i), qlonglong(i) * 10000});
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM [Torvik Sample Line] ORDER BY [Line Text] DESC");
    o.updateTable = QStringLiteral("Torvik Sample Line");
    o.keyFields = {QStringLiteral("Sample ID"), QStringLiteral("Line ID")};
    Recordset whole(db());
    whole.open(o);
    o.pageSize = kPage;
    Recordset rs(db());
    rs.open(o);
    ASSERT_TRUE(rs.isPaged());
    for (int r = 0; r < whole.recordCount(); ++r)
        for (int f = 0; f < whole.fieldCount(); ++f)
            EXPECT_EQ(rs.valueAt(r, f), whole.valueAt(r, f)) << r << " " << whole.field(f).name.toStdString();
    rs.setAbsolutePosition(6);
    rs.setValue(QStringLiteral("Line Text"), QStringLiteral("edited"));
    rs.update();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample Line] WHERE [Line Text] = 'edited' AND [Line ID] = ?"),
                          {whole.valueAt(5, whole.fieldIndex(QStringLiteral("Line ID")))})
                  .toInt(),
              1);
}

// The document kit over a paged header: each document's lines are its own, on any page, and a new
// document is written with its lines.
TEST_P(PagedRecordsetTest, DocumentsOnEveryPageHaveTheirOwnLines)
{
    seed(7);
    db().exec(QStringLiteral(
        "INSERT INTO [Torvik Sample Line] ([Sample ID], [Line Text]) SELECT [Sample ID], [Sample Name] FROM [Torvik Sample]"));
    ShapedRecordset doc(db());
    doc.open(samples(Recordset::Lock::BatchOptimistic, kPage),
             {QStringLiteral("Torvik Sample Line"), QStringLiteral("Sample ID"), QStringLiteral("Sample ID"), QStringLiteral("[Line ID]")});
    ASSERT_TRUE(doc.header().isPaged());
    for (int position : {6, 1, 7, 4}) {
        doc.header().setAbsolutePosition(position);
        ASSERT_EQ(doc.chapter().recordCount(), 1);
        EXPECT_EQ(doc.chapter().text(QStringLiteral("Line Text")), QStringLiteral("row%1").arg(position));
    }
    doc.header().addNew();
    doc.header().setValue(QStringLiteral("Sample Name"), QStringLiteral("new"));
    doc.header().update();
    doc.chapter().addNew();
    doc.chapter().setValue(QStringLiteral("Line Text"), QStringLiteral("new line"));
    doc.chapter().update();
    doc.updateBatch();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT s.[Sample Name] FROM [Torvik Sample Line] l JOIN [Torvik Sample] s "
                                         "ON s.[Sample ID] = l.[Sample ID] WHERE l.[Line Text] = 'new line'"))
                  .toString(),
              "new");
    EXPECT_EQ(doc.header().recordCount(), 8);
}

TORVIK_ON_EVERY_BACKEND(PagedRecordsetTest);
