# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The scenarios, in groups: a group's scenarios share one start of the program (and its company), in
the order listed; a scenario that fails leaves the next one a fresh start."""

import os

import harness
from harness import Failure, Program, Store

COMPANY = "FirstDay"


class Scenario:
    def __init__(self, fn, needs, prefix=""):
        self.fn = fn
        self.name = prefix + fn.__name__
        self.doc = (fn.__doc__ or "").strip().splitlines()[0] if fn.__doc__ else ""
        self.needs = needs


class Group:
    """Scenarios that share one start of the program; on PostgreSQL when postgres (TORVIK_TEST_PG
    names the server), skipped without it; with every key typed ahead when typed_ahead; on a screen of
    `screen` pixels ("1920x1080"; 1280x800 when None) with `env` given to the program (its scale)."""

    def __init__(self, name, scenarios, postgres=False, typed_ahead=False, screen=None, env=None):
        self.name = name
        self.scenarios = scenarios
        self.postgres = postgres
        self.typed_ahead = typed_ahead
        self.screen = screen
        self.env = env or {}


def typed_ahead(group):
    """The group once more with every key typed ahead: "ahead_" before its name and its scenarios'."""
    return Group("ahead_" + group.name, [Scenario(s.fn, s.needs, "ahead_" + s.name[:-len(s.fn.__name__)])
                                         for s in group.scenarios], typed_ahead=True, screen=group.screen, env=group.env)


def high_density(group):
    """The group once more on a 1920x1080 screen at scale 1.5 (1280x720 of the program's own pixels,
    where windows are laid out and shown otherwise): "_high_density" after its name, "high_density_"
    before its scenarios'."""
    return Group(group.name + "_high_density",
                 [Scenario(s.fn, s.needs, "high_density_" + s.name[:-len(s.fn.__name__)]) for s in group.scenarios],
                 postgres=group.postgres, typed_ahead=group.typed_ahead, screen="1920x1080",
                 env={"QT_SCALE_FACTOR": "1.5"})


class Run:
    """One start of the program for a group, started again after a failure."""

    def __init__(self, binary, root, group, keep=False):
        self.binary = binary
        self.root = root
        self.group = group
        self.keep = keep
        self.p = None
        self.folder = None
        self.company = None  # the open company's name
        self.made = set()  # what the open company holds already: "company", "chart", "periods"
        self.pg = harness.parse_pg(os.environ["TORVIK_TEST_PG"]) if group.postgres else None
        self.made_databases = []

    def start(self):
        self.folder = harness.scratch_dir(self.root)
        self.p = Program(self.binary, self.folder, extra_env=self.group.env, typed_ahead=self.group.typed_ahead)
        main = self.p.main_window()
        self.p.activate_window(main)
        self.company = None
        self.made = set()

    def restart(self):
        self.end(failed=True)

    def end(self, failed=False):
        if self.p is not None:
            for database in self.made_databases:
                Store(self.p, database, self.pg).drop()
            self.made_databases = []
            self.p.kill()
            if not (self.keep or failed):
                harness.remove(self.folder)
        self.p = None

    def prepare(self, scenario):
        """Starts the program if needed and brings the company to what the scenario needs."""
        if self.p is None:
            self.start()
        for need in scenario.needs:
            if need not in self.made:
                SETUP[need](self)

    def after_scenario(self):
        self.p.check_alive()
        if self.p.typed_ahead:
            self.p.answered_ahead()
        self.p.no_message()

    def store(self):
        return Store(self.p, self.company, self.pg)


# ---- steps shared by the scenarios -----------------------------------------------------------------


def new_company(run, name=COMPANY, by_mouse=False):
    p = run.p
    if run.pg:
        # A name of its own on the shared server.
        name = "desktop_%d_%d" % (os.getpid(), len(run.made_databases) + int(harness.time.time() * 1000) % 100000)
    p.menu("File", "New Company", by_mouse=by_mouse)
    p.answer("Warning: this process may take a long time", key="alt+y", click="Yes" if by_mouse else None)
    dlg = p.dialog("Select Server")
    p.wait_focus("Server:")
    # On SQLite the server stays "(local)": the company file in the store folder.
    if run.pg:
        fill(run, dlg, [("Server:", run.pg["server"]), ("User:", run.pg["user"]),
                        ("Password:", run.pg["password"])], by_mouse)
    if by_mouse:
        p.click(p.find("Database Name:", role="text", root=dlg))
        p.wait_focus("Database Name:")
    else:
        p.tab_to_name("Database Name:")
    p.type(name)
    if by_mouse:
        p.click(p.find("OK", role="push button", root=dlg))
    else:
        p.key("Return")
    p.answer("Company database was successfully created!", click="OK" if by_mouse else None)
    run.company = name
    run.made.add("company")
    if run.pg:
        run.made_databases.append(name)
    p.answer("Setup Module is not completed in Chart Of Accounts", title="Setup Module Not Completed")
    store = run.store()
    if not store.exists():
        raise Failure("no company %s after New Company" % (name if run.pg else store.path))


def load_chart(run, industry="Retail", by_mouse=False):
    p = run.p
    p.menu("Setup", "Chart Of Accounts", by_mouse=by_mouse)
    w = p.subwindow("Setup Chart Of Accounts")
    if by_mouse:
        p.click(p.find("Load  COA", role="push button", root=w))
    else:
        p.key("alt+l")
    item = p.find(industry, role="list item", root=w)
    if by_mouse:
        p.click(item)
    else:
        p.tab_to(lambda f: harness.role_of(f) in ("list", "list item"), "the industry list")
        for _ in range(10):
            if harness.has_state(item, harness.pyatspi.STATE_SELECTED):
                break
            p.key("Down")
            p.settle(0.1)
        else:
            raise Failure("the industry %r was never selected" % industry)
    load = p.find("Load COA", role="push button", root=w)
    if by_mouse:
        p.click(load)
    else:
        p.key("alt+o")
    p.answer("This will delete your current chart of accounts.", key="alt+y", click="Yes" if by_mouse else None)
    # The chart is read again once loaded: its first account shows in the grid.
    p.wait_for("the loaded chart", lambda: int(run.store().value(
        "SELECT COUNT(*) FROM [GL Chart Of Accounts]") or 0) > 20 or None)
    p.wait_for("the chooser to close", lambda: not harness.showing(load) or None)
    close_window(run, w, by_mouse)
    run.made.add("chart")


