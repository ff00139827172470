# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A day of paying and banking by mouse (keys only for the text typed): Bank Setup whole on the screen, a
withdrawal and a deposit, a pay run with its checks; and by keys what comes after a check run (the keys
back in the window that ran it, Esc closing Pay Many Vendors), the closing question of Pay Employees
and a purchase order's total following its lines. Each read back from the company file."""

import harness
from harness import Failure
import scenarios
from scenarios import BOOKS, Group, Scenario, click_cell, expect_equal, fill, open_window
from scenarios_purchase import (BUYING, bank_account, bank_transaction, close_with_viewer, closed, grid_text,
                                has_focus_within, ledger_lines, open_tall, order_with_widget, text_in, type_line)


def click_button(run, w, caption):
    run.p.click(run.p.find(caption, role="push button", root=w))


def answer_by_click(run, text, button="OK", title=None):
    return run.p.answer(text, title=title, click=button)


# ---- Bank Setup on a 1280x800 screen ------------------------------------------------------------


def bank_setup_in_sight_by_mouse(run):
    """Bank Setup opened by clicks on a 1280x800 screen: every button of it (both sides' and the
    navigation) lies inside the main window's area; its own Close closes it."""
    p = run.p
    w = open_tall(run, ("Setup", "Accounting", "Banks"), "Bank Setup", by_mouse=True)
    area = p.find("", role="layered pane", root=p.main_window())
    ax, ay, aw, ah = harness.extents(area)
    buttons = p.wait_for("the window's buttons", lambda: [c for c in harness.walk(w) if harness.role_of(c) == "push button"] or None)
    outside = []
    for b in buttons:
        x, y, bw, bh = harness.extents(b)
        if not (ax <= x and ay <= y and x + bw <= ax + aw and y + bh <= ay + ah):
            outside.append("%r at %d,%d" % (harness.name_of(b), x, y))
    if outside:
        raise Failure("buttons of Bank Setup out of sight below or beside the main window's area (%d,%d %dx%d): %s"
                      % (ax, ay, aw, ah, ", ".join(outside)))
    closes = [b for b in buttons if harness.name_of(b) == "Close"]
    if not closes:
        raise Failure("Bank Setup has no Close button")
    p.click(closes[-1])
    closed(run, "Bank Setup")


# ---- a withdrawal and a deposit by mouse --------------------------------------------------------------


def bank_posting_by_mouse(run, kind, reference, amount, account, prefix, bank_side):
    """Bank Transactions by clicks: the kind's option, each box clicked and typed, Save, Post, OK,
    Close: stored as typed, posted, its ledger entry balanced on the bank and the account."""
    p = run.p
    cash = bank_account(run)
    w = bank_transaction(run, kind, by_mouse=True)
    fill(run, w, [("Reference", reference), ("Amount", amount), ("Bank Account", cash), ("GL Account", account)], by_mouse=True)
    p.click(p.find("Notes:", role="text", root=w))
    number = text_in(run, w, "Document #:")
    click_button(run, w, "Save")
    sql = ("SELECT [BANK TRANS Type], [BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 1], "
           "[BANK TRANS Bank Acct 2], [BANK TRANS Posted YN] FROM [BANK Transaction] WHERE [BANK TRANS Ext Document No] = '%s'" % number)
    p.wait_for("the %s stored" % kind, lambda: run.store().rows(sql) or None)
    units = str(int(round(float(amount) * 10000)))
    expect_equal("the stored %s" % kind, run.store().rows(sql), [[kind, reference, units, cash, account, "0"]])
    click_button(run, w, "Post")
    answer_by_click(run, "Transaction Posted.")
    expect_equal("the %s posted" % kind, [r[-1] for r in run.store().rows(sql)], ["1"])
    bank_line = [cash, units, "0"] if bank_side == "debit" else [cash, "0", units]
    other_line = [account, "0", units] if bank_side == "debit" else [account, units, "0"]
    expect_equal("the %s's ledger entry" % kind, sorted(ledger_lines(run, prefix + number)), sorted([bank_line, other_line]))
    click_button(run, w, "Close")
    p.gone(w, "Bank Transaction")


def withdrawal_by_mouse(run):
    """A withdrawal of 120.40 for rent by clicks: stored as typed, posted, the bank credited."""
    bank_posting_by_mouse(run, "Withdrawal", "Shop rent", "120.40", "534000", "WDRL ", "credit")


def deposit_by_mouse(run):
    """A deposit of 310.00 from the owner by clicks: stored as typed, posted, the bank debited."""
    bank_posting_by_mouse(run, "Deposit", "Owner loan", "310.00", "321000", "MDEP ", "debit")


# ---- a pay run with its checks ----------------------------------------------------------------------------


