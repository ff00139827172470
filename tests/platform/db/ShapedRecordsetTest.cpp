// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ShapedRecordset.h"
#include "SampleTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "support/TestCompany.h"

#include <QSqlRecord>

// Checks that a header recordset and its dependent lines are stored, rolled back and deleted as
// one document. Set-up opens the pair over the two sample tables; tests then edit the header and
// its chapter in memory and send everything with updateBatch, or with writeBatch inside a
// transaction of their own. Results are read back through plain SQL as well as through the
// recordsets, so the snapshot and the database are checked separately.
class ShapedRecordsetTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createSampleTables(db());
        // The tables must exist by now, because reopen() selects from them.
        shaped_ = std::make_unique<ShapedRecordset>(db());
        reopen();
    }
    void reopen()
    {
        Recordset::Options h;
        h.source = QStringLiteral("SELECT * FROM [Torvik Sample] ORDER BY [Sample ID]");
        h.updateTable = QStringLiteral("Torvik Sample");
        // The header and its lines are tied by [Sample ID], which has the same name in both
        // tables.
        shaped_->open(h, {QStringLiteral("Torvik Sample Line"), QStringLiteral("Sample ID"), QStringLiteral("Sample ID"),
                          QStringLiteral("[Line ID]")});
    }
    // Only edits the snapshot: no row reaches the database before the batch is written. The new
    // header stays current, so the lines added next belong to it although it has no key yet.
    void addDocument(const QString& name, const QStringList& lines)
    {
        Recordset& h = shaped_->header();
        h.addNew();
        h.setValue(QStringLiteral("Sample Name"), name);
        h.update();
        Recordset& c = shaped_->chapter();
        for (const QString& text : lines) {
            c.addNew();
            c.setValue(QStringLiteral("Line Text"), text);
            c.update();
        }
    }
    int lineCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample Line]")).toInt(); }
    // The stored lines with their header's name, in line order.
    QList<QSqlRecord> linesWithTheirHeaders()
    {
        return db().rows(QStringLiteral("SELECT s.[Sample Name], l.[Line Text] FROM [Torvik Sample Line] l "
                                        "JOIN [Torvik Sample] s ON s.[Sample ID] = l.[Sample ID] ORDER BY l.[Line ID]"));
    }
    std::unique_ptr<ShapedRecordset> shaped_;
};

TEST_P(ShapedRecordsetTest, BeforeOpenTheHeaderIsClosedAndEmpty)
{
    // A recordset of its own, since SetUp has already opened shaped_.
    ShapedRecordset doc(db());
    EXPECT_FALSE(doc.header().isOpen());
    EXPECT_EQ(doc.header().recordCount(), 0);
    doc.updateBatch(); // nothing to write
    doc.cancelBatch();
}

TEST_P(ShapedRecordsetTest, NewLinesTakeTheirNewHeadersKey)
{
    // Two headers wait without a key at the same time, so each line has to find its own header by
    // something other than the key value.
    addDocument(QStringLiteral("doc1"), {QStringLiteral("a"), QStringLiteral("b")});
    addDocument(QStringLiteral("doc2"), {QStringLiteral("c")});
    shaped_->updateBatch();
    const auto rows = linesWithTheirHeaders();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(0).toString(), "doc1");
    EXPECT_EQ(rows[1].value(0).toString(), "doc1");
    EXPECT_EQ(rows[2].value(0).toString(), "doc2");

    reopen();
    // The header is ordered by [Sample ID], so the last one is doc2, with its single line "c".
    shaped_->header().moveLast();
    EXPECT_EQ(shaped_->chapter().recordCount(), 1);
    shaped_->chapter().addNew(); // a line added later still gets its header's key
    shaped_->chapter().setValue(QStringLiteral("Line Text"), QStringLiteral("d"));
    // The new line had no update() of its own; the batch must take up the open edit too, giving
    // doc2 two lines.
    shaped_->updateBatch();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample Line] WHERE [Sample ID] = ?"),
                          {shaped_->header().value(QStringLiteral("Sample ID"))})
                  .toInt(),
              2);
    shaped_->header().moveFirst();
    EXPECT_EQ(shaped_->chapter().recordCount(), 2);
}

TEST_P(ShapedRecordsetTest, AFailingLineRollsBackItsHeader)
{
    addDocument(QStringLiteral("doc"), {QStringLiteral("ok"), QStringLiteral("orphan")});
    // The last line added is still current, so only "orphan" gets the bad key; "ok" stays valid.
    shaped_->chapter().setValue(QStringLiteral("Sample ID"), 999); // no such header: the database refuses it
    shaped_->chapter().update();
    EXPECT_THROW(shaped_->updateBatch(), DbError);
    // Zero headers shows that the header's insert was undone along with the refused line.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 0);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(shaped_->header().hasPendingChanges());
}

TEST_P(ShapedRecordsetTest, DeletingAHeaderDeletesItsLines)
{
    addDocument(QStringLiteral("doc"), {QStringLiteral("a"), QStringLiteral("b")});
    shaped_->updateBatch();
    shaped_->header().deleteCurrent();
    shaped_->updateBatch();
    EXPECT_EQ(lineCount(), 0);
}

// A write whose transaction does not commit (a full disk at the commit) leaves the snapshot as it was:
// the new header has no key and its changes are pending; the next write stores it once, its lines with it.
TEST_P(ShapedRecordsetTest, AWriteThatIsNotCommittedLeavesTheNewDocumentPendingAndKeyless)
{
    addDocument(QStringLiteral("doc"), {QStringLiteral("a"), QStringLiteral("b")});
    {
        Transaction t(db());
        // Sends the rows within t but leaves the snapshot unchanged; the count below sees them
        // because it runs on the same connection.
        const auto written = shaped_->writeBatch();
        EXPECT_EQ(lineCount(), 2);
    } // rolled back: never applied
    EXPECT_EQ(lineCount(), 0);
    // A key kept from the rolled-back insert would point to a row that does not exist.
    EXPECT_TRUE(shaped_->header().value(QStringLiteral("Sample ID")).isNull());
    EXPECT_TRUE(shaped_->header().hasPendingChanges());
    shaped_->updateBatch();
    const auto rows = linesWithTheirHeaders();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toString(), "doc");
    EXPECT_EQ(rows[1].value(0).toString(), "doc");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 1);
    // The snapshot must now hold the key the database gave in the write that lasted.
    EXPECT_EQ(shaped_->header().value(QStringLiteral("Sample ID")).toLongLong(),
              db().scalar(QStringLiteral("SELECT [Sample ID] FROM [Torvik Sample]")).toLongLong());
}

TORVIK_ON_EVERY_BACKEND(ShapedRecordsetTest);
