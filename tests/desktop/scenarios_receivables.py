# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The receivables' month after the first invoice: a credit memo and a return posted, two invoices posted
in one batch, finance charges over an overdue invoice, the customers' statements printed to the viewer
and the month closed; by keys and by mouse, the company file read back after each."""

import harness
from harness import Failure
import scenarios
from scenarios import Group, Scenario, close_unsaved, close_window, current_cell, expect_equal, fill, open_window, press
import scenarios_sales
from scenarios_sales import CUSTOMER, SALES, SHIP_VIA, header_lists, pick_item, type_in_cell
from scenarios_purchase import type_line

RETURNS_ACCOUNT, DISCOUNT_ACCOUNT, FREIGHT_ACCOUNT = "407000", "408000", "402000"
MISC_ACCOUNT, WRITE_OFF_ACCOUNT, FINANCE_ACCOUNT = "405000", "408000", "551100"
MONTHLY_CHARGE = "1.5"


def money(text):
    """A shown amount ("$1,234.50", "-$2.00", "$.50") in the ten-thousandths the company stores."""
    t = text.replace("$", "").replace(",", "").strip()
    negative = t.startswith("-") or t.startswith("(")
    t = t.strip("-()")
    value = int(round(float(t or "0") * 10000))
    return str(-value if negative else value)


def ledger(run, source):
    """(account, debit, credit) of the ledger entry of that source, in the order written."""
    return run.store().rows(
        "SELECT d.[GL TRANSD Account], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] FROM [GL Transaction Detail] d "
        "JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Source] = '%s' "
        "ORDER BY d.[GL TRANSD ID]" % source)


def balanced(what, lines):
    debits = sum(int(d) for _, d, _ in lines)
    credits = sum(int(c) for _, _, c in lines)
    if not lines or debits != credits:
        raise Failure("%s: debits %s, credits %s in %d lines" % (what, debits, credits, len(lines)))


def one_of(run, sql, what):
    rows = run.store().rows(sql)
    if len(rows) != 1:
        raise Failure("the file holds %d %s, made one" % (len(rows), what))
    return rows[0]


# ---- what the month builds on -----------------------------------------------------------------------


def receivables_accounts(run):
    """Sales Setup: the returns, discount, freight, misc and write-off accounts and the finance charges
    (1.5 a month, no minimums, charged to Finance Charge Income), Update: stored as typed."""
    p = run.p
    w = open_window(run, ("Setup", "Sales"), "Sales Setup")
    fill(run, w, [("GL Sales Returns Account", RETURNS_ACCOUNT), ("GL Sales Discount Account", DISCOUNT_ACCOUNT),
                  ("Gl Sales Freight Account", FREIGHT_ACCOUNT), ("GL Sales Misc Account", MISC_ACCOUNT),
                  ("GL Sales Write Off Account", WRITE_OFF_ACCOUNT), ("Monthly Charge", MONTHLY_CHARGE),
                  ("Min Balance", "0"), ("Min Charge", "0"), ("Finance Charge Income", FINANCE_ACCOUNT)])
    use = p.find("Use Finance Charges", role="check box", root=w)
    if not harness.has_state(use, harness.pyatspi.STATE_CHECKED):
        press(run, w, "Use Finance Charges", role="check box")
    press(run, w, "Update", key="alt+u")
    sql = ("SELECT [SYS COM Sales Return Acct], [SYS COM Sales Discount Acct], [SYS COM Sales Freight Acct], "
           "[SYS COM Sales Misc Acct], [SYS COM Sales Write Off Acct], [SYS COM Finance Charge Acct], "
           "[SYS COM Finance Charges YN], [SYS COM Monthly Charge] FROM [SYS Company]")
    want = [[RETURNS_ACCOUNT, DISCOUNT_ACCOUNT, FREIGHT_ACCOUNT, MISC_ACCOUNT, WRITE_OFF_ACCOUNT, FINANCE_ACCOUNT, "1", MONTHLY_CHARGE]]
    p.wait_for("the receivables' accounts stored", lambda: run.store().rows(sql) == want or None)
    p.no_message()
    close_window(run, w)
    run.made.add("ar accounts")


def customer_flags(run):
    """Maintain Customer Data: the customer gets statements and finance charges (its two check boxes by
    Tab and Space), Update: both stored."""
    p = run.p
    w = open_window(run, ("Setup", "Customers", "Customers"), "Maintain Customer Data")
    p.wait_for("the customer shown", lambda: harness.text_of(p.find("Customer ID", role="text", root=w)) == CUSTOMER[0][1] or None)
    for caption in ("Statements", "Finance Charge"):
        if not harness.has_state(p.find(caption, role="check box", root=w), harness.pyatspi.STATE_CHECKED):
            press(run, w, caption, role="check box")
    press(run, w, "Update", key="alt+u")
    sql = "SELECT [AR CUST Statements YN], [AR CUST Finance Charge YN] FROM [AR Customer]"
    p.wait_for("the customer's flags stored", lambda: run.store().rows(sql) == [["1", "1"]] or None)
    p.no_message()
    close_window(run, w)
    run.made.add("customer flags")


def pick_customer(run, w, by_mouse=False, at_once=False):
    """The customer picked into a document: by keys Tab from Customer ID to its button and Space, by
    mouse a click on the button; Select (Alt+S or a click). Typed ahead `at_once`, with no wait."""
    p = run.p
    if not by_mouse:
        scenarios_sales.pick_customer(run, w, at_once=at_once)
        return
    p.click(p.find("Customer ID: ", role="text", root=w))
    p.wait_focus("Customer ID: ")
    box = p.find("Customer ID: ", role="text", root=w)
    # The button beside the box, named by it (the first "..." of a window that names it not).
    button = next(c for c in harness.walk(w) if harness.role_of(c) == "push button"
                  and harness.name_of(c) in ("Choose Customer ID", "..."))
    p.click(button)
    dlg = p.dialog("Customer Particular")
    p.activate_window(dlg)
    p.click(p.find("Select", role="push button", root=dlg))
    p.gone(dlg, "the customer pick list")
    p.wait_for("the customer in the document", lambda: harness.text_of(box) == CUSTOMER[0][1] or None)


def header_list(run, w, caption, wanted, by_mouse=False, tabs=None):
    """A list of the header given its entry: typed (keys) or picked from the open list (mouse). By keys
    with `tabs` the list is that many Tabs on: typed ahead, its entry goes at once."""
    p = run.p
    if tabs is not None and not by_mouse:
        p.tab_on(tabs, lambda f: focus_in(run, caption), "the list %r" % caption)
        if p.typed_ahead:
            p.key("ctrl+a")
            p.type(wanted)
            return
    # A list that shows nothing is named on the bus by its caption.
    box = next(c for c in harness.walk(w) if harness.role_of(c) == "combo box" and harness.name_of(c).strip() == caption.strip())
    if tabs is not None and not by_mouse:
        p.key("ctrl+a")
        p.type(wanted)
        p.wait_for("the list %s to show %r" % (caption, wanted), lambda: scenarios_sales.shown_name(box) == wanted or None)
    elif by_mouse:
        scenarios_sales.pick_entry(run, box, wanted)
    else:
        header_lists(run, [(box, wanted)])


def focus_in(run, caption):
    """The control of that caption when it has the focus: a box, or a list whose own box has it (an
    editable list gives the focus to the box inside it, named on the bus by nothing)."""
    f = run.p.focused()
    for _ in range(2):
        if f is None:
            return None
        if harness.focus_name(f).strip() == caption.strip():
            return f
        if harness.role_of(f) != "text":
            return None
        f = harness._safe(f.get_parent)
    return None


def refusal_into_lines(run, w, text, box, by_mouse=False, tabs=None):
    """Into the lines with a required box of the header empty (Tab, or a click on the first cell): the
    refusal is said once, and the focus is in the box it names. By keys with `tabs` the lines are that
    many Tabs on: typed ahead, the keys and the answer go at once."""
    p = run.p
    if by_mouse:
        p.click(scenarios.first_cell(run, w))
    elif tabs is not None:
        p.tab_on(tabs, lambda f: p.message_boxes() or None, "the refusal of %r on the way into the lines" % box)
        if p.typed_ahead:
            p.answer(text, title="Empty Data")
            return
    else:
        p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")
    _, title, said = p.message(text)
    expect_equal("the refusal on the way into the lines", (title, said), ("Empty Data", text))
    p.answer(text, title=title, click="OK" if by_mouse else None)
    p.settle(1.0)
    p.no_message()
    try:
        p.wait_for("the focus in %r" % box, lambda: focus_in(run, box))
    except Failure:
        f = p.focused()
        raise Failure("after %r the focus is in %s %r, not in %r" % (text, f and harness.role_of(f), f and harness.name_of(f), box))


def into_lines(run, w, by_mouse=False, column=None, tabs=None, asked=False):
    if by_mouse:
        scenarios.click_cell(run, w, 0, column)
        p = run.p
        p.settle(0.3)
        for _, title, text in p.message_boxes()[:1]:
            p.answer(text, title=title, click="Yes")
            scenarios.click_cell(run, w, 0, column)
    else:
        scenarios.into_lines(run, w, tabs=tabs, asked=asked)


def pick_from(run, dialog, value, by_mouse=False, at_once=False):
    """A pick list open: the value typed into its Find box until its row is current, Select. Typed
    ahead `at_once`, the value and Alt+S go with no wait for the list."""
    p = run.p
    if at_once and p.typed_ahead and not by_mouse:
        p.type(value)
        p.key("alt+s")
        return
    dlg = p.dialog(dialog)
    p.activate_window(dlg)
    p.type(value)
    p.wait_for("%s found" % value, lambda: any(
        harness.role_of(c) == "table cell" and harness.name_of(c) == value and harness.has_state(c, harness.pyatspi.STATE_FOCUSED)
        for c in harness.walk(dlg)) or None)
    if by_mouse:
        p.click(p.find("Select", role="push button", root=dlg))
    else:
        p.key("alt+s")
    p.gone(dlg, "the pick list %r" % dialog)


def post_document(run, w, question, title, by_mouse=False, key=None, caption="Post", tabs=None):
    """Post (a click, its access key, or Tab and Space; `tabs` Tabs on), the question answered Yes:
    "Transaction Posted."."""
    p = run.p
    press(run, w, caption, by_mouse, key=key, tabs=tabs)
    p.answer(question, title=title, key="alt+y", click="Yes" if by_mouse else None)
    p.answer("Transaction Posted.", click="OK" if by_mouse else None)
    p.answered_ahead()
    p.settle(0.5)
    p.no_message()


def line_updated(run, w, line, tabs=None, by_mouse=False):
    """The line's cells typed, a list of (column, text), each Tabbed to (with `tabs`, that many Tabs on,
    see type_line), then Update; typed ahead with `tabs`, all at once."""
    if tabs:
        type_line(run, line, tabs=tabs)
        run.p.key("alt+u")
        return
    for column, text in line:
        type_in_cell(run, column, text)
    press(run, w, "Update", by_mouse, key="alt+u")


# ---- credit memo ------------------------------------------------------------------------------------

CREDIT_LINE = (RETURNS_ACCOUNT, "Damaged widgets credited", "12.50")
# Credit Memo by Tabs: from the customer's pick button into the lines (refused, Ship Via empty), from Ship
# Via into the lines, from Account No to Description and Amount, from Update to Post.
CREDIT_TABS = (22, 12, [1, 0], 5)


def credit_memo(run, by_mouse=False):
    """Sales > Credit Memo: the customer picked, Ship Via left empty and the lines entered: told once,
    the focus in Ship Via; Ship Via given, a line of the returns account typed, Update, Post, Yes: the
    memo is stored as typed and posted, the customer holds its total as an unapplied credit, and the
    ledger credits receivables by the total and debits the returns account by the line."""
    p = run.p
    # By keys the header, the line and Post are a known number of Tabs on: typed ahead, one stream.
    tabs = None if by_mouse else CREDIT_TABS
    w = open_window(run, ("Sales", "Credit Memo"), "Credit Memo", by_mouse)
    if not p.typed_ahead:
        p.find("Add record", role="label", root=w)
    if not by_mouse:
        p.wait_focus("Customer ID: ")
    pick_customer(run, w, by_mouse, at_once=True)
    refusal_into_lines(run, w, "There is an empty data in Ship Via", "Ship Via", by_mouse, tabs=tabs and tabs[0])
    header_list(run, w, "Ship Via", SHIP_VIA, by_mouse, tabs=tabs and 0)
    into_lines(run, w, by_mouse, "Account No", tabs=tabs and tabs[1])
    account, description, amount = CREDIT_LINE

    def document():
        return harness.text_of(p.find("Order Document ", role="text", root=w))
    ext = None if p.typed_ahead else document()
    if by_mouse:
        scenarios.click_cell(run, w, 0, "Account No")
    p.key("F4")
    pick_from(run, "GL Accounts", account, by_mouse, at_once=True)
    line_updated(run, w, [("Description", description), ("Amount", amount)], tabs and tabs[2], by_mouse)

    def total_shown():
        return p.wait_for("the memo's total", lambda: money(harness.text_of(p.find("Total: ", role="text", root=w))) != "0" and
                          harness.text_of(p.find("Total: ", role="text", root=w)))
    # Typed ahead Post follows Update at once: the total and the number are read from the memo posted.
    total = None if p.typed_ahead else total_shown()
    post_document(run, w, "Are you sure you want to Post this Credit Memo?", "Confirmation", by_mouse, tabs=tabs and tabs[3])
    ext = ext or document()
    total = total or total_shown()
    number, posted, stored_total = one_of(run, "SELECT [AR SALE Document #], [AR SALE Posted YN], [AR SALE Total] FROM [AR Sales] "
                                          "WHERE [AR SALE Document Type] = 'Credit Memo' AND [AR SALE Ext Document #] = '%s'" % ext,
                                          "credit memos of number %s" % ext)
    expect_equal("the memo posted, of the total shown", [posted, stored_total], ["1", money(total)])
    expect_equal("the memo's line", run.store().rows(
        "SELECT [AR SALED Posting Account], [AR SALED Description], [AR SALED Item Total] FROM [AR Sales Detail] "
        "WHERE [AR SALED Document #] = %d" % int(number)), [[account, description, money(amount)]])
    expect_equal("the customer's credit (type, customer, amount, unapplied, posted)", run.store().rows(
        "SELECT [AR PAY Type], [AR PAY Customer No], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Posted YN] "
        "FROM [AR Payment Header] WHERE [AR PAY Check No] = 'CM %s'" % ext),
        [["Credit Memo", CUSTOMER[0][1], money(total), money(total), "1"]])
    lines = ledger(run, "CREDIT MEMO " + ext)
    balanced("the memo's ledger entry", lines)
    receivable = scenarios_sales.sales_account(run, "Accounts Receivable")
    expect_equal("the memo's credit to receivables", [l for l in lines if l[0] == receivable], [[receivable, "0", money(total)]])
    expect_equal("the memo's debit to the returns account", [l for l in lines if l[0] == account], [[account, money(amount), "0"]])
    close_window(run, w, by_mouse)


def credit_memo_by_keys(run):
    """Credit Memo by keys: refused once on the way into the lines, typed, saved and posted."""
    credit_memo(run)


def credit_memo_by_mouse(run):
    """Credit Memo by clicks: refused once on a click into the lines, typed, saved and posted."""
    credit_memo(run, by_mouse=True)


# ---- return -----------------------------------------------------------------------------------------

RETURNED = "1"
# Return Entry by Tabs: from the customer's pick button to Ship Via, on into the lines (refused, the Ship
# Date empty), from Ship Date to Description, on into the lines, from Item ID to Order Qty, Update to Post.
RETURN_TABS = (10, 14, 1, 5, 2, 5)


def stock(run, item):
    return float(run.store().value("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = '%s'" % item))


def sold_invoice(run):
    return run.store().value("SELECT [AR SALE Ext Document #] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Invoice' "
                             "AND [AR SALE Posted YN] = 1 ORDER BY [AR SALE Document #] LIMIT 1")


def return_entry(run, by_mouse=False):
    """Sales > Return: the customer picked, Ship Via given, the Ship Date left empty and the lines
    entered: told once, the focus in Ship Date; the date typed, the invoice's widget returned (one),
    Update, Post, Yes: the return is stored and posted, the widget is back in stock, the customer's
    balance is lowered by the return, and its ledger entry balances."""
    p = run.p
    item = scenarios_sales.ITEMS[0][0]
    invoice = sold_invoice(run)
    before_stock = stock(run, item)
    before_balance = int(run.store().value("SELECT [AR CUST Financial Period 1] FROM [AR Customer]"))
    # By keys the header, the line and Post are a known number of Tabs on: typed ahead, one stream.
    tabs = None if by_mouse else RETURN_TABS
    w = open_window(run, ("Sales", "Return"), "Return Entry", by_mouse)
    if not p.typed_ahead:
        p.find("Add record", role="label", root=w)
    pick_customer(run, w, by_mouse, at_once=True)
    header_list(run, w, "Ship Via", SHIP_VIA, by_mouse, tabs=tabs and tabs[0])
    refusal_into_lines(run, w, "There is an empty data in Ship Date: ", "Ship Date: ", by_mouse, tabs=tabs and tabs[1])
    description = "Returned from invoice %s" % invoice
    if tabs:
        scenarios.type_into(run, 0, "Ship Date: ", "12/26/2026")
        scenarios.type_into(run, tabs[2], "Description", description)
    else:
        fill(run, w, [("Ship Date: ", "12/26/2026"), ("Description", description)], by_mouse)
    into_lines(run, w, by_mouse, "Item ID", tabs=tabs and tabs[3])

    def document():
        return harness.text_of(p.find("Order Document ", role="text", root=w))
    ext = None if p.typed_ahead else document()
    if by_mouse:
        scenarios.click_cell(run, w, 0, "Item ID")
    pick_item(run, item, at_once=True)
    if by_mouse:
        scenarios.click_cell(run, w, 0, "Order Qty")
        p.key("ctrl+a")
        p.type(RETURNED)
        p.key("Tab")
    line_updated(run, w, [] if by_mouse else [("Order Qty", RETURNED)], tabs and [tabs[4]], by_mouse)

    def total_shown():
        p.settle(0.5)
        return harness.text_of(p.find("Total: ", role="text", root=w))
    # Typed ahead Post follows Update at once: the total and the number are read from the return posted.
    total = None if p.typed_ahead else total_shown()
    post_document(run, w, "Are you sure you want to Post this Return?", "Posting", by_mouse, tabs=tabs and tabs[5])
    ext = ext or document()
    total = total or total_shown()
    number, posted, stored_total, stored_description = one_of(
        run, "SELECT [AR SALE Document #], [AR SALE Posted YN], [AR SALE Total], [AR SALE Description] FROM [AR Sales] "
        "WHERE [AR SALE Document Type] = 'Return' AND [AR SALE Ext Document #] = '%s'" % ext, "returns of number %s" % ext)
    expect_equal("the return posted, as shown and typed", [posted, stored_total, stored_description], ["1", money(total), description])
    lines = run.store().rows("SELECT [AR SALED Item ID], [AR SALED Qty] FROM [AR Sales Detail] WHERE [AR SALED Document #] = %d" % int(number))
    expect_equal("the return's line", [[r[0], float(r[1])] for r in lines], [[item, float(RETURNED)]])
    expect_equal("the stock of %s after the return" % item, stock(run, item), before_stock + float(RETURNED))
    expect_equal("the customer's balance after the return",
                 int(run.store().value("SELECT [AR CUST Financial Period 1] FROM [AR Customer]")), before_balance - int(money(total)))
    balanced("the return's ledger entry", ledger(run, "RET " + ext))
    close_window(run, w, by_mouse)


def return_by_keys(run):
    """Return by keys: refused once on the way into the lines, a widget returned and posted."""
    return_entry(run)


def return_by_mouse(run):
    """Return by clicks: refused once on a click into the lines, a widget returned and posted."""
    return_entry(run, by_mouse=True)


# ---- invoices for the batch and the finance charges ---------------------------------------------------


# Invoice by Tabs: from the customer's pick button to Ship Via, on to the Ship Date, on into the lines,
# from Item ID to Order Qty.
INVOICE_TABS = (18, 11, 7, 2)


def new_invoice(run, w, item, qty, dates, tabs=None):
    """Invoice: Add, the customer, Ship Via, the dates typed, a line of the item, Update: stored
    unposted. With `tabs` (INVOICE_TABS, the one date the Ship Date) typed ahead in one stream: its
    number is then None, read from the company afterwards."""
    p = run.p
    ahead = p.typed_ahead and tabs is not None
    if tabs is None:
        press(run, w, "Add", key="alt+a")
    else:
        p.key("alt+a")
    if not ahead:
        p.find("Add record", role="label", root=w)
    # The keys go on in the new invoice's first box.
    p.wait_focus("Customer ID: ")
    pick_customer(run, w, at_once=tabs is not None)
    if tabs is None:
        header_list(run, w, " Ship Via", SHIP_VIA)
        fill(run, w, dates)
        scenarios.into_lines(run, w)
    else:
        header_list(run, w, " Ship Via", SHIP_VIA, tabs=tabs[0])
        (caption, date), = dates
        scenarios.type_into(run, tabs[1], caption, date)
        scenarios.into_lines(run, w, tabs=tabs[2])
    ext = None if ahead else harness.text_of(p.find("Order Document ", role="text", root=w))
    pick_item(run, item, at_once=tabs is not None)
    if tabs is None:
        scenarios.click_cell(run, w, 0, "Order Qty")
        p.key("ctrl+a")
        p.type(qty)
        p.key("Tab")
        press(run, w, "Update", key="alt+u")
    else:
        type_line(run, [("Order Qty", qty)], tabs=[tabs[3]])
        p.key("alt+u")
    if ext:
        p.wait_for("the invoice %s stored" % ext, lambda: run.store().value(
            "SELECT [AR SALE Total] FROM [AR Sales] WHERE [AR SALE Ext Document #] = '%s'" % ext) not in (None, "0") or None)
    return ext


def unposted_invoices(run):
    """The numbers of the invoices stored unposted with a total, in the order made."""
    return [r[0] for r in run.store().rows(
        "SELECT [AR SALE Ext Document #] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Invoice' "
        "AND COALESCE([AR SALE Posted YN], 0) = 0 AND [AR SALE Total] <> 0 ORDER BY [AR SALE Document #]")]


BATCH = [("GADGET", "2", "300000"), ("WIDGET", "3", "298500")]


def batch_posting(run, by_mouse=False):
    """Two invoices saved unposted; Sales > Batch Posting lists both, ticked; Post: the summary says both
    posted, once, and the list, empty now, says so; both invoices are posted with balanced entries."""
    p = run.p
    before = unposted_invoices(run)
    w = open_window(run, ("Sales", "Invoice"), "Invoice")
    made = [new_invoice(run, w, item, qty, [("Ship Date:  ", "12/28/2026")], tabs=INVOICE_TABS) for item, qty, _ in BATCH]
    if p.typed_ahead:
        # Typed ahead the numbers were not read: the invoices are those stored since, once both are.
        made = p.wait_for("both invoices stored unposted", lambda: (lambda new: len(new) >= len(BATCH) and new)(
            [ext for ext in unposted_invoices(run) if ext not in before]))
        expect_equal("the invoices stored unposted", len(made), len(BATCH))
    close_window(run, w)
    w = open_window(run, ("Sales", "Batch Posting"), "AR Batch Posting", by_mouse)
    table = p.find("", role="table", root=w)
    p.wait_for("the invoices listed", lambda: set(made) <= {harness.name_of(c) for c in harness.children(table)} or None)
    if by_mouse:
        p.click(p.find("Post", role="push button", root=w))
    else:
        p.key("alt+p")
    summary = p.message("Posted: ", bound=60)[2]
    expect_equal("the batch's summary", summary.splitlines()[0], "Posted: %d of %d" % (len(made), len(made)))
    p.answer(summary, click="OK" if by_mouse else None)
    # The summary is the click's one message: the emptied list says so in the window.
    p.settle(1.0)
    p.no_message()
    p.find("There are no unposted sales transactions.", role="label", root=w)
    if harness.has_state(p.find("Post", role="push button", root=w), harness.pyatspi.STATE_ENABLED):
        raise Failure("Post is usable over an empty batch")
    for ext, (_, _, total) in zip(made, BATCH):
        expect_equal("the invoice %s (posted, total)" % ext, run.store().rows(
            "SELECT [AR SALE Posted YN], [AR SALE Total] FROM [AR Sales] WHERE [AR SALE Ext Document #] = '%s'" % ext), [["1", total]])
        balanced("the ledger entry of the invoice %s" % ext, ledger(run, "INV " + ext))
    close_window(run, w, by_mouse)


def batch_posting_by_keys(run):
    """Batch Posting by keys: two invoices posted in one run, its summary said once."""
    batch_posting(run)


def batch_posting_by_mouse(run):
    """Batch Posting by clicks: two invoices posted in one run, its summary said once."""
    batch_posting(run, by_mouse=True)


# ---- month end ----------------------------------------------------------------------------------------


def month_end(run, by_mouse=False):
    return open_window(run, ("Tools", "Month End"), "Month End Procedures", by_mouse)


def month_end_step(run, w, step, by_mouse=False):
    """A step of Month End: its button (named by the step) clicked, or Tab to it and Space."""
    press(run, w, step, by_mouse)


def month_end_window(run, step, caption, by_mouse=False):
    """Month End, a step that opens a window of a list: (Month End, the window, the texts of its cells)."""
    p = run.p
    m = month_end(run, by_mouse)
    month_end_step(run, m, step, by_mouse)
    w = p.subwindow(caption)
    table = p.find("", role="table", root=w)
    cells = p.wait_for("the list of %s" % caption, lambda: [harness.name_of(c) for c in harness.children(table)
                                                            if harness.role_of(c) == "table cell"] or None)
    return m, w, cells


def overdue_invoice(run):
    """An invoice of ten widgets dated 10/01/2026, due 10/31/2026, posted from the Invoice window."""
    p = run.p
    w = open_window(run, ("Sales", "Invoice"), "Invoice")
    ext = new_invoice(run, w, "WIDGET", "10", [("Date:  ", "10/01/2026"), ("Due Date:  ", "10/31/2026"), ("Ship Date:  ", "10/01/2026")])
    p.key("alt+i")
    p.answer("Are you sure you want to Post this Invoice?", key="alt+y")
    p.answer("Transaction Posted.")
    p.settle(0.5)
    p.no_message()
    expect_equal("the overdue invoice posted", run.store().value(
        "SELECT [AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Ext Document #] = '%s'" % ext), "1")
    close_unsaved(run, w)
    run.made.add("overdue invoice")


def finance_charges(run, by_mouse=False):
    """Tools > Month End, Assess Finance Charges over the overdue invoice: the window lists the customer
    and its charge; Post: "Finance charges were posted!" once; the charge is stored as shown (a posted
    finance charge document of the customer, its balance raised by it, and a balanced ledger entry of
    receivables and finance charge income)."""
    p = run.p
    before = int(run.store().value("SELECT [AR CUST Financial Period 1] FROM [AR Customer]"))
    m, w, cells = month_end_window(run, "Assess Finance Charges", "Assess Finance Charges", by_mouse)
    expect_equal("the customer charged", cells[0], CUSTOMER[0][1])
    charge = money(cells[5])
    if int(charge) <= 0:
        raise Failure("the charge listed is %r" % cells[5])
    x, y, width, height = harness.extents(w)
    if x < 0 or y < 0 or x + width > 1280 or y + height > 800:
        raise Failure("the finance charge window is out of the screen: %r" % ((x, y, width, height),))
    if by_mouse:
        p.click(p.find("Post", role="push button", root=w))
    else:
        p.key("alt+p")
    p.answer("Finance charges were posted!", title="Done", click="OK" if by_mouse else None)
    p.settle(1.0)
    p.no_message()
    document, ext, total, balance, posted = one_of(run, "SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Total], [AR SALE Balance Due], "
                                         "[AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'",
                                         "finance charge documents")
    expect_equal("the finance charge document (total, balance due, posted)", [total, balance, posted], [charge, charge, "1"])
    expect_equal("the customer's balance after the charge",
                 int(run.store().value("SELECT [AR CUST Financial Period 1] FROM [AR Customer]")), before + int(charge))
    receivable = scenarios_sales.sales_account(run, "Accounts Receivable")
    number = run.store().value("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Type] = 'Finance Charges'")
    expect_equal("the finance charges' ledger entry", sorted(ledger(run, "FC %s" % number)),
                 sorted([[receivable, charge, "0"], [FINANCE_ACCOUNT, "0", charge]]))
    p.menu("Window", "Close Active Form", by_mouse=by_mouse)
    p.gone(w, "the finance charge window")
    expect_equal("the finance charge document's number", ext, "FC %s" % document)
    return m


def finance_charges_refusal(run, by_mouse=False):
    """The finance charge window: its Posting Date emptied, Post: "The date [] is not a valid date." once,
    the focus back in Posting Date; nothing is posted."""
    p = run.p
    m, w, _ = month_end_window(run, "Assess Finance Charges", "Assess Finance Charges", by_mouse)
    box = p.find("Posting Date:", role="text", root=w)
    if by_mouse:
        p.click(box)
    p.wait_for("the keys in Posting Date as the window opens", lambda: focus_in(run, "Posting Date:"))
    p.key("ctrl+a", "BackSpace")
    p.wait_for("the posting date emptied", lambda: harness.text_of(box) == "" or None)
    press(run, w, "Post", by_mouse, key="alt+p")
    p.answer("The date [] is not a valid date.", title="Error", click="OK" if by_mouse else None)
    p.settle(1.0)
    p.no_message()
    try:
        p.wait_for("the focus back in Posting Date", lambda: focus_in(run, "Posting Date:"))
    except Failure:
        f = p.focused()
        raise Failure("after the refusal of the posting date the focus is in %s %r" % (f and harness.role_of(f), f and harness.name_of(f)))
    expect_equal("finance charges posted of a refused posting", run.store().value(
        "SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'"), "0")
    p.menu("Window", "Close Active Form", by_mouse=by_mouse)
    p.gone(w, "the finance charge window")
    close_month_end(run, m, by_mouse)


def finance_charges_refusal_by_keys(run):
    """Finance Charges by keys: a Posting Date emptied is refused once, the focus back in it."""
    finance_charges_refusal(run)


def finance_charges_refusal_by_mouse(run):
    """Finance Charges by clicks: a Posting Date emptied is refused once, the focus back in it."""
    finance_charges_refusal(run, by_mouse=True)


def finance_charges_by_keys(run):
    """Finance Charges by keys: assessed from Month End over an overdue invoice, posted, stored as shown."""
    m = finance_charges(run)
    close_month_end(run, m)


def finance_charges_by_mouse(run):
    """Finance Charges by clicks: assessed from Month End over an overdue invoice, posted, stored as shown."""
    m = finance_charges(run, by_mouse=True)
    close_month_end(run, m, by_mouse=True)


def close_month_end(run, m, by_mouse=False):
    p = run.p
    if not harness.showing(m):
        return
    p.activate_window(p.main_window())
    p.click(m, dy=8)
    p.menu("Window", "Close Active Form", by_mouse=by_mouse)
    p.gone(m, "Month End Procedures")


def statements(run, by_mouse=False):
    """Month End, Print Statements: the customers to get statements are listed, ticked; Print: the
    statements open in the viewer; Esc closes it, the focus back in the statements window."""
    p = run.p
    m, w, cells = month_end_window(run, "Print Statements", "Print Customer Statements", by_mouse)
    expect_equal("the customers listed (Print, ID, name)", cells, ["Yes", CUSTOMER[0][1], CUSTOMER[1][1]])
    if by_mouse:
        p.click(p.find("Print", role="push button", root=w))
    else:
        p.key("alt+p")
    viewer = p.wait_for("the statements in the viewer", lambda: scenarios.viewer_window(p), bound=30)
    expect_equal("the viewer's caption", harness.name_of(viewer), "Customer Statements")
    p.wait_for("the statements drawn", lambda: scenarios.still_image(p, viewer), bound=30)
    p.no_message()
    p.key("Escape")
    p.gone(viewer, "the report viewer")
    p.settle(0.5)
    p.no_message()
    p.wait_focus("Print", role="push button")
    p.menu("Window", "Close Active Form", by_mouse=by_mouse)
    p.gone(w, "the statements window")
    close_month_end(run, m, by_mouse)


def statements_by_keys(run):
    """Customer Statements by keys: the customer listed, printed to the viewer, the viewer closed."""
    statements(run)


def statements_by_mouse(run):
    """Customer Statements by clicks: the customer listed, printed to the viewer, the viewer closed."""
    statements(run, by_mouse=True)


CLEARED = ("SELECT [AR SALE Ext Document #], [AR SALE Cleared] FROM [AR Sales] ORDER BY [AR SALE Document #]")
SETTLED = ("SELECT [AR SALE Ext Document #], CASE WHEN [AR SALE Balance Due] < 0.01 THEN '1' ELSE '0' END "
           "FROM [AR Sales] ORDER BY [AR SALE Document #]")


def close_month(run, by_mouse=False):
    """Month End, Close Month: the question, No: nothing marked; again, Yes: the answer says what was
    marked, once; exactly the settled documents and receipts are marked cleared."""
    p = run.p
    before = run.store().rows(CLEARED)
    m = month_end(run, by_mouse)
    month_end_step(run, m, "Close Month", by_mouse)
    p.answer("Mark them cleared now?", title="Close Month", key="alt+n", click="No" if by_mouse else None)
    p.settle(0.5)
    p.no_message()
    expect_equal("the documents' cleared marks after No", run.store().rows(CLEARED), before)
    month_end_step(run, m, "Close Month", by_mouse)
    p.answer("Mark them cleared now?", title="Close Month", key="alt+y", click="Yes" if by_mouse else None)
    p.answer("Marked cleared: ", title="Month End Processing", click="OK" if by_mouse else None)
    text = p.last_said("Marked cleared: ")
    settled = run.store().rows(SETTLED)
    expect_equal("the sales documents marked cleared", run.store().rows(CLEARED), settled)
    documents = sum(1 for (a, was), (_, now) in zip(before, settled) if now == "1" and was != "1")
    if not text.startswith("Marked cleared: %d sales document" % documents):
        raise Failure("the close says %r, marked %d sales documents" % (text.splitlines()[0], documents))
    expect_equal("the receipts marked cleared", run.store().rows(
        "SELECT [AR PAY Check No], [AR PAY Cleared] FROM [AR Payment Header] ORDER BY [AR PAY ID]"), run.store().rows(
        "SELECT [AR PAY Check No], CASE WHEN [AR PAY UnApplied Amount] < 0.01 THEN '1' ELSE '0' END FROM [AR Payment Header] "
        "ORDER BY [AR PAY ID]"))
    p.no_message()
    close_month_end(run, m, by_mouse)


def close_month_by_keys(run):
    """Month End by keys: Close Month asked, No keeps all, Yes marks the settled documents cleared."""
    close_month(run)


def close_month_by_mouse(run):
    """Month End by clicks: Close Month asked, No keeps all, Yes marks the settled documents cleared."""
    close_month(run, by_mouse=True)


def return_esc_over_typing(run):
    """Return Entry: a new return with its customer picked and a description typed, Esc: the window asks
    (once) before it drops the typing; No drops it: no return is stored."""
    p = run.p
    returns = "SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Document Type] = 'Return'"
    before = run.store().value(returns)
    w = open_window(run, ("Sales", "Return"), "Return Entry")
    p.find("Add record", role="label", root=w)
    pick_customer(run, w)
    fill(run, w, [("Description", "Typed, not saved")])
    p.key("Escape")

    def asked():
        if not harness.showing(w):
            raise Failure("Esc closed Return Entry over typing without a question")
        return p.message_boxes() or None
    box, title, text = p.wait_for("the closing question", asked)[0]
    p.answer(text, title=title, key="alt+n")
    p.gone(w, "Return Entry")
    p.settle(1.0)
    p.no_message()
    expect_equal("returns stored of a return dropped", run.store().value(returns), before)


# What a scenario builds on, made by keys when a failure before it left a fresh start.
scenarios.SETUP.update({"ar accounts": receivables_accounts, "customer flags": customer_flags,
                        "overdue invoice": overdue_invoice})
MONTH = SALES + ["invoice", "ar accounts"]
CHARGED = MONTH + ["customer flags", "overdue invoice"]

GROUPS = [
    Group("receivables_keys", [
        Scenario(return_esc_over_typing, MONTH),
        Scenario(credit_memo_by_keys, MONTH),
        Scenario(return_by_keys, MONTH),
        Scenario(batch_posting_by_keys, MONTH),
        Scenario(finance_charges_refusal_by_keys, CHARGED),
        Scenario(finance_charges_by_keys, CHARGED),
        Scenario(statements_by_keys, CHARGED),
        Scenario(close_month_by_keys, CHARGED),
    ]),
    Group("receivables_mouse", [
        Scenario(credit_memo_by_mouse, MONTH),
        Scenario(return_by_mouse, MONTH),
        Scenario(batch_posting_by_mouse, MONTH),
        Scenario(finance_charges_refusal_by_mouse, CHARGED),
        Scenario(finance_charges_by_mouse, CHARGED),
        Scenario(statements_by_mouse, CHARGED),
        Scenario(close_month_by_mouse, CHARGED),
    ]),
    # The month's postings on PostgreSQL too.
    Group("receivables_postgres", [
        Scenario(credit_memo_by_keys, MONTH, "pg_"),
        Scenario(return_by_keys, MONTH, "pg_"),
        Scenario(batch_posting_by_keys, MONTH, "pg_"),
        Scenario(finance_charges_by_keys, CHARGED, "pg_"),
        Scenario(close_month_by_keys, CHARGED, "pg_"),
    ], postgres=True),
]
# The credit memo, the return and the batch's invoices typed in one stream on the high-density screen
# too, where the windows are laid out otherwise.
GROUPS.append(scenarios.high_density(scenarios.typed_ahead(Group("receivables_keys", [
    Scenario(credit_memo_by_keys, MONTH),
    Scenario(return_by_keys, MONTH),
    Scenario(batch_posting_by_keys, MONTH),
]))))