def closed(run, caption):
    """Waits until no MDI window of that caption is left."""
    p = run.p
    area = p.find("", role="layered pane", root=p.main_window())
    p.wait_for("the window %r to close" % caption, lambda: not any(
        harness.name_of(c) == caption for c in harness.children(area)) or None)


def close_window(run, w, by_mouse=False, leave_empty=None, caption=None):
    """Close (Alt+C or a click); with a box left empty on purpose (its message) the question whether to
    close anyway is answered Yes, once. A window typed ahead and never looked for (w None) is known by
    its caption."""
    p = run.p
    if by_mouse:
        p.click(p.find("Close", role="push button", root=w))
    else:
        p.key("alt+c")
    if leave_empty:
        p.answer(leave_empty + "\n\nClose the window anyway?", key="alt+y", click="Yes" if by_mouse else None)
    if w is None:
        closed(run, caption)
    else:
        p.gone(w, "the window %r" % harness.name_of(w))


def set_periods(run, by_mouse=False):
    """Fiscal year 2026 laid out in months by AutoSetup, then Update."""
    p = run.p
    p.menu("Setup", "Accounting", "Periods", by_mouse=by_mouse)
    w = p.subwindow("Setup Accounting Periods")
    p.noted("Periods is empty. Creating new Periods.", w)
    # By keys each box and AutoSetup is a known number of Tabs on, from the first box the window opens on.
    if by_mouse:
        fill(run, w, [("First Day Of Fiscal Year", "01/01/2026"), ("Last Day Of Fiscal Year", "12/31/2026"),
                      ("Fiscal Year", "2026")], by_mouse)
    else:
        for tabs, caption, text in [(0, "First Day Of Fiscal Year", "01/01/2026"), (1, "Last Day Of Fiscal Year", "12/31/2026"),
                                    (1, "Fiscal Year", "2026")]:
            type_into(run, tabs, caption, text)
    press(run, w, "I use monthly Periods", by_mouse, role="radio button", tabs=2, downs=1)
    press(run, w, "AutoSetup", by_mouse, tabs=28)
    p.wait_for("the periods laid out", lambda: harness.text_of(
        p.find("Period 12 Date", role="text", root=w)) or None)
    press(run, w, "Update", by_mouse, key="alt+u")
    p.wait_for("the periods stored", lambda: run.store().value(
        "SELECT [SYS COM P12 Date] FROM [SYS Company]") or None)
    rows = run.store().rows("SELECT [SYS COM Fiscal Start Date], [SYS COM Fiscal End Date], [SYS COM Fiscal Year], "
                            "[SYS COM P1 Date], [SYS COM P12 Date] FROM [SYS Company]")
    expect_equal("the stored fiscal year", [[r[:10] for r in rows[0]]],
                 [["2026-01-01", "2026-12-31", "2026", "2026-01-01", "2026-12-01"]])
    close_window(run, w, by_mouse)
    run.made.add("periods")


def fill(run, w, boxes, by_mouse=False):
    """Types each value into the box of that caption: by mouse a click into it, by keys Tab to it."""
    p = run.p
    for caption, value in boxes:
        if by_mouse:
            p.click(p.find(caption, role="text", root=w))
            p.wait_focus(caption)
        else:
            p.tab_to_name(caption)
        p.key("ctrl+a")
        p.type(value)


def type_into(run, tabs, caption, text):
    """Tab pressed `tabs` times, to the box of that caption, and its text typed over: typed ahead, at
    once (fill looks at the focus after each Tab)."""
    p = run.p
    p.tab_on(tabs, lambda f: harness.focus_name(f) == caption, "the box %r" % caption)
    p.key("ctrl+a")
    p.type(text)


def press(run, w, caption, by_mouse=False, key=None, role="push button", tabs=None, downs=0):
    """A button (or a radio button) pressed: its access key, or Tab to it and Space (Down for a radio
    button), or a click. With `tabs` the button is that many Tabs on and a radio button `downs` presses
    of Down from the one Tab reaches (none: Space ticks it): typed ahead, the keys go at once."""
    p = run.p
    if tabs is not None and not by_mouse:
        radio = role == "radio button"
        p.tab_on(tabs, lambda f: harness.role_of(f) == role and (radio or harness.focus_name(f) == caption),
                 "the %s %r" % (role, caption))
        if not radio:
            p.key("space")
            return
        # Down ticks the next; the one Tab reaches is ticked by Space (a group none of which is ticked).
        for _ in range(downs):
            p.key("Down")
        if not downs:
            p.key("space")
        if not p.typed_ahead:
            target = p.find(caption, role=role, root=w)
            p.wait_for("the radio button %r ticked" % caption,
                       lambda: harness.has_state(target, harness.pyatspi.STATE_CHECKED) or None, bound=3)
        return
    target = p.find(caption, role=role, root=w)
    if by_mouse:
        p.click(target)
    elif key:
        p.key(key)
    elif role == "radio button":
        # A group of radio buttons is one stop of Tab; an arrow ticks the next (and the window may take
        # the focus on to the box the choice is about, as a click would).
        p.tab_to(lambda f: harness.role_of(f) == role, "the radio buttons of %r" % caption)
        for _ in range(8):
            if harness.has_state(target, harness.pyatspi.STATE_CHECKED):
                return
            f = p.focused()
            if f is not None and harness.focus_name(f) == caption:
                p.key("space")
                return
            p.key("Down")
            p.settle(0.2)
        raise Failure("the radio button %r was never ticked by Down" % caption)
    else:
        p.tab_to_name(caption, role)
        p.key("space")


def expect_equal(what, got, want):
    if got != want:
        raise Failure("%s: %r, typed %r" % (what, got, want))


SETUP = {
    "company": new_company,
    "chart": load_chart,
    "periods": set_periods,
}


# ---- scenarios ---------------------------------------------------------------------------------------


def new_company_by_keys(run):
    """New Company on SQLite through its dialog by keys; the file is made and holds the new company."""
    new_company(run)
    store = run.store()
    if store.value("SELECT COUNT(*) FROM [RECUR_TYPE]") != "4":
        raise Failure("the new company file lacks its basic rows")




