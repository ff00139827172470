"""Windows closed by the button a user clicks most: the close button in the title bar of a window inside
the main window (Qt draws it), over a GL entry typed and not saved, over a new entry left untouched and
over Pay Employees with its dates typed; and a window of its own (Select Server) closed by the window
manager's close button. Each asks what its other ways of closing ask, once, and stores what it says."""

import re
import subprocess

import harness
from harness import Failure
import scenarios
from scenarios import (BOOKS, Group, Scenario, button_names, click_cell, expect_equal, fill, into_lines, open_gl_entry,
                       open_window)
from scenarios_purchase import text_in

# Within a window's title bar the buttons sit at its right end; the close button is the last, a square
# about as tall as the bar. Its middle, from the right end of the bar, in bar heights.
CLOSE_FROM_RIGHT = 0.5


def form_inside(frame):
    """The part of an MDI window below its title bar: its widest child (the form)."""
    parts = [c for c in harness.children(frame) if harness.showing(c)]
    if not parts:
        raise Failure("the window %r shows nothing inside it" % harness.name_of(frame))
    return max(parts, key=lambda c: harness.extents(c)[2] * harness.extents(c)[3])


def close_button_point(frame):
    """Where the close button of an MDI window's title bar is on the screen: the bar is what lies between
    the window's top and its form's top; its right end is the form's right end."""
    fx, fy, fw, fh = harness.extents(frame)
    x, y, w, h = harness.extents(form_inside(frame))
    bar = y - fy
    if bar < 8 or bar > 60:
        raise Failure("the window %r has no title bar of its own (%d pixels above its form): maximized?"
                      % (harness.name_of(frame), bar))
    right = x + w
    return int(right - bar * CLOSE_FROM_RIGHT), int(fy + bar / 2)


def click_title_bar_close(run, frame):
    p = run.p
    px, py = close_button_point(frame)
    harness.log("click the title bar's close button of %r" % harness.name_of(frame), px, py)
    # A move first and then the click: the window learns the button under the pointer as it comes.
    p.xdotool("mousemove", str(px - 20), str(py))
    p.xdotool("mousemove", str(px), str(py))
    p.xdotool("click", "1")


def close_by_title_bar(run, w, caption, answer, question="Save changes?", title=None):
    """Clicks the close button of the window's title bar: the closing question (its last line
    `question`, under `title` unless None) comes once and is answered by a click on `answer`; the window
    stays when the answer keeps it (Cancel, or No to "close anyway?") and goes otherwise."""
    p = run.p
    click_title_bar_close(run, w)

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
    click_title_bar_close(run, w)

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
    click_title_bar_close(run, w)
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


def active_x_window(run, dlg):
    """The X window of a window of its own, once the window manager has given it the focus."""
    p = run.p
    p.activate_window(dlg)
    out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, timeout=harness.BOUND)
    if out.returncode != 0 or not out.stdout.strip():
        raise Failure("no X window has the focus with %r active: %s" % (harness.name_of(dlg), out.stderr.strip()))
    return out.stdout.strip()


def window_manager_close_point(window):
    """Where the window manager's close button of an X window is: the last button at the right end of the
    frame's title bar (the frame's borders are what the window manager says in _NET_FRAME_EXTENTS)."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=harness.BOUND).stdout
    field = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in info.splitlines()) if v}
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    width = int(field["Width"])
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True,
                             timeout=harness.BOUND).stdout
    numbers = [int(n) for n in re.findall(r"\d+", extents.partition("=")[2])]
    if len(numbers) != 4 or numbers[2] < 8:
        raise Failure("the window manager gives the window no title bar (%r)" % extents.strip())
    left, right, top, _ = numbers
    return int(x + width + right - top * CLOSE_FROM_RIGHT), int(y - top / 2)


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
    window = active_x_window(run, dlg)
    if how == "alt+F4":
        p.key("alt+F4")
    else:
        px, py = window_manager_close_point(window)
        harness.log("click the window manager's close button of %r" % harness.name_of(dlg), px, py)
        p.xdotool("mousemove", str(px - 20), str(py))
        p.xdotool("mousemove", str(px), str(py))
        p.xdotool("click", "1")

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
