// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LineButtons.h"
#include "platform/db/DbError.h"
#include "support/MessageScript.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The window side of the line buttons, as a document window answers it: the kind's steps a test gives,
// each call noted in order.
class LineButtonsTestWindow final : public LineButtons::Window {
public:
    bool lineButtonsEnabled() const override { return enabled; }
    void runButtonSteps(int row, int column) override
    {
        calls << QStringLiteral("steps %1,%2").arg(row).arg(column);
        if (steps)
            steps();
    }
    bool lineBegun() const override { return begun; }
    void storeBegunLine() override
    {
        calls << QStringLiteral("store");
        if (store)
            store();
    }
    int currentLine() const override { return current; }
    void lineCellUpdated(int row, int column) override { calls << QStringLiteral("updated %1,%2").arg(row).arg(column); }

    bool enabled = true;
    bool begun = false;
    int current = -1;
    std::function<void()> steps;
    std::function<void()> store;
    QStringList calls;
};

DocumentConfig twoButtonColumns(bool stopsAtFailure)
{
    DocumentConfig c;
    c.lineColumns = {DocumentConfig::LineColumn{}, DocumentConfig::LineColumn{}};
    c.keyColumn = 0;
    c.lineButtonStopsAtFailure = stopsAtFailure;
    return c;
}

} // namespace

// A button runs the kind's steps, stores a line the grid began, and has the line worked out as one whose
// key was typed (on the line the steps left current); a locked document's or an unknown column's button
// does nothing.
TEST(LineButtons, RunTheStepsThenStoreAndWorkOutTheLine)
{
    const DocumentConfig config = twoButtonColumns(false);
    struct Case {
        const char* what;
        bool enabled;
        bool begun;
        int current;
        int column;
        QStringList calls;
    };
    const QList<Case> cases = {
        {"a stored line", true, false, 2, 1, {"steps 3,1", "updated 2,0"}},
        {"a line the grid began", true, true, 2, 1, {"steps 3,1", "store", "updated 2,0"}},
        {"no current line: the pressed row", true, false, -1, 0, {"steps 3,0", "updated 3,0"}},
        {"a locked document", false, true, 2, 1, {}},
        {"a column past the lines'", true, true, 2, 2, {}},
        {"no column", true, true, 2, -1, {}},
    };
    for (const Case& c : cases) {
        LineButtonsTestWindow window;
        window.enabled = c.enabled;
        window.begun = c.begun;
        window.current = c.current;
        LineButtons buttons(config, window);
        MessageScript none;
        buttons.gridButton(3, c.column);
        EXPECT_EQ(window.calls, c.calls) << c.what;
    }
}

// With lineButtonStopsAtFailure the first failure of the steps (kept, or thrown) ends them and is shown
// once, with its own text and no title; without it each failure is the step's own to show.
TEST(LineButtons, StopAtTheFirstFailureAndShowItOnce)
{
    struct Case {
        const char* what;
        bool stops;
        std::function<void(LineButtons&)> steps;
        std::function<void(LineButtons&)> store;
        QStringList calls;
        QString shown; // empty: nothing shown
    };
    const QList<Case> cases = {
        {"a step's failure kept",
         true,
         [](LineButtons& b) { EXPECT_TRUE(b.keepLineFailure("The quote is gone.")); },
         {},
         {"steps 0,1"},
         "The quote is gone."},
        {"two failures: the first",
         true,
         [](LineButtons& b) {
             b.keepLineFailure("first");
             b.keepLineFailure("second");
         },
         {},
         {"steps 0,1"},
         "first"},
        {"the store fails",
         true,
         {},
         [](LineButtons& b) { b.keepLineFailure("The line was not stored."); },
         {"steps 0,1", "store"},
         "The line was not stored."},
        {"a failure thrown",
         true,
         {},
         [](LineButtons&) { throw DbError(DbError::Kind::Other, "The server went away."); },
         {"steps 0,1", "store"},
         "The server went away."},
        {"nothing fails", true, {}, {}, {"steps 0,1", "store", "updated 0,0"}, {}},
        {"not stopping: the step shows its own",
         false,
         [](LineButtons& b) { EXPECT_FALSE(b.keepLineFailure("The step's own.")); },
         {},
         {"steps 0,1", "store", "updated 0,0"},
         {}},
    };
    for (const Case& c : cases) {
        const DocumentConfig config = twoButtonColumns(c.stops);
        LineButtonsTestWindow window;
        window.begun = true;
        LineButtons buttons(config, window);
        if (c.steps)
            window.steps = [&] { c.steps(buttons); };
        if (c.store)
            window.store = [&] { c.store(buttons); };
        MessageScript script;
        if (!c.shown.isEmpty())
            script.expect(c.shown, QString(), Messages::Icon::None, Messages::Buttons::Ok);
        buttons.gridButton(0, 1);
        EXPECT_EQ(window.calls, c.calls) << c.what;
        script.verify();
        // Once the button has run, a failure is no longer kept for it.
        EXPECT_FALSE(buttons.keepLineFailure("later")) << c.what;
    }
}