def open_gl_entry(run, by_mouse=False):
    # A company without an entry says so as the window opens ("GL Entry is empty. ...").
    p = run.p
    w = open_window(run, ("Accounting", "GL Entry"), "GL Entry", by_mouse)
    # It opens on the last entry once there is one: Add starts a new one.
    add = p.wait_for("GL Entry adding, or its Add button", lambda: next(
        (c for c in harness.walk(w) if (harness.role_of(c), harness.name_of(c)) in
         (("label", "Add record"), ("push button", "Add"))), None))
    if harness.role_of(add) == "push button":
        press(run, w, "Add", by_mouse)
        p.find("Add record", role="label", root=w)
    return w


def refused_once(run, w, text, title, box_caption, answer_key="Return"):
    """The refusal is said once, answered, does not come back, and leaves the focus in the box it names."""
    p = run.p
    p.answer(text, title=title, key=answer_key)
    p.settle(1.0)
    p.no_message()
    p.wait_focus(box_caption)


def gl_refusal_tab_into_lines(run):
    """GL Entry: Reference typed, Description empty, Tab into the lines: "Empty Data" said once."""
    p = run.p
    w = open_gl_entry(run)
    fill(run, w, [("Reference:", "Opening")])
    # Tab on towards the lines until the refusal comes (or the focus is in the lines without it).
    p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")
    refused_once(run, w, "There is an empty data in Description:", "Empty Data", "Description:")
    close_unsaved(run, w)


def gl_refusal_click_into_lines(run):
    """GL Entry: Reference typed, Description empty, a click on the first line: "Empty Data" said once."""
    p = run.p
    w = open_gl_entry(run, by_mouse=True)
    fill(run, w, [("Reference:", "Opening")], by_mouse=True)
    cell = first_cell(run, w)
    p.click(cell)
    refused_once(run, w, "There is an empty data in Description:", "Empty Data", "Description:")
    close_unsaved(run, w)


def current_cell(run):
    """The cell of the lines that has the focus (the table's current cell when the table has it), or
    None when the focus is not on a cell (in a cell's editor, or outside the lines)."""
    f = run.p.focused()
    role = harness.role_of(f) if f is not None else ""
    if role == "table cell":
        return f
    # In a cell's editor (a box inside the table's page), or on the table itself: the table's current
    # cell is where the typing goes.
    table = f
    for _ in range(3):
        if table is None or harness.role_of(table) == "table":
            break
        table = harness._safe(table.get_parent)
    if table is None or harness.role_of(table) != "table":
        return None
    if table is None:
        return None
    return next((c for c in harness.children(table) if harness.role_of(c) == "table cell"
                 and harness.has_state(c, harness.pyatspi.STATE_FOCUSED)), None)


def cell_position(cell):
    """(row, column name) of a cell of a table."""
    table = cell.get_parent().queryTable()
    index = cell.getIndexInParent()
    column = table.getColumnAtIndex(index)
    return table.getRowAtIndex(index), harness.name_of(table.getColumnHeader(column))


def into_lines(run, w, tabs=None, asked=False):
    """Tab on until the focus is in the lines; a question on the way whether to save the header is
    answered Yes. With `tabs` the lines (the question when `asked`) are that many Tabs on: typed
    ahead, the keys and the answer go at once."""
    p = run.p
    if tabs is not None:
        p.tab_on(tabs, lambda f: p.message_boxes() or current_cell(run) or None, "the lines")
        if not p.typed_ahead and bool(p.message_boxes()) != asked:
            raise Failure("on the way into the lines %s" % ("no question came" if asked else "a question came"))
        if asked:
            p.answer("This Request will save the data to the database?", key="alt+y")
        if p.typed_ahead:
            return None
        return p.wait_for("the focus in the lines", lambda: current_cell(run) or None, bound=3)
    for _ in range(3):
        f = p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines")
        if not p.message_boxes():
            return f
        p.answer("This Request will save the data to the database?", key="alt+y")
        # Saved on the way in: the focus is back in the lines, where the next key is meant to go.
        return p.wait_for("the focus in the lines after the header was saved", lambda: current_cell(run) or None, bound=3)
    raise Failure("the lines never took the focus")


def type_lines(run, lines):
    """Types the lines into the grid that has the focus, each a list of (column, text), by keys: Home
    to the line's first column, Tab from column to column, Down to the next line."""
    p = run.p
    for row, line in enumerate(lines):
        for column, text in line:
            for _ in range(8):
                f = current_cell(run)
                if f is None:
                    g = p.focused()
                    raise Failure("the focus left the lines for %s %r" % (g and harness.role_of(g), g and harness.name_of(g)))
                at_row, at_column = cell_position(f)
                if at_column == column:
                    break
                before = f
                p.key("Tab")
                p.wait_for("the focus to move in the lines", lambda: current_cell(run) not in (None, before) or None)
            else:
                raise Failure("the column %r of line %d never took the focus" % (column, row + 1))
            p.type(text)
            # Tab takes what was typed and goes to the next cell.
            typed_at = cell_position(f)
            p.key("Tab")
            p.wait_for("the typing taken into %r" % column,
                       lambda: current_cell(run) and cell_position(current_cell(run)) != typed_at)
        f = current_cell(run)
        p.key("Down", "Home")
        p.wait_for("the next line", lambda: cell_position(current_cell(run)) == (cell_position(f)[0] + 1, "Account No") or None)


