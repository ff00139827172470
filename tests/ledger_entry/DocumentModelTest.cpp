// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DocumentModel.h"
#include "JournalFixture.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"

#include <gtest/gtest.h>

// The header/lines model over the journal entries, with the lock of a posted entry.
class DocumentModelTest : public JournalTest {
protected:
    // Prepares the model the way the tests below rely on: both lock rules are set before the
    // header rows are opened, and the grid's columns come last. Column 0 is the account and column
    // 1 the debit amount, which are the indexes the tests pass to lines.index().
    void openDocuments(DocumentModel& doc)
    {
        Recordset::Options h;
        h.source = QStringLiteral("SELECT * FROM [GL Transaction] ORDER BY [GL TRANS Number]");
        h.updateTable = QStringLiteral("GL Transaction");
        // This test asks the database by key, so it also sees a posting made after the rows were
        // read. Its text is what the refused save reports.
        doc.setLockTest([](Database& d, const QVariant& key) { return GL_Entry_Module::IsPosted(d, key); }, GL_Entry_Module::kLocked);
        // This one reads only the row already loaded. It can answer for the grid without a query,
        // but it is as old as the last read.
        doc.setRowLocked([](const Recordset& r) { return r.flag(QStringLiteral("GL TRANS Posted YN")); });
        doc.open(h, {QStringLiteral("GL Transaction Detail"), QStringLiteral("GL TRANS Number"), QStringLiteral("GL TRANSD Number"),
                     QStringLiteral("[GL TRANSD ID]")});
        doc.linesModel().setColumns(
            {GridColumn{QStringLiteral("Account No"), QStringLiteral("GL TRANSD Account"), {}},
             GridColumn{QStringLiteral("Debit Amount"), QStringLiteral("GL TRANSD Debit Amount"), DisplayFormat::currency()}});
    }
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it. The entry needs
    // balanced lines beforehand, or the posting is refused.
    void post(int e) { ASSERT_TRUE(GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("GL x"))); }
};

TEST_P(DocumentModelTest, ANewHeaderAndItsLinesAreSavedTogether)
{
    DocumentModel doc(db());
    openDocuments(doc);
    doc.header().addNew();
    doc.header().setValue(QStringLiteral("GL TRANS Description"), QStringLiteral("new"));
    DocumentLinesModel& lines = doc.linesModel();
    // newRow() gives the row to type into, and once the account is set that line is row 0, where
    // the debit follows. The header has not been saved at this point, so its number is read from
    // currentKey() only after save().
    ASSERT_TRUE(lines.setData(lines.index(lines.newRow(), 0), QStringLiteral("600000")));
    ASSERT_TRUE(lines.setData(lines.index(0, 1), QStringLiteral("12.50")));
    doc.save();
    const int e = doc.currentKey().toInt();
    ASSERT_GT(e, 0);
    // The credit was never typed and still reads 0.00, and the line is found under the header's
    // new number.
    EXPECT_EQ(linesOf(e), QStringList{QStringLiteral("600000 D12.50 C0.00 P<null>")});
    EXPECT_FALSE(doc.hasPendingChanges());
}

TEST_P(DocumentModelTest, APostedDocumentIsRefusedByTheSaveAndReadOnlyInTheGrid)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    post(e);

    DocumentModel doc(db());
    openDocuments(doc);
    ASSERT_TRUE(doc.currentLocked());
    DocumentLinesModel& lines = doc.linesModel();
    EXPECT_TRUE(lines.isLocked());
    EXPECT_FALSE(lines.flags(lines.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(lines.setData(lines.index(0, 1), QStringLiteral("1")));
    // A locked document offers no row for a new line, and -1 says so.
    EXPECT_EQ(lines.newRow(), -1);

    // Past the grid, straight into the recordsets: the save still refuses and writes nothing.
    doc.header().setValue(QStringLiteral("GL TRANS Description"), QStringLiteral("changed"));
    doc.lines().moveFirst();
    doc.lines().setValue(QStringLiteral("GL TRANSD Debit Amount"), QVariant::fromValue(usd(1)));
    try {
        doc.save();
        // ADD_FAILURE records the error without leaving the test, so the checks of the stored
        // header and line still run and show what such a save wrote.
        ADD_FAILURE() << "a posted entry was saved";
    } catch (const DbError& err) {
        EXPECT_EQ(err.text(), GL_Entry_Module::kLocked);
    }
    EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Description")).toString(), QStringLiteral("Office supplies"));
    EXPECT_EQ(linesOf(e).first(), QStringLiteral("600000 D250.00 C0.00 P<null>"));
}

TEST_P(DocumentModelTest, ADocumentPostedByAnotherWorkstationMeanwhileIsRefused)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    // The model works over a second connection while post() goes through the fixture's own, which
    // makes the two act as separate workstations.
    auto other = company_->openSecondConnection();
    DocumentModel doc(*other);
    openDocuments(doc);
    ASSERT_FALSE(doc.currentLocked()); // the snapshot was read before the posting

    post(e);
    DocumentLinesModel& lines = doc.linesModel();
    // The grid accepts the edit because its loaded row still says unposted. Only the lock test
    // against the database, made during save(), can refuse it.
    ASSERT_TRUE(lines.setData(lines.index(0, 1), QStringLiteral("999")));
    EXPECT_THROW(doc.save(), DbError);
    EXPECT_EQ(linesOf(e).first(), QStringLiteral("600000 D250.00 C0.00 P<null>"));

    // After a re-read it shows locked.
    doc.reread();
    EXPECT_TRUE(doc.currentLocked());
    EXPECT_TRUE(doc.linesModel().isLocked());
}

TORVIK_ON_EVERY_BACKEND(DocumentModelTest);
