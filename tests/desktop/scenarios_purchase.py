"""A bookkeeper's first day of buying, paying and banking on a new company: the ledger's settings, a
bank set up for checks, a purchase order received, a voucher posted and paid, a pay run and a deposit,
by keys and by mouse, each read back from the company file."""

import harness
from harness import Failure
from scenarios import (BOOKS, Group, Scenario, close_unsaved, expect_equal, fill, open_window, press)


def frame_now(run, caption):
    """The MDI window of that caption, or None. A window taller than the main window's area says it
    is not showing while its controls are: its first part that shows counts."""
    area = run.p.find("", role="layered pane", root=run.p.main_window())
    return next((c for c in harness.children(area) if harness.name_of(c) == caption and (
        harness.showing(c) or any(harness.showing(d) for d in harness.children(c)))), None)


def closed(run, caption):
    """Waits until no MDI window of that caption is left."""
    p = run.p
    area = p.find("", role="layered pane", root=p.main_window())
    p.wait_for("the window %r to close" % caption, lambda: not any(
        harness.name_of(c) == caption for c in harness.children(area)) or None)


def open_tall(run, path, caption, by_mouse=False):
    """Opens a window that may be taller than the main window's area; what it says as it opens is
    answered, each once."""
    p = run.p
    p.menu(*path, by_mouse=by_mouse)

    def probe():
        for _, title, text in p.message_boxes()[:1]:
            p.answer(text, title=title, click="OK" if by_mouse else None)
        return frame_now(run, caption) if not p.message_boxes() else None
    return p.wait_for("the window %r" % caption, probe)


def inside(acc, outer):
    x, y, w, h = harness.extents(acc)
    ox, oy, ow, oh = harness.extents(outer)
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


def press_within(run, panel, caption, by_mouse=False):
    """A button of that caption inside one part of a window (the window has another of the same
    caption): a click on it, or Tab to it and Space."""
    p = run.p
    target = p.find(caption, role="push button", root=panel)
    if by_mouse:
        p.click(target)
        return
    p.tab_to(lambda f: harness.role_of(f) == "push button" and harness.name_of(f) == caption and inside(f, panel),
             "the button %r of its part" % caption)
    p.key("space")


# ---- the ledger's settings and the bank ----------------------------------------------------------


GL_SETTINGS = "SELECT [SYS COM GL Post By Date], [SYS COM GL Number], [SYS COM PO Form] FROM [SYS Company]"


def gl_setup(run, by_mouse=False):
    """Setup > Accounting > General Ledger: the posting date rule, an account and the purchase order
    form typed, Update: stored as typed; Close."""
    p = run.p
    w = open_window(run, ("Setup", "Accounting", "General Ledger"), "General Ledger Setup", by_mouse)
    cash = run.store().value("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                             "WHERE [GL COA Asset Type] = 'Cash' ORDER BY 1 LIMIT 1")
    form = "PO Form B" if by_mouse else "PO Form A"
    fill(run, w, [("GL Post By Date:", "2"), ("GL Number:", cash), ("Purchase Order Form", form)], by_mouse)
    press(run, w, "Update", by_mouse, key="alt+u")
    p.wait_for("the ledger settings stored", lambda: run.store().rows(GL_SETTINGS) == [["2", cash, form]] or None)
    expect_equal("the fiscal year shown after Update", harness.text_of(p.find("Fiscal Year:", role="text", root=w)), "2026")
    p.no_message()
    if by_mouse:
        p.click(p.find("Close", role="push button", root=w))
    else:
        p.key("alt+c")
    p.gone(w, "General Ledger Setup")
    run.made.add("gl")


def gl_setup_by_keys(run):
    """General Ledger Setup by keys: the boxes reached by Tab, Alt+U, Alt+C; the file holds what was typed."""
    gl_setup(run)


def gl_setup_by_mouse(run):
    """General Ledger Setup by clicks into each box and on Update and Close."""
    gl_setup(run, by_mouse=True)


def bank_account(run):
    cash = run.store().value("SELECT [BANK ACCT ID] FROM [BANK Accounts] ORDER BY 1 LIMIT 1")
    if not cash:
        raise Failure("the loaded chart made no bank account")
    return cash


def bank_for_checks(run, by_mouse=False, first_check="1001"):
    """Setup > Accounting > Banks: the first bank's account number and next check number typed, the
    bank's Update: stored as typed."""
    p = run.p
    w = open_tall(run, ("Setup", "Accounting", "Banks"), "Bank Setup", by_mouse)
    cash = bank_account(run)
    panel = p.find("Next Check No:", role="text", root=w).get_parent()
    p.wait_for("the first bank shown", lambda: harness.text_of(p.find("COA Number:", role="text", root=panel)) == cash or None)
    fill(run, panel, [("Account Number:", "4471-0093"), ("Next Check No:", first_check)], by_mouse)
    press_within(run, panel, "Update", by_mouse)
    sql = "SELECT [BANK ACCT Number], [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % cash
    p.wait_for("the bank stored", lambda: run.store().rows(sql) == [["4471-0093", first_check]] or None)
    p.no_message()
    if by_mouse:
        # Its own Close lies below the main window's area at 800 pixels high: the menu closes it.
        p.menu("Window", "Close Active Form", by_mouse=True)
    else:
        p.key("Escape")
    closed(run, "Bank Setup")
    run.made.add("bank")


def bank_for_checks_by_keys(run):
    """Bank Setup by keys: the bank's account number and next check number, its Update; stored as typed."""
    bank_for_checks(run)


def bank_for_checks_by_mouse(run):
    """Bank Setup by clicks: the boxes clicked, the bank's Update clicked; stored as typed."""
    bank_for_checks(run, by_mouse=True, first_check="2001")


GROUPS = [
    Group("purchase_day_keys", [
        Scenario(gl_setup_by_keys, BOOKS),
        Scenario(bank_for_checks_by_keys, BOOKS),
    ]),
    Group("purchase_day_mouse", [
        Scenario(gl_setup_by_mouse, BOOKS),
        Scenario(bank_for_checks_by_mouse, BOOKS),
    ]),
]
