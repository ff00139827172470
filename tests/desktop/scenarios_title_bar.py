# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Windows closed by the button a user clicks most: the close button in the title bar of a window inside
the main window (Qt draws it), over a GL entry typed and not saved, over a refused save, over a line whose
cell is still being typed, over a new entry left untouched and over Pay Employees with its dates typed; and
a window of its own (Select Server) closed by the window manager's close button and by Alt+F4. Each asks
what its other ways of closing ask, once, and stores what it says."""

import harness
from harness import Failure
import scenarios
from scenarios import (BOOKS, Group, Scenario, button_names, click_cell, expect_equal, fill, into_lines, open_gl_entry,
                       open_window)
from scenarios_purchase import text_in

def close_by_title_bar(run, w, caption, answer, question="Save changes?", title=None):
    """Clicks the close button of the window's title bar: the closing question (its last line
    `question`, under `title` unless None) comes once and is answered by a click on `answer`; the window
    stays when the answer keeps it (Cancel, or No to "close anyway?") and goes otherwise."""
    p = run.p
    run.p.click_title_bar_close(w)

    def probe():
        if not harness.showing(w):
            raise Failure("the title bar's close button closed %s without a question" % caption)
        return p.message_boxes() or None
    box, btitle, btext = p.wait_for("the closing question of %s" % caption, probe)[0]
    expect_equal("the closing question of %s" % caption, (btitle if title else None, btext.split("\n")[-1]),
                 (title, question))
    if answer not in button_names(box):
        raise Failure("the closing question of %s offers %r, no %s" % (caption, button_names(box), answer))
    p.answer(btext, title=btitle, click=answer)
    keeps = answer == "Cancel" or (answer == "No" and question != "Save changes?")
    if not keeps:
        p.gone(w, caption)
    p.settle(0.5)
    p.no_message()
    if keeps and not harness.showing(w):
        raise Failure("%s on the closing question closed %s" % (answer, caption))


def closes_without_a_word(run, w, caption):
    """Clicks the close button of the window's title bar: the window goes, and nothing is said."""
    p = run.p
    run.p.click_title_bar_close(w)

    def gone():
        p.no_message()
        return (not harness.showing(w)) or None
    p.wait_for("%s to close by its title bar's button" % caption, gone)
    p.settle(1.0)
    p.no_message()


def stored_references(run, reference):
    return run.store().value("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Reference] = '%s'" % reference)


TYPED = "Typed, closed by its title bar"


def typed_gl_entry(run, reference):
    w = open_gl_entry(run)
    fill(run, w, [("Reference:", reference), ("Description:", TYPED)])
    return w


def title_bar_close_asks_over_typed_entry(run):
    """GL Entry typed and not saved, its title bar's close button clicked: "Save changes?" once; Cancel
    keeps the window and the typing, nothing stored; clicked again, No drops it: nothing stored."""
    w = typed_gl_entry(run, "TITLE-NO")
    close_by_title_bar(run, w, "GL Entry", "Cancel")
    expect_equal("the Reference after Cancel", text_in(run, w, "Reference:"), "TITLE-NO")
    expect_equal("the Description after Cancel", text_in(run, w, "Description:"), TYPED)
    expect_equal("entries stored after Cancel", stored_references(run, "TITLE-NO"), "0")
    close_by_title_bar(run, w, "GL Entry", "No")
    expect_equal("entries stored of an entry dropped", stored_references(run, "TITLE-NO"), "0")


def title_bar_close_yes_stores_entry(run):
    """GL Entry typed and not saved, its title bar's close button clicked, "Save changes?" answered Yes:
    asked once, the window closes and the entry is stored as typed."""
    w = typed_gl_entry(run, "TITLE-YES")
    close_by_title_bar(run, w, "GL Entry", "Yes")
    expect_equal("the entry stored on Yes", run.store().rows(
        "SELECT [GL TRANS Reference], [GL TRANS Description], [GL TRANS Posted YN] FROM [GL Transaction] "
        "WHERE [GL TRANS Reference] = 'TITLE-YES'"), [["TITLE-YES", TYPED, "0"]])


def title_bar_close_yes_refused_keeps_typing(run):
    """GL Entry with its Reference typed and its Description empty, the title bar's close button
    clicked and "Save changes?" answered Yes: the refusal naming Description once, the window stays with
    the Reference typed and nothing stored; clicked again, No drops it."""
    p = run.p
    w = open_gl_entry(run)
    fill(run, w, [("Reference:", "TITLE-REFUSED")])
    run.p.click_title_bar_close(w)
    box, title, text = p.wait_for("the closing question of GL Entry", lambda: p.message_boxes() or None)[0]
    expect_equal("the closing question", text, "Save changes?")
    p.answer(text, title=title, click="Yes")
    p.answer("There is an empty data in Description", title="Empty Data", click="OK")
    p.settle(1.0)
    p.no_message()
    if not harness.showing(w):
        raise Failure("a refused save on Yes closed GL Entry")
    expect_equal("the Reference after the refusal", text_in(run, w, "Reference:"), "TITLE-REFUSED")
    expect_equal("entries stored of a refused one", stored_references(run, "TITLE-REFUSED"), "0")
    close_by_title_bar(run, w, "GL Entry", "No")
    expect_equal("entries stored of an entry dropped", stored_references(run, "TITLE-REFUSED"), "0")


