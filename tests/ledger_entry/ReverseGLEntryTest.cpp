// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFixture.h"
#include "ledger/GL_ModuleShown.h"
#include "ledger/engine/GL_Module.h"
#include "support/MessageScript.h"

#include <gtest/gtest.h>

// Checks GL_Module::ReverseGLEntry by posting or adding an entry, reversing it and reading the
// counter entry back from the database. The document number travels through the global
// gNewDocNumber: with true as last argument the reversal works out the number and leaves it there,
// with false it takes the number the caller put there. The tests find a counter entry by that
// number.
class ReverseGLEntryTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The global outlives a single test, so it is emptied here; a leftover number would be
        // taken as the caller's when ReverseGLEntry is called with false.
        gNewDocNumber.clear();
    }
    // A posted entry of 600000 D250, 210000 C250.
    int postedEntry(const QString& documentNo)
    {
        const int e = addEntry(documentNo);
        addLine(e, QStringLiteral("600000"), 250, 0, QStringLiteral("P1"));
        addLine(e, QStringLiteral("210000"), 0, 250);
        const auto out = GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), documentNo);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A failed posting is reported and the test runs on.
        EXPECT_TRUE(out) << out.message.toStdString();
        return e;
    }
    int entryOf(const QString& documentNo)
    {
        return db()
            .scalar(QStringLiteral("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {documentNo})
            .toInt();
    }
    GL_Module::ReverseOutcome reverse(int entryNo, const QString& announced)
    {
        // The script has to be in place before the call and live until it returns, as the message
        // announcing the new number comes up during the reversal.
        MessageScript script;
        script.expect(QStringLiteral("Your reverse transaction number is ") + announced, QStringLiteral("Information"),
                      Messages::Icon::Information, Messages::Buttons::Ok);
        return GL_Module::ReverseGLEntry(db(), entryNo, true);
    }
};

TEST_P(ReverseGLEntryTest, TheCounterEntryIsUnpostedWithDebitsAndCreditsExchanged)
{
    const int old = postedEntry(QStringLiteral("GL 5031524"));
    // Gives the old entry a recurring flag that must not carry over and a reference that must, so
    // the checks below can tell copied fields from reset ones.
    db().exec(QStringLiteral(
                  "UPDATE [GL Transaction] SET [GL TRANS Recurring YN] = 1, [GL TRANS Reference] = 'ref' WHERE [GL TRANS Number] = ?"),
              {old});
    // Taken after the original is posted, so the later comparison shows the effect of the reversal
    // alone.
    const QStringList balances = balanceSnapshot();

    ASSERT_EQ(reverse(old, QStringLiteral("GL 5031524-1")), GL_Module::ReverseOutcome::Reversed);
    EXPECT_EQ(gNewDocNumber, QStringLiteral("GL 5031524-1"));
    const int rev = entryOf(QStringLiteral("GL 5031524-1"));
    // Stops the test here if no counter entry was found, since the checks that follow read through
    // this number.
    ASSERT_GT(rev, old);
    EXPECT_FALSE(posted(rev));
    EXPECT_FALSE(DbValue::toFlag(headerValue(rev, QStringLiteral("GL TRANS Recurring YN"))));
    for (const char* column : {"GL TRANS Type", "GL TRANS Source", "GL TRANS Reference", "GL TRANS Description", "GL TRANS Date"})
        EXPECT_EQ(headerValue(rev, QString::fromLatin1(column)).toString(), headerValue(old, QString::fromLatin1(column)).toString())
            << column;
    // The 250 debit on 600000 becomes a 250 credit and the 250 credit on 210000 a debit. Line
    // order and project stay, including the missing project.
    EXPECT_EQ(linesOf(rev), (QStringList{QStringLiteral("600000 D0.00 C250.00 PP1"), QStringLiteral("210000 D250.00 C0.00 P<null>")}));
    // The old entry stays as it was, and no balance moves until the reversal is posted.
    EXPECT_TRUE(posted(old));
    EXPECT_EQ(linesOf(old).size(), 2);
    EXPECT_EQ(balanceSnapshot(), balances);

    ASSERT_TRUE(GL_Entry_Module::PostEntry(db(), rev, QDate::currentDate(), QStringLiteral("GL 5031524-1")));
    // The original left 250 on each account; the posted reversal enters 250 on the opposite sides,
    // which brings both back to zero.
    EXPECT_EQ(amount(QStringLiteral("600000")), Money());
    EXPECT_EQ(amount(QStringLiteral("210000")), Money());
}

TEST_P(ReverseGLEntryTest, EachReversalTakesTheNextFreeSequenceNumber)
{
    const int old = postedEntry(QStringLiteral("GL 5031524"));
    ASSERT_EQ(reverse(old, QStringLiteral("GL 5031524-1")), GL_Module::ReverseOutcome::Reversed);
    // The same original is reversed again: -1 is taken, so -2 follows, even though gNewDocNumber
    // still holds the first number.
    ASSERT_EQ(reverse(old, QStringLiteral("GL 5031524-2")), GL_Module::ReverseOutcome::Reversed);
    // A number taken by some other entry is passed over.
    addEntry(QStringLiteral("GL 5031524-3"));
    ASSERT_EQ(reverse(old, QStringLiteral("GL 5031524-4")), GL_Module::ReverseOutcome::Reversed);
    // Reversing a reversal appends another part.
    ASSERT_EQ(reverse(entryOf(QStringLiteral("GL 5031524-1")), QStringLiteral("GL 5031524-1-1")), GL_Module::ReverseOutcome::Reversed);
    // Exchanged twice, the amounts are back on their original sides: 600000 debit 250, 210000
    // credit 250.
    EXPECT_EQ(linesOf(entryOf(QStringLiteral("GL 5031524-1-1"))),
              (QStringList{QStringLiteral("600000 D250.00 C0.00 PP1"), QStringLiteral("210000 D0.00 C250.00 P<null>")}));
}

TEST_P(ReverseGLEntryTest, EdgeEntriesAndFailures)
{
    // No lines: the header alone.
    const int bare = addEntry(QStringLiteral("GL bare"));
    ASSERT_EQ(reverse(bare, QStringLiteral("GL bare-1")), GL_Module::ReverseOutcome::Reversed);
    EXPECT_EQ(lineCount(entryOf(QStringLiteral("GL bare-1"))), 0);

    // No document number: the candidates are "-1", "-2" ...
    const int unnamed = db()
                            .insertReturning(QStringLiteral(
                                "INSERT INTO [GL Transaction] ([GL TRANS Type]) VALUES ('System') RETURNING [GL TRANS Number]"))
                            .toInt();
    // The insert above gives only a type, so the suffix has no document number to follow and
    // stands alone.
    ASSERT_EQ(reverse(unnamed, QStringLiteral("-1")), GL_Module::ReverseOutcome::Reversed);

    // The caller's number, or Cancelled without one.
    const int rows = count(QStringLiteral("GL Transaction"));
    // With false the number is used as given, without a suffix, and the entry is stored under
    // MY-NO.
    gNewDocNumber = QStringLiteral("MY-NO");
    EXPECT_EQ(GL_Module::ReverseGLEntry(db(), bare, false), GL_Module::ReverseOutcome::Reversed);
    EXPECT_GT(entryOf(QStringLiteral("MY-NO")), 0);
    gNewDocNumber.clear();
    EXPECT_EQ(GL_Module::ReverseGLEntry(db(), bare, false), GL_Module::ReverseOutcome::Cancelled);
    // Only the MY-NO reversal added a header; the cancelled call wrote none.
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), rows + 1);

    // An entry that is not there: Failed, nothing written, logged without a message.
    {
        // No message is expected in this scope, unlike in reverse, which scripts one.
        MessageScript silent;
        EXPECT_EQ(GL_Module::ReverseGLEntry(db(), 99999, true), GL_Module::ReverseOutcome::Failed);
    }
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), rows + 1);
    EXPECT_GE(count(QStringLiteral("Error Log")), 1);
}

// TEST_P bodies run only once their suite is instantiated with parameters, so the tests above
// depend on this line.
TORVIK_ON_EVERY_BACKEND(ReverseGLEntryTest);