def accounts(run):
    """Two accounts of the loaded chart: a bank account and an equity account."""
    cash = run.store().value("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                             "WHERE [GL COA Asset Type] = 'Cash' ORDER BY 1 LIMIT 1")
    equity = run.store().value("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                               "WHERE [GL COA Asset Type] LIKE '%Equity%' ORDER BY 1 LIMIT 1")
    if not cash or not equity:
        raise Failure("the loaded chart has no cash or no equity account")
    return cash, equity


def gl_journal_entry_posted(run):
    """GL Entry by keys: a balanced journal entry typed, saved and posted; the file holds what was typed."""
    p = run.p
    cash, equity = accounts(run)
    w = open_gl_entry(run)
    fill(run, w, [("Reference:", "OPEN-1"), ("Description:", "Opening balances")])
    into_lines(run, w)
    p.key("Home")
    type_lines(run, [[("Account No", cash), ("Debit Amount", "1250.75")],
                     [("Account No", equity), ("Credit Amount", "1250.75")]])
    p.wait_for("the entry to balance", lambda: harness.text_of(p.find("Balance:", role="text", root=w)) == "$0.00" or None)
    p.key("alt+p")
    p.answer("Transaction Posted.")
    rows = run.store().rows("SELECT [GL TRANS Number], [GL TRANS Reference], [GL TRANS Description], [GL TRANS Posted YN], "
                            "[GL TRANS Amount] FROM [GL Transaction] WHERE [GL TRANS Reference] = 'OPEN-1'")
    if len(rows) != 1:
        raise Failure("the file holds %d entries of reference OPEN-1" % len(rows))
    number, reference, description, posted, _ = rows[0]
    expect_equal("the stored description", description, "Opening balances")
    expect_equal("the entry posted", posted, "1")
    lines = run.store().rows("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                             "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = %s ORDER BY [GL TRANSD ID]" % int(number))
    # Money is stored in ten-thousandths.
    expect_equal("the stored lines", lines, [[cash, "12507500", "0"], [equity, "0", "12507500"]])
    close_window(run, w)


def first_cell(run, w):
    table = run.p.find("", role="table", root=w)
    return run.p.wait_for("the first cell of the lines", lambda: next(
        (c for c in harness.children(table) if harness.role_of(c) == "table cell"), None))


def close_unsaved(run, w):
    """Closes a window over unsaved work, dropping it: Esc, or Window > Close Active Form where Esc
    keeps the window; whatever is asked is answered No."""
    p = run.p
    p.key("Escape")
    tried_menu = False
    deadline = harness.time.monotonic() + harness.BOUND
    quiet_until = harness.time.monotonic() + 1.0
    while harness.showing(w):
        boxes = p.message_boxes()
        if boxes:
            p.answer(boxes[0][2], title=boxes[0][1], key="alt+n" if "No" in button_names(boxes[0][0]) else "Return")
            continue
        if not tried_menu and harness.time.monotonic() > quiet_until:
            tried_menu = True
            p.menu("Window", "Close Active Form")
        if harness.time.monotonic() > deadline:
            raise Failure("the window %r did not close" % harness.name_of(w))
        p.settle(0.05)


def button_names(box):
    return [harness.name_of(c) for c in harness.walk(box) if harness.role_of(c) == "push button"]


def new_company_by_mouse(run):
    """New Company on SQLite through its dialog by mouse: menu, Yes, the name box, OK, OK."""
    new_company(run, by_mouse=True)
    if run.store().value("SELECT COUNT(*) FROM [RECUR_TYPE]") != "4":
        raise Failure("the new company file lacks its basic rows")


def load_chart_by_keys(run):
    """Setup > Chart Of Accounts, Load COA, an industry chosen by arrows, Yes: the chart is stored."""
    load_chart(run)


def load_chart_by_mouse(run):
    """Load COA by clicks: the chart is stored."""
    load_chart(run, by_mouse=True)


def periods_by_keys(run):
    """Setup > Accounting > Periods: the fiscal year typed, monthly periods by AutoSetup, Update."""
    set_periods(run)


def periods_by_mouse(run):
    """The periods by clicks: the fiscal year typed into the boxes clicked, AutoSetup, Update."""
    set_periods(run, by_mouse=True)


def close_company(run, by_mouse=False):
    """File > Close Company: no company is open after it, and the file is whole and holds the day's work."""
    p = run.p
    p.menu("File", "Close Company", by_mouse=by_mouse)
    main = p.main_window()
    p.wait_for("the status bar to say no company is open", lambda: any(
        harness.name_of(c) == "No Connection" for c in harness.walk(main, limit=3)) or None)
    p.no_message()
    if int(run.store().value("SELECT COUNT(*) FROM [GL Chart Of Accounts]")) < 20:
        raise Failure("the chart is gone from the file after Close Company")
    run.made.clear()


def close_company_by_keys(run):
    """File > Close Company by keys."""
    close_company(run)


def close_company_by_mouse(run):
    """File > Close Company by clicks."""
    close_company(run, by_mouse=True)


def open_window(run, path, caption, by_mouse=False):
    """Opens a window from the menu; what it says as it opens (the lists of a new company are empty)
    is answered, each once. Typed ahead, the menu's keys go at once and the window is not waited for:
    it is looked for where the scenario first reads it."""
    p = run.p
    p.menu(*path, by_mouse=by_mouse)

    def shown():
        return next((c for c in harness.children(p.find("", role="layered pane", root=p.main_window()))
                     if harness.name_of(c) == caption and harness.showing(c)), None)

    if p.typed_ahead and not by_mouse:
        return harness.Later(p, lambda: p.wait_for("the window %r" % caption, shown))

    def probe():
        boxes = p.message_boxes()
        if boxes:
            p.answer(boxes[0][2], title=boxes[0][1], click="OK" if by_mouse else None)
            return None
        return shown()
    return p.wait_for("the window %r" % caption, probe)


def refusal_into_lines(run, path, caption, by_mouse):
    """A document added with its header empty: on the way into the lines (Tab, or a click on the first
    cell) the refusal ("Empty Data") is said once; after Enter the focus is in a box it names and stays
    there; the window is whole and closes."""
    p = run.p
    w = open_window(run, path, caption, by_mouse)
    p.find("Add record", role="label", root=w)
    if by_mouse:
        p.click(first_cell(run, w))
    else:
        p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")
    box, title, text = p.message("", bound=harness.BOUND)
    expect_equal("the title of what is said on the way into the lines of %s" % caption, title, "Empty Data")
    p.answer(text, title=title)
    p.settle(1.0)
    p.no_message()
    f = p.wait_for("the focus back in the window", lambda: p.focused())
    named = harness.focus_name(f).strip().rstrip(":").strip()
    if current_cell(run) is not None or not named or named not in text:
        raise Failure("after %r the focus is in %s %r, not in a box it names"
                      % (text.splitlines()[0], harness.role_of(f), named))
    close_unsaved(run, w)


def quote_refusal_by_keys(run):
    """Quote Entry: Tab into the lines of a new quote with its header empty: the refusal said once."""
    refusal_into_lines(run, ("Sales", "Quote Entry"), "Quote Entry", False)


def quote_refusal_by_mouse(run):
    """Quote Entry: a click on the first line of a new quote with its header empty: said once."""
    refusal_into_lines(run, ("Sales", "Quote Entry"), "Quote Entry", True)


def invoice_refusal_by_keys(run):
    """Invoice: Tab into the lines of a new invoice with its header empty: the refusal said once."""
    refusal_into_lines(run, ("Sales", "Invoice"), "Invoice", False)


def invoice_refusal_by_mouse(run):
    """Invoice: a click on the first line of a new invoice with its header empty: said once."""
    refusal_into_lines(run, ("Sales", "Invoice"), "Invoice", True)


def voucher_refusal_by_keys(run):
    """Voucher: Tab into the lines of a new voucher with its header empty: the refusal said once."""
    refusal_into_lines(run, ("Purchasing", "Voucher"), "Voucher Entry", False)


def voucher_refusal_by_mouse(run):
    """Voucher: a click on the first line of a new voucher with its header empty: said once."""
    refusal_into_lines(run, ("Purchasing", "Voucher"), "Voucher Entry", True)


def unsaved_gl_entry(run, reference):
    w = open_gl_entry(run)
    fill(run, w, [("Reference:", reference), ("Description:", "Typed, not saved")])
    return w


def stored_references(run, reference):
    return run.store().value("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Reference] = '%s'" % reference)


def esc_keeps_unsaved_entry(run):
    """Esc over a GL entry typed and not saved: it asks, or it keeps the window with what was typed."""
    p = run.p
    w = unsaved_gl_entry(run, "UNSAVED-ESC")
    p.key("Escape")
    p.settle(1.0)
    boxes = p.message_boxes()
    if boxes:
        p.answer(boxes[0][2], title=boxes[0][1], key="Escape" if "Cancel" in button_names(boxes[0][0]) else "alt+n")
    if not harness.showing(w):
        if not boxes:
            raise Failure("Esc closed GL Entry over a typed entry without a question")
        return
    expect_equal("the Reference after Esc", harness.text_of(p.find("Reference:", role="text", root=w)), "UNSAVED-ESC")
    close_unsaved(run, w)


def close_all_asks_over_unsaved_entry(run):
    """Window > Close All over a GL entry typed and not saved: its closing question is asked, once;
    Cancel keeps it as typed, No drops it and nothing is stored."""
    p = run.p
    w = unsaved_gl_entry(run, "UNSAVED-ALL")
    p.menu("Window", "Close All")

    def asked():
        if not harness.showing(w):
            raise Failure("Window > Close All closed GL Entry over a typed entry without a question")
        return p.message_boxes() or None
    box, title, text = p.wait_for("the closing question", asked)[0]
    buttons = button_names(box)
    if "Cancel" in buttons:
        p.answer(text, title=title, key="Escape")
        p.settle(0.5)
        if not harness.showing(w):
            raise Failure("Cancel on %r closed the window" % text)
        expect_equal("the Reference after Cancel", harness.text_of(p.find("Reference:", role="text", root=w)), "UNSAVED-ALL")
        p.menu("Window", "Close All")
        box, title, text = p.message("")
    p.answer(text, title=title, key="alt+n")
    p.gone(w, "GL Entry")
    expect_equal("entries stored of a typed entry dropped", stored_references(run, "UNSAVED-ALL"), "0")


def quote_exit_during_refusal(run):
    """Quote Entry: the refusal on the way into the lines answered by Enter and Alt+E at once (as a
    quick user does): the window goes with its messages, and the program lives on."""
    p = run.p
    w = open_window(run, ("Sales", "Quote Entry"), "Quote Entry")
    p.find("Add record", role="label", root=w)
    p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")
    box, title, text = p.message("", title="Empty Data")
    p.key("Return")
    again = p.wait_for("the refusal answered", lambda: next(
        (b for b in p.message_boxes() if b[2] == text and b[0] is not box), None) or
        (not any(b[0] is box for b in p.message_boxes()) and "gone"))
    if again != "gone":
        # The refusal came back (the loop): Enter and Alt+E in one go, the second before the program
        # has done with the first.
        p.xdotool("key", "--clearmodifiers", "Return", "alt+e")
    else:
        p.key("alt+e")
    answers = 0
    deadline = harness.time.monotonic() + harness.BOUND
    while harness.showing(w):
        p.check_alive()
        boxes = p.message_boxes()
        if boxes:
            answers += 1
            if answers > 5:
                raise Failure("the messages keep coming: %r" % boxes[0][2].splitlines()[0])
            # Answered as a user does, without waiting for the box to go: the loop is not what this
            # scenario is after.
            harness.log("message %r: %r -> Return" % (boxes[0][1], boxes[0][2].splitlines()[0]))
            p.key("Return")
            p.settle(0.2)
            continue
        elif harness.time.monotonic() > deadline:
            raise Failure("Alt+E did not close Quote Entry")
        p.settle(0.05)
    p.settle(0.5)
    left = p.message_boxes()
    if left:
        # What a user does with a box left standing: Enter.
        p.key("Return")
        p.settle(1.0)
        raise Failure("the message %r outlived Quote Entry" % left[0][2].splitlines()[0])


def report_viewer(run, by_mouse=False):
    """Reports > GL Reports > Chart Of Accounts: the viewer opens on the report, Page Down and End
    scroll it, Esc closes it."""
    p = run.p
    p.menu("Reports", "GL Reports", "Chart Of Accounts", by_mouse=by_mouse)
    viewer = p.wait_for("the report viewer", lambda: viewer_window(p), bound=30)
    p.wait_for("the report's page", lambda: next(
        (c for c in harness.walk(viewer, limit=6) if harness.role_of(c) in ("document web", "document frame")), None), bound=30)
    # The page is drawn once the window holds still (what the page tells the accessibility bus of its
    # place is not where it is drawn: the window's picture is compared).
    before = p.wait_for("the report drawn", lambda: still_image(p, viewer), bound=30)
    if by_mouse:
        p.click(viewer)
        before = p.wait_for("the report drawn", lambda: still_image(p, viewer))
    p.key("Next")
    p.wait_for("the report to scroll on Page Down", lambda: p.pixels(viewer) != before or None)
    after_page_down = p.wait_for("the report drawn", lambda: still_image(p, viewer))
    p.key("End")
    p.wait_for("the report to scroll on End", lambda: p.pixels(viewer) != after_page_down or None)
    p.key("Escape")
    p.gone(viewer, "the report viewer")


def viewer_window(p):
    """The report viewer: a window of its own (inside the main window or beside it) with a tool bar."""
    main = p.main_window()
    inside = harness.children(p.find("", role="layered pane", root=main))
    for c in inside + [w for w in p.top_windows() if w is not main]:
        if harness.role_of(c) == "frame" and harness.showing(c) and any(
                harness.role_of(d) == "tool bar" for d in harness.walk(c, limit=1)):
            return c
    return None


def still_image(p, acc):
    first = p.pixels(acc)
    p.settle(0.3)
    second = p.pixels(acc)
    return second if first == second and len(set(second[::97])) > 1 else None


def report_by_keys(run):
    """A report opened from the menu by keys, scrolled by Page Down and End, closed by Esc."""
    report_viewer(run)


def report_by_mouse(run):
    """A report opened from the menu by clicks, its page clicked, scrolled by keys, closed by Esc."""
    report_viewer(run, by_mouse=True)


def setup_update(run, path, caption, boxes, columns, options=(), update_tabs=0, refusal=None, refused_box=None):
    """A setup window opened from the menu by keys, its boxes typed, Update pressed: the company holds
    what was typed; a box left empty is named once (the refusal) and has the focus after it, the rest
    saved; the window closes. Each box (tabs, caption, typed, stored), each option (caption, tabs,
    downs) and Update (update_tabs) is a known number of Tabs on from the one before, so typed ahead
    the whole window goes in one stream and what was stored is read once it has closed."""
    p = run.p
    # Typed ahead the window may be closed before anything is read: it is not looked for.
    w = p.menu(*path) if p.typed_ahead else open_window(run, path, caption)
    for tabs, box, value, _ in boxes:
        type_into(run, tabs, box, value)
    for option, tabs, downs in options:
        press(run, w, option, role="radio button", tabs=tabs, downs=downs)
    press(run, w, "Update", tabs=update_tabs)
    if refusal:
        p.answer(refusal, title="Error")
        if not p.typed_ahead:
            p.settle(1.0)
            p.no_message()
            if refused_box:
                p.wait_focus(refused_box, bound=3)
    sql = "SELECT %s FROM [SYS Company]" % ", ".join("[SYS COM %s]" % c for c in columns)
    want = [[expected for _, _, _, expected in boxes]]

    def stored():
        p.wait_for("what was typed into %s stored" % caption, lambda: run.store().rows(sql) == want or None)
        p.no_message()
    if not p.typed_ahead:
        stored()
    close_window(run, w, leave_empty=refusal, caption=caption)
    if p.typed_ahead:
        stored()


def sales_setup_update(run):
    """Setup > Sales: the sales number and the three aging periods typed, Update: all four stored."""
    # It opens on its first list, four stops before Sales Number.
    setup_update(run, ("Setup", "Sales"), "Sales Setup",
                 [(4, "Sales Number", "1001", "1001"), (1, "Period 1", "30", "30"), (1, "Period 2", "60", "60"),
                  (1, "Period 3", "90", "90")],
                 ["Sales Number", "Sales Period 1", "Sales Period 2", "Sales Period 3"], update_tabs=17)


def purchasing_setup_update(run):
    """Setup > Purchasing: the purchase number and the three aging periods typed, Update: all stored."""
    setup_update(run, ("Setup", "Purchasing"), "Setup Purchasing",
                 [(3, "GL Purchase Number:", "2001", "2001"), (1, "Period 1", "30", "30"), (1, "Period 2", "60", "60"),
                  (1, "Period 3", "90", "90")],
                 ["Purchase Number", "Purchase Period 1", "Purchase Period 2", "Purchase Period 3"],
                 options=[("Invoice Date", 1, 0)], update_tabs=9,
                 refusal="GL Purchase AP Account: data must be filled", refused_box="GL Purchase AP Account:")


def vendor_by_keys(run):
    """Setup > Vendors: "LUMEN", Tab, "Lumen Supply": the name is in Vendor Name (Tab goes from Vendor
    ID to Vendor Name), Tax ID stays empty; Update on a new company (no payment terms yet) refuses
    once, naming Default Terms, and stores no vendor without a name."""
    p = run.p
    w = open_window(run, ("Setup", "Vendors", "Vendors"), "Maintain Vendor Data")
    p.wait_focus("Vendor ID")
    p.type("LUMEN")
    p.key("Tab")
    p.wait_focus("Vendor Name")
    p.type("Lumen Supply")
    expect_equal("Vendor Name", harness.text_of(p.find("Vendor Name", role="text", root=w)), "Lumen Supply")
    expect_equal("Tax ID", harness.text_of(p.find("Tax ID", role="text", root=w)), "")
    press(run, w, "Update", tabs=34)
    p.answer("There is an empty data in Default Terms.")
    p.settle(1.0)
    p.no_message()
    expect_equal("vendors stored without a name",
                 run.store().value("SELECT COUNT(*) FROM [AP Vendor] WHERE COALESCE([AP VEN Name], '') = ''"), "0")
    expect_equal("Vendor Name after the refusal", harness.text_of(p.find("Vendor Name", role="text", root=w)),
                 "Lumen Supply")
    close_unsaved(run, w)


def gl_lines_without_account(run):
    """GL Entry: 20 in Debit of a line with no account, left: told once, stored; the entry opened again
    and the line left again: told once, the focus stays in it and holds still (no bounce)."""
    p = run.p
    w = open_gl_entry(run)
    fill(run, w, [("Reference:", "NOACCT"), ("Description:", "Lines without an account")])
    into_lines(run, w)
    # The header saved on the way, the focus may be given to the window's buttons: the cell is clicked.
    click_cell(run, w, 0, "Debit Amount")
    number = run.store().value("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Reference] = 'NOACCT'")
    lines_sql = ("SELECT COALESCE([GL TRANSD Account], ''), [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                 "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = %s ORDER BY [GL TRANSD ID]" % int(number))
    amount_without_account(run, "Debit Amount")
    p.wait_for("the line stored", lambda: run.store().rows(lines_sql) or None)
    expect_equal("the line without an account", run.store().rows(lines_sql), [["", "200000", "0"]])
    close_unsaved(run, w)
    w = open_window(run, ("Accounting", "GL Entry"), "GL Entry")
    reference = p.find("Reference:", role="text", root=w)
    if harness.text_of(reference) != "NOACCT":
        # It opens on another entry: the last one is a click away.
        p.click(p.find(">|", role="push button", root=w))
        p.wait_for("the entry NOACCT", lambda: harness.text_of(reference) == "NOACCT" or None)
    # Down leaves the stored line without its account: told once, and the focus stays in that line
    # and holds still (no bounce to another line and back).
    click_cell(run, w, 0, "Debit Amount")
    p.key("Down")
    p.answer("Please choose the account of this line first.", title="Error Selection")
    p.settle(1.0)
    p.no_message()
    f = p.wait_for("the focus back in the lines", lambda: current_cell(run))
    expect_equal("the line the focus is in after it was told", cell_position(f)[0], 0)
    p.settle(1.0)
    p.no_message()
    if current_cell(run) is not f:
        raise Failure("the focus moved by itself after the line without an account was told")
    # A click on that line's account cell stays in the line: nothing is said.
    click_cell(run, w, 0, "Account No")
    p.settle(1.0)
    p.no_message()
    expect_equal("the stored line after all this", run.store().rows(lines_sql), [["", "200000", "0"]])
    close_unsaved(run, w)


def click_cell(run, w, row, column):
    """A click on the cell of the lines at (row, column); the focus is in it after."""
    p = run.p
    table = p.find("", role="table", root=w)
    cell = p.wait_for("the cell %r of line %d" % (column, row + 1), lambda: next(
        (c for c in harness.children(table) if harness.role_of(c) == "table cell"
         and cell_position(c) == (row, column)), None))
    p.click(cell)
    p.wait_for("the focus in the cell %r of line %d" % (column, row + 1), lambda: current_cell(run) is not None
               and cell_position(current_cell(run)) == (row, column) or None)


def amount_without_account(run, column):
    """Types 20 into the column of the line that has the focus, its account left empty, and leaves the
    line by Down: the line is told once."""
    p = run.p
    for _ in range(8):
        f = p.wait_for("the focus in the lines", lambda: current_cell(run))
        if cell_position(f)[1] == column:
            break
        p.key("Tab")
        p.wait_for("the focus to move in the lines", lambda: current_cell(run) not in (None, f) or None)
    else:
        raise Failure("the column %r never took the focus" % column)
    p.type("20")
    p.key("Tab")
    p.settle(0.2)
    p.key("Down")
    p.answer("Please choose the account of this line first.", title="Error Selection")
    p.settle(1.0)
    p.no_message()


def new_employee(run, w, employee_id, name):
    """Setup Employee showing no employee: an ID typed, Tab, Y and the name typed at once. A new ID is
    asked about as the ID box is left, before the next key is looked at: Y answers it and the name goes
    into Name, the new employee's."""
    p = run.p
    id_box = p.find("Employee ID:", role="text", root=w)
    stored = run.store().rows("SELECT [EMP ID] FROM [EMP Employees] WHERE [EMP ID] = '%s'" % employee_id)
    p.click(id_box)
    p.key("ctrl+a")
    p.type(employee_id)
    if stored:
        # Made earlier in this start (by another scenario's need): leaving the ID shows it, nothing is
        # asked, and the name is typed over the one stored.
        p.key("Tab")
        p.wait_focus("Name:")
        p.key("ctrl+a")
        p.type(name)
    else:
        p.xdotool("key", "--delay", "15", "--clearmodifiers", "Tab", "y")
        p.type(name)
    p.settle(0.5)
    p.no_message()
    expect_equal("the Name of the new employee", harness.text_of(p.find("Name:", role="text", root=w)), name)


def employee_typed_over_lookup(run):
    """Employees Setup: an employee added (a new ID, Tab, Y to the question about the new ID, Name,
    Update); then that ID typed again, Tab and a new name typed at once, as
    a quick typist does: Update stores the name typed, the stored employee loaded by the lookup never
    goes over it."""
    p = run.p
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    name_sql = "SELECT [EMP ID], [EMP Name] FROM [EMP Employees]"
    new_employee(run, w, "E100", "Ada Lind")
    press(run, w, "Update", by_mouse=True)
    p.wait_for("the employee stored", lambda: run.store().rows(name_sql) or None)
    expect_equal("the stored employee", run.store().rows(name_sql), [["E100", "Ada Lind"]])
    # Opened again, the window shows no employee: typing the id looks the stored one up.
    close_unsaved(run, w)
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    id_box = p.find("Employee ID:", role="text", root=w)
    p.click(id_box)
    p.key("ctrl+a")
    # In one go, without waiting between the keys: the lookup of E100 must not land after the name.
    p.xdotool("type", "--delay", "15", "--clearmodifiers", "E100")
    p.xdotool("key", "--delay", "15", "--clearmodifiers", "Tab", "ctrl+a")
    p.xdotool("type", "--delay", "15", "--clearmodifiers", "Ada Berg")
    p.settle(1.0)
    while p.message_boxes():
        box = p.message_boxes()[0]
        p.answer(box[2], title=box[1])
    expect_equal("the Name after the lookup", harness.text_of(p.find("Name:", role="text", root=w)), "Ada Berg")
    press(run, w, "Update", by_mouse=True)
    p.wait_for("the new name stored", lambda: run.store().rows(name_sql) == [["E100", "Ada Berg"]] or None)
    close_unsaved(run, w)


def employee_id_in_use_after_add(run):
    """Employees Setup: E200 added by Add and Update; Add again, then E200 typed, Tab and a new name
    typed at once: the employee on file is shown as the ID box is left, before the next key goes
    anywhere, so the name typed goes over it and Update stores it, nothing said."""
    p = run.p
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    sql = "SELECT [EMP ID], [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E200'"
    p.click(p.find("Employee ID:", role="text", root=w))
    p.key("ctrl+a")
    p.type("E200")
    press(run, w, "Add", key="alt+a")
    fill(run, w, [("Name:", "Cy Dahl")])
    press(run, w, "Update", key="alt+u")
    p.wait_for("the employee stored", lambda: run.store().rows(sql) == [["E200", "Cy Dahl"]] or None)
    # Add puts the keys in the empty ID box.
    press(run, w, "Add", key="alt+a")
    id_box = p.find("Employee ID:", role="text", root=w)
    p.wait_for("the ID box emptied", lambda: harness.text_of(id_box) == "" or None)
    p.wait_focus("Employee ID:")
    p.xdotool("type", "--delay", "15", "--clearmodifiers", "E200")
    p.xdotool("key", "--delay", "15", "--clearmodifiers", "Tab", "ctrl+a")
    p.xdotool("type", "--delay", "15", "--clearmodifiers", "Cy Holm")
    p.settle(1.0)
    p.no_message()
    expect_equal("the Name typed over the employee shown", harness.text_of(p.find("Name:", role="text", root=w)), "Cy Holm")
    press(run, w, "Update", key="alt+u")
    p.settle(0.5)
    p.no_message()
    p.wait_for("the new name stored", lambda: run.store().rows(sql) == [["E200", "Cy Holm"]] or None)
    close_unsaved(run, w)


def report_saved_as_pdf(run):
    """Reports > GL Reports > Chart Of Accounts, Save as PDF (Alt+S), a file name typed into the save
    dialog, Enter: the file is a PDF; Esc closes the viewer."""
    p = run.p
    p.menu("Reports", "GL Reports", "Chart Of Accounts")
    viewer = p.wait_for("the report viewer", lambda: viewer_window(p), bound=30)
    p.wait_for("the report drawn", lambda: still_image(p, viewer), bound=30)
    path = os.path.join(run.folder, "chart.pdf")
    p.key("alt+s")
    dlg = p.dialog("Save as PDF")
    p.activate_window(dlg)
    p.wait_for("the file name box to take the focus", lambda: p.focused() is not None
               and harness.role_of(p.focused()) == "text" or None)
    p.key("ctrl+a")
    p.type(path)
    p.key("Return")
    p.gone(dlg, "the save dialog")

    def saved():
        try:
            with open(path, "rb") as f:
                head = f.read(5)
            return head == b"%PDF-" and os.path.getsize(path) > 1000 or None
        except OSError:
            return None
    p.wait_for("the report saved as %s" % path, saved, bound=30)
    p.settle(0.5)
    p.no_message()
    p.activate_window(p.main_window())
    p.key("Escape")
    p.gone(viewer, "the report viewer")


BOOKS = ["company", "chart", "periods"]

GROUPS = [
    Group("first_day_keys", [
        Scenario(new_company_by_keys, []),
        Scenario(load_chart_by_keys, ["company"]),
        Scenario(periods_by_keys, ["company", "chart"]),
        Scenario(sales_setup_update, BOOKS),
        Scenario(purchasing_setup_update, BOOKS),
        Scenario(vendor_by_keys, BOOKS),
        Scenario(employee_typed_over_lookup, BOOKS),
        Scenario(employee_id_in_use_after_add, BOOKS),
        Scenario(gl_refusal_tab_into_lines, BOOKS),
        Scenario(gl_journal_entry_posted, BOOKS),
        Scenario(gl_lines_without_account, BOOKS),
        Scenario(esc_keeps_unsaved_entry, BOOKS),
        Scenario(close_all_asks_over_unsaved_entry, BOOKS),
        Scenario(report_by_keys, BOOKS),
        Scenario(report_saved_as_pdf, BOOKS),
        Scenario(close_company_by_keys, BOOKS),
    ]),
    Group("first_day_mouse", [
        Scenario(new_company_by_mouse, []),
        Scenario(load_chart_by_mouse, ["company"]),
        Scenario(periods_by_mouse, ["company", "chart"]),
        Scenario(gl_refusal_click_into_lines, BOOKS),
        Scenario(report_by_mouse, BOOKS),
        Scenario(close_company_by_mouse, BOOKS),
    ]),
    Group("documents", [
        Scenario(quote_refusal_by_keys, BOOKS),
        Scenario(quote_refusal_by_mouse, BOOKS),
        Scenario(invoice_refusal_by_keys, BOOKS),
        Scenario(invoice_refusal_by_mouse, BOOKS),
        Scenario(voucher_refusal_by_keys, BOOKS),
        Scenario(voucher_refusal_by_mouse, BOOKS),
        Scenario(quote_exit_during_refusal, BOOKS),
    ]),
]
# Typed ahead on the high-density screen too: the scenarios of the day whose keys meet a question, a
# click or a cell placed otherwise there, and the setup windows typed whole in one stream (not the whole
# day twice, for the suite's time).
GROUPS.append(high_density(typed_ahead(Group("first_day_keys", [
    Scenario(sales_setup_update, BOOKS),
    Scenario(purchasing_setup_update, BOOKS),
    Scenario(employee_typed_over_lookup, BOOKS),
    Scenario(gl_lines_without_account, BOOKS),
]))))
GROUPS.append(Group("first_day_postgres", [
    Scenario(new_company_by_keys, [], "pg_"),
    Scenario(load_chart_by_keys, ["company"], "pg_"),
    Scenario(periods_by_keys, ["company", "chart"], "pg_"),
    Scenario(sales_setup_update, BOOKS, "pg_"),
    Scenario(purchasing_setup_update, BOOKS, "pg_"),
    Scenario(vendor_by_keys, BOOKS, "pg_"),
    Scenario(employee_typed_over_lookup, BOOKS, "pg_"),
    Scenario(employee_id_in_use_after_add, BOOKS, "pg_"),
    Scenario(gl_journal_entry_posted, BOOKS, "pg_"),
    Scenario(gl_lines_without_account, BOOKS, "pg_"),
    Scenario(close_company_by_keys, BOOKS, "pg_"),
], postgres=True))