def title_bar_close_over_cell_being_typed(run):
    """GL Entry saved on the way into its lines, an account typed into the first line's cell (its editor
    still open), the title bar's close button clicked: the line is written as leaving it would write it,
    so the window closes without a question and the line is stored with the account typed."""
    p = run.p
    cash, _ = scenarios.accounts(run)
    w = typed_gl_entry(run, "TITLE-CELL")
    into_lines(run, w)
    click_cell(run, w, 0, "Account No")
    p.type(cash)
    closes_without_a_word(run, w, "GL Entry")
    number = run.store().value("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Reference] = 'TITLE-CELL'")
    if number is None:
        raise Failure("the entry saved on the way into its lines is not stored")
    expect_equal("the line typed", run.store().rows(
        "SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] FROM [GL Transaction Detail] "
        "WHERE [GL TRANSD Number] = %d" % int(number)), [[cash, "0", "0"]])


def title_bar_close_untouched_entry(run):
    """A new GL entry left untouched, its title bar's close button clicked: it closes without a word and
    stores nothing."""
    before = run.store().value("SELECT COUNT(*) FROM [GL Transaction]")
    w = open_gl_entry(run)
    closes_without_a_word(run, w, "GL Entry")
    expect_equal("entries stored of an untouched one", run.store().value("SELECT COUNT(*) FROM [GL Transaction]"), before)


def title_bar_close_pay_employees(run):
    """Pay Employees with its pay period typed, its title bar's close button clicked: asked once, No
    keeps the dates; clicked again, Yes closes it."""
    w = open_window(run, ("Payroll", "Pay Employees"), "Pay Employees")
    fill(run, w, [("Pay Period Starts:", "11/01/2026"), ("Pay Period Ends:", "11/07/2026")])
    question = "Close Pay Employees anyway?"
    close_by_title_bar(run, w, "Pay Employees", "No", question, "Confirmation")
    expect_equal("the pay period after No", text_in(run, w, "Pay Period Starts:"), "11/01/2026")
    expect_equal("the pay period's end after No", text_in(run, w, "Pay Period Ends:"), "11/07/2026")
    close_by_title_bar(run, w, "Pay Employees", "Yes", question, "Confirmation")


def new_company_dialog_closed(run, how):
    """File > New Company, Yes, a name typed into Select Server, and the dialog closed by the window
    manager (its close button, or Alt+F4): it goes without a word, no company of that name is made and
    the company open before stays open."""
    p = run.p
    name = "NotMade%d" % len(how)
    p.menu("File", "New Company")
    p.answer("Warning: this process may take a long time", key="alt+y")
    dlg = p.dialog("Select Server")
    p.wait_focus("Server:")
    p.tab_to_name("Database Name:")
    p.type(name)
    if how == "alt+F4":
        p.activate_window(dlg)
        p.key("alt+F4")
    else:
        p.click_window_manager_close(dlg)

    def gone():
        p.no_message()
        return (not harness.showing(dlg) and not any(harness.name_of(w) == "Select Server" for w in p.top_windows())) or None
    p.wait_for("Select Server to close by %s" % how, gone)
    p.settle(1.0)
    p.no_message()
    made = harness.Store(p, name)
    if made.exists():
        raise Failure("closing Select Server by %s made the company %s" % (how, made.path))
    main = p.main_window()
    if any(harness.name_of(c) == "No Connection" for c in harness.walk(main, limit=3)):
        raise Failure("closing Select Server by %s closed the company open before" % how)
    expect_equal("the company open after it", int(run.store().value("SELECT COUNT(*) FROM [GL Chart Of Accounts]")) > 20, True)


def new_company_closed_by_window_manager_button(run):
    """Select Server (File > New Company) closed by the window manager's close button: nothing made,
    the open company stays."""
    new_company_dialog_closed(run, "the window manager's close button")


def new_company_closed_by_alt_f4(run):
    """Select Server (File > New Company) closed by Alt+F4: nothing made, the open company stays."""
    new_company_dialog_closed(run, "alt+F4")


GROUPS = [Group("title_bar_close", [
    Scenario(title_bar_close_asks_over_typed_entry, BOOKS),
    Scenario(title_bar_close_yes_stores_entry, BOOKS),
    Scenario(title_bar_close_yes_refused_keeps_typing, BOOKS),
    Scenario(title_bar_close_over_cell_being_typed, BOOKS),
    Scenario(title_bar_close_untouched_entry, BOOKS),
    Scenario(title_bar_close_pay_employees, BOOKS + ["payroll"]),
    Scenario(new_company_closed_by_window_manager_button, BOOKS),
    Scenario(new_company_closed_by_alt_f4, BOOKS),
])]