def pay_run_checked(run, bank, check):
    """What a pay run of E100's 40 hours leaves in the company: the check paid from the bank, the
    register, the bank's next number, a balanced entry."""
    expect_equal("the check paid", run.store().rows(
        "SELECT [AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Type], [AP PAY Amount], [AP PAY Posted YN] "
        "FROM [AP Payment Header] WHERE [AP PAY Type] = 'Payroll' AND [AP PAY Check No] = '%s'" % check),
        [["E100", check, bank, "Payroll", "8000000", "1"]])
    expect_equal("the check in the register", [[v[:10] for v in r] for r in run.store().rows(
        "SELECT [EMP ID], STARTDATE, DATE, GROSS FROM [Pyrl - Register] WHERE CHECKNUMBER = '%s'" % check)],
        [["E100", "2026-12-01", "2026-12-07", "8000000"]])
    expect_equal("the payroll bank's next check number", run.store().value(
        "SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % bank), str(int(check) + 1))
    entry = run.store().rows(
        "SELECT d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] FROM [GL Transaction Detail] d "
        "JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Type] = 'Payroll' "
        "AND t.[GL TRANS Posted YN] = 1")
    expect_equal("the pay runs' entries balance", sum(int(d) - int(c) for d, c in entry), 0)


def pay_run(run, by_mouse, check):
    """Pay Employees: the pay period typed, E100 marked (Select), 40 hours typed into its line, Create
    Payroll, Yes, Print Checks, the first check number, "printed correctly?" Yes, OK. Afterwards the
    keys are in Pay Employees again: its Close (Alt+C, or a click) closes it and not the checks."""
    p = run.p
    w = open_window(run, ("Payroll", "Pay Employees"), "Pay Employees", by_mouse)
    bank = text_in(run, w, "Bank Account:")
    fill(run, w, [("Pay Period Starts:", "12/01/2026"), ("Pay Period Ends:", "12/07/2026")], by_mouse)
    if by_mouse:
        click_button(run, w, "Select")
    else:
        p.key("alt+s")
    p.wait_for("E100 marked", lambda: grid_text(run, w, 0, "PAY") == "Yes" or None)
    p.no_message()
    click_cell(run, w, 0, "Hours")
    p.type("40")
    if by_mouse:
        # Another cell clicked takes the hours typed.
        click_cell(run, w, 0, "Emp ID")
    else:
        p.key("Tab")
    p.wait_for("the check amount", lambda: grid_text(run, w, 0, "Check Amount") == "$800.00" or None)
    if by_mouse:
        click_button(run, w, "Create Payroll")
        p.answer("Are You Sure?", click="Yes")
    else:
        p.key("alt+p")
        p.answer("Are You Sure?", key="alt+y")
    p.wait_for("the check in the register", lambda: run.store().rows(
        "SELECT 1 FROM [Pyrl - Register] WHERE [EMP ID] = 'E100' AND CHECKNUMBER IS NULL") or None)
    if by_mouse:
        click_button(run, w, "Print Checks")
    else:
        p.key("alt+h")
    ask = p.dialog("Torvik")
    p.activate_window(ask)
    p.key("ctrl+a")
    p.type(check)
    if by_mouse:
        p.click(p.find("OK", role="push button", root=ask))
    else:
        p.key("Return")
    confirm = p.wait_for("the question whether the checks printed", lambda: next(
        (t for t in p.top_windows() if any(harness.name_of(c) == "Did the checks print correctly?"
                                           for c in harness.walk(t, limit=3))), None))
    p.activate_window(confirm)
    if by_mouse:
        p.click(p.find("Yes", role="push button", root=confirm))
    else:
        # The question answers to the letter of its button, as a message box does.
        p.key("y")
    p.answer("Payroll Transactions Posted.", click="OK" if by_mouse else None)
    pay_run_checked(run, bank, check)
    viewer = p.subwindow("Payroll Checks")
    # The keys are Pay Employees' again, and stay so once the checks' page has loaded.
    p.wait_for("the keys back in Pay Employees", lambda: has_focus_within(p, w) or None)
    p.settle(1.0)
    if not has_focus_within(p, w):
        f = p.focused()
        raise Failure("the keys left Pay Employees after the run for %s %r" % (f and harness.role_of(f), f and harness.name_of(f)))
    if by_mouse:
        click_button(run, w, "Close")
    else:
        p.key("alt+c")
    p.gone(w, "Pay Employees")
    if not harness.showing(viewer):
        raise Failure("closing Pay Employees closed the checks")
    p.no_message()
    close_with_viewer(run, w, "Payroll Checks", by_mouse)


def pay_run_by_mouse(run):
    """A pay run by clicks: the dates' boxes, Select, the Hours cell, Create Payroll, Yes, Print Checks,
    OK, Yes, OK, Close: the check, the register and the entry as typed; Close reaches Pay Employees."""
    pay_run(run, True, "6001")


def pay_run_by_keys_then_alt_c(run):
    """A pay run by keys: after "printed correctly?" and its notice Alt+C closes Pay Employees, not the
    checks shown beside it."""
    pay_run(run, False, "7001")


# ---- Pay Many Vendors after its last run --------------------------------------------------------------


def closed_all(run):
    """Window > Close All when any window is open inside the main window (none holds unsaved work), and
    the area empty."""
    p = run.p
    area = p.find("", role="layered pane", root=p.main_window())

    def open_ones():
        return [c for c in harness.children(area) if harness.showing(c)]
    if not open_ones():
        return
    p.menu("Window", "Close All")
    p.wait_for("every window closed", lambda: not open_ones() or None)


def pay_many_esc_after_last_run(run):
    """Pay Many Vendors by keys: Post, Enter, Alt+Y, Enter; no second message follows the run's own
    (the emptied list says so in the window): the keys are in its first box (Check Date), and Esc
    closes it."""
    p = run.p
    # Its own start: no window left open before it (a fresh company's checklist), so that the checks'
    # viewer is the one left active once Pay Many Vendors has closed.
    closed_all(run)
    w = open_window(run, ("Purchasing", "Pay Many Vendors"), "Pay Many Vendors")
    p.key("alt+p")
    p.answer("Make sure checks are in the printer and press OK.")
    p.answer("Did the checks print correctly?", key="y")
    p.answer("Transaction Posted!")
    # Read typed ahead too: the window is looked for here, while it is up, not after the Esc closed it.
    def in_check_date():
        f = p.focused()
        return (f is not None and harness.focus_name(f) == "Check Date:") or None
    p.wait_for("the keys in Check Date", in_check_date)
    p.settle(1.0)
    p.wait_for("the keys in Check Date still", in_check_date)
    p.key("Escape")
    p.gone(w, "Pay Many Vendors")
    p.no_message()
    viewer = p.subwindow("Check")
    p.activate_window(p.main_window())
    p.menu("Window", "Close Active Form")
    p.gone(viewer, "the checks")


# ---- Pay Employees' closing question -------------------------------------------------------------------


def pay_employees_asks_over_dates(run):
    """Pay Employees with only its pay period typed: Esc asks, No keeps the dates; Window > Close All
    asks again, Yes closes it."""
    p = run.p
    w = open_window(run, ("Payroll", "Pay Employees"), "Pay Employees")
    fill(run, w, [("Pay Period Starts:", "11/01/2026"), ("Pay Period Ends:", "11/07/2026")])
    p.key("Escape")
    p.answer("Close Pay Employees anyway?", title="Confirmation", key="alt+n")
    if not harness.showing(w):
        raise Failure("No closed Pay Employees")
    expect_equal("the pay period after No", text_in(run, w, "Pay Period Starts:"), "11/01/2026")
    p.menu("Window", "Close All")
    p.answer("Close Pay Employees anyway?", title="Confirmation", key="alt+y")
    p.gone(w, "Pay Employees")
    p.no_message()


# ---- a purchase order's total ------------------------------------------------------------------------


def order_total_follows_lines(run):
    """Purchase Order by keys: an item picked into the line, its quantity and then its cost typed: after
    each cell the header's Total is the line's, not the one before."""
    p = run.p
    w = order_with_widget(run, "Total check")
    # The item's standard cost is 12.50.
    for column, typed, total in [("Qty", "4", "$50.00"), ("Unit Cost", "3.25", "$13.00")]:
        type_line(run, [(column, typed)])
        p.wait_for("the Total after %s %s" % (column, typed), lambda: text_in(run, w, "Total: ") == total or None, bound=3)
        p.settle(0.3)
        expect_equal("the Total after %s %s" % (column, typed), text_in(run, w, "Total: "), total)
    p.key("alt+c")
    for _, title, text in p.message_boxes()[:1]:
        p.answer(text, title=title, key="alt+n")
    p.gone(w, "Purchase Entry")


PAID = BUYING + ["bank", "voucher"]
MONEY = BOOKS + ["bank"]
PAYROLL = BOOKS + ["payroll", "employee with pay"]

GROUPS = [
    Group("money_day_mouse", [
        Scenario(bank_setup_in_sight_by_mouse, BOOKS),
        Scenario(withdrawal_by_mouse, MONEY),
        Scenario(deposit_by_mouse, MONEY),
        Scenario(pay_run_by_mouse, PAYROLL),
    ]),
    Group("money_day_keys", [
        Scenario(pay_employees_asks_over_dates, PAYROLL),
        Scenario(pay_run_by_keys_then_alt_c, PAYROLL),
        Scenario(order_total_follows_lines, BUYING),
        Scenario(pay_many_esc_after_last_run, PAID),
    ]),
    Group("money_day_postgres", [
        Scenario(pay_run_by_mouse, PAYROLL, "pg_"),
        Scenario(pay_run_by_keys_then_alt_c, PAYROLL, "pg_"),
    ], postgres=True),
]
