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


SETUP = {
    "company": new_company,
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
