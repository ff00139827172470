"""The scenarios, in groups: a group's scenarios share one start of the program (and its company), in
the order listed; a scenario that fails leaves the next one a fresh start."""

import os

import harness
from harness import Failure, Program, Store

COMPANY = "FirstDay"


class Scenario:
    def __init__(self, fn, needs):
        self.fn = fn
        self.name = fn.__name__
        self.doc = (fn.__doc__ or "").strip().splitlines()[0] if fn.__doc__ else ""
        self.needs = needs


class Group:
    def __init__(self, name, scenarios):
        self.name = name
        self.scenarios = scenarios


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

    def start(self):
        self.folder = harness.scratch_dir(self.root)
        self.p = Program(self.binary, self.folder)
        main = self.p.main_window()
        self.p.activate_window(main)
        self.company = None
        self.made = set()

    def restart(self):
        self.end(failed=True)

    def end(self, failed=False):
        if self.p is not None:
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
        self.p.no_message()

    def store(self):
        return Store(self.p, self.company)


# ---- steps shared by the scenarios -----------------------------------------------------------------


def new_company(run, name=COMPANY, by_mouse=False):
    p = run.p
    p.menu("File", "New Company", by_mouse=by_mouse)
    p.answer("Warning: this process may take a long time", key="alt+y", click="Yes" if by_mouse else None)
    dlg = p.dialog("Select Server")
    p.wait_focus("Server:")
    # The server stays "(local)": SQLite, the company file in the store folder.
    if by_mouse:
        p.click(p.find("Database Name:", role="text", root=dlg))
        p.wait_focus("Database Name:")
    else:
        p.key("Tab", "Tab", "Tab")
        p.wait_focus("Database Name:")
    p.type(name)
    if by_mouse:
        p.click(p.find("OK", role="push button", root=dlg))
    else:
        p.key("Return")
    p.answer("Company database was successfuly created!", click="OK" if by_mouse else None)
    run.company = name
    run.made.add("company")
    p.answer("Setup Module is not completed in Chart Of Accounts", title="Setup Module Not Completed")
    if os.environ.get("TORVIK_DESKTOP_DUMP"):
        p.settle(1.5)
        harness.dump(p)
        for b in p.message_boxes():
            for c in harness.walk(b[0], only_showing=False):
                print(harness.role_of(c), repr(harness.name_of(c)), harness.showing(c))
    store = run.store()
    if not store.exists():
        raise Failure("no company file %s after New Company" % store.path)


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


def close_window(run, w, by_mouse=False):
    p = run.p
    if by_mouse:
        p.click(p.find("Close", role="push button", root=w))
    else:
        p.key("alt+c")
    p.gone(w, "the window %r" % harness.name_of(w))


def set_periods(run, by_mouse=False):
    """Fiscal year 2026 laid out in months by AutoSetup, then Update."""
    p = run.p
    p.menu("Setup", "Accounting", "Periods", by_mouse=by_mouse)
    p.answer("Periods is empty. Creating new Periods.", title="Information", click="OK" if by_mouse else None)
    w = p.subwindow("Setup Accounting Periods")
    fill(run, w, [("First Day Of Fiscal Year", "01/01/2026"), ("Last Day Of Fiscal Year", "12/31/2026"),
                  ("Fiscal Year", "2026")], by_mouse)
    press(run, w, "I use monthly Periods", by_mouse, role="radio button")
    press(run, w, "AutoSetup", by_mouse)
    p.wait_for("the periods laid out", lambda: harness.text_of(
        p.find("Period 12 Date", role="text", root=w)) or None)
    press(run, w, "Update", by_mouse, key="alt+u")
    rows = run.store().rows("SELECT [SYS COM Fiscal Start Date], [SYS COM Fiscal End Date], [SYS COM Fiscal Year], "
                            "[SYS COM P1 Date], [SYS COM P12 Date] FROM [SYS Company]")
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


def press(run, w, caption, by_mouse=False, key=None, role="push button"):
    """A button (or a radio button) pressed: its access key, or Tab to it and Space, or a click."""
    p = run.p
    target = p.find(caption, role=role, root=w)
    if by_mouse:
        p.click(target)
    elif key:
        p.key(key)
    elif role == "radio button":
        # A group of radio buttons is one stop of Tab; the arrows move within it.
        p.tab_to(lambda f: harness.role_of(f) == role, "the radio buttons of %r" % caption)
        p.tab_to_name(caption, role, key="Down")
        p.key("space")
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


GROUPS = [
    Group("first_day_keys", [Scenario(new_company_by_keys, [])]),
]


def probe(run):
    """Exploration only."""
    p = run.p
    p.menu("Accounting", "GL Entry")
    w = p.subwindow("GL Entry")
    p.settle(1)
    harness.dump(p, w)


GROUPS.append(Group("probe", [Scenario(probe, ["company", "chart", "periods"])]))
