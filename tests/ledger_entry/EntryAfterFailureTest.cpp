// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFixture.h"
#include "companydata/SessionValues.h"
#include "ledger/frm_GL_Entry.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::child;
using UiDriver::click;
using UiDriver::textOf;

// A journal entry typed while the company's surroundings fail: what was typed stays in the window, the
// failure is said in the program's words, and the next Save works without reopening the company.
class EntryAfterFailureTest : public JournalTest {
protected:
    // The user's name and the message script have to be in place before the window is built, since
    // an empty journal makes the window announce that it starts a new entry. The typed description
    // is the text that the tests later look for in the window and in the table.
    void SetUp() override
    {
        JournalTest::SetUp();
        gCreatedByUser = QStringLiteral("ann");
        MessageScript script;
        script.expect(QStringLiteral("GL Entry is empty. Creating new GL Entry."), QStringLiteral("Information"));
        form = std::make_unique<frm_GL_Entry>();
        form->show();
        UiDriver::setText(form.get(), QStringLiteral("txtFields(5)"), QStringLiteral("Rent for December"));
    }
    // Undoes SetUp in reverse: the window goes while the fixture beneath it still stands, and the
    // global user name is cleared so that it does not carry over into the next test.
    void TearDown() override
    {
        form.reset();
        gCreatedByUser.clear();
        JournalTest::TearDown();
    }
    void save() { click(child<QPushButton>(form.get(), QStringLiteral("cmdAdd"))); }
    // Counts by the typed description, so filler entries do not disturb it: 0 means nothing was
    // saved, 1 is right, and 2 would mean that a repeated Save stored the entry twice.
    int entries()
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Description] = ?"),
                    {QStringLiteral("Rent for December")})
            .toInt();
    }

    // Held by pointer so that the window can be built after the base SetUp and destroyed before
    // the base TearDown.
    std::unique_ptr<frm_GL_Entry> form;
};

TEST_P(EntryAfterFailureTest, SaveAfterTheServerWentAwayConnectsAgainAndSavesWhatWasTyped)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    cutServerSession(db());
    {
        // No message is scripted for this Save: connecting again is meant to happen without a word
        // to the user.
        MessageScript none;
        save();
    }
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(entries(), 1);
}

TEST_P(EntryAfterFailureTest, AFullDiskIsSaidOnceAndTheTypedEntrySavesOnceThereIsRoom)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the company file's own bound stands for the disk";
    // The file may grow no more, and the entries' table has no room left in its pages.
    db().query(QStringLiteral("PRAGMA max_page_count = %1").arg(db().scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    try {
        // Small entries use up the room left in the existing pages until one needs a new page and
        // fails. The upper bound only keeps the loop from running on if the limit has no effect.
        for (int i = 0; i < 100000; ++i)
            addEntry(QStringLiteral("FILL%1").arg(i), QStringLiteral("filler"));
        FAIL() << "the file never filled";
    } catch (const DbError& e) {
        // Any other database error would mean the test had not reached the state it is about, so
        // it stops here.
        ASSERT_EQ(e.kind(), DbError::Kind::DiskFull);
    }
    {
        MessageScript script;
        script.expect(DbError::environmentalText(DbError::Kind::DiskFull), Messages::programTitle());
        save();
    }
    // The window still holds an unsaved new entry, which lets the second Save below store it
    // without any retyping.
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(textOf(form.get(), QStringLiteral("txtFields(5)")), QStringLiteral("Rent for December"));
    EXPECT_EQ(entries(), 0);

    // Raises the page limit again, so the file can grow and the same Save has room.
    db().query(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    {
        MessageScript none;
        save();
    }
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(entries(), 1);
}

TORVIK_ON_EVERY_BACKEND(EntryAfterFailureTest);
