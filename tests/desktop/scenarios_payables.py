# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A bookkeeper's day of payables, banking and stock on a new company: a vendor's credit memo, a
receiving without an order, a voucher paid by one check in Cash Payments, the bank's statement
reconciled, a count posted as an inventory adjustment; by keys and by mouse, each refusal said once with
the focus in the box it names, each read back from the company file."""

import harness
from harness import Failure
import scenarios
from scenarios import BOOKS, Group, Scenario, close_unsaved, close_window, current_cell, expect_equal, fill, first_cell, into_lines
from scenarios_purchase import (BUYING, bank_account, choose, close_with_viewer, has_focus_within, ledger_lines, names_box, open_new_document, owed_to_lumen, pick_from,
                                purchase_order_received, quantities, text_in, type_line)


def refused_once(run, text, title, caption, by_mouse=False):
    """The refusal is said once, answered (Enter or a click on OK), does not come back, and leaves the
    focus in the box it names."""
    p = run.p
    p.answer(text, title=title, click="OK" if by_mouse else None)
    p.settle(1.0)
    p.no_message()
    p.wait_for("the focus in %r" % caption, lambda: names_box(p.focused(), caption) or None)
    # It stays there: no second refusal raised by the focus given back.
    p.settle(0.5)
    p.no_message()


def into_lines_or_refusal(run, w, by_mouse=False):
    """Tab on (or a click on the first line) until the focus is in the lines or something is said."""
    p = run.p
    if by_mouse:
        p.click(first_cell(run, w))
        p.wait_for("the lines or the refusal", lambda: p.message_boxes() or current_cell(run) or None)
    else:
        p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")


def stock_of(run, item):
    return quantities(run.store().rows("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = '%s'" % item), 0)[0][0]


def post_answered(run, by_mouse, question, done="Transaction Posted."):
    """Post (Alt+P or a click), its question answered Yes, the notice that it posted answered."""
    p = run.p
    p.answer(question, key="alt+y", click="Yes" if by_mouse else None)
    p.answer(done, click="OK" if by_mouse else None)


# ---- Purchasing > Credit Memo --------------------------------------------------------------------------


def into_vendor_box(run, w):
    """The focus into Vendor ID of a new document: after Add it is on Save, and Tab goes on to the
    lines, which store the new document first: the empty vendor is refused there, once, and the focus
    goes to Vendor ID."""
    p = run.p
    p.tab_to(lambda f: p.message_boxes() or harness.focus_name(f) == "Vendor ID: ", "Vendor ID (or the refusal on the way)")
    if not p.message_boxes():
        return
    # The vendor alone ("either in Vendor ID"), or every empty box of the header at once, the vendor first.
    box, title, text = p.message("There is an empty data", title="Empty Data")
    if not (text.startswith("There is an empty data either in Vendor ID") or text.startswith("There is an empty data in Vendor ID")):
        raise Failure("what is said of the new document's empty vendor: %r" % text)
    refused_once(run, text, title, "Vendor ID: ")


def lumen_credit(run, description, by_mouse=False):
    """A new credit memo for Lumen: the vendor picked (F4 in Vendor ID), the description typed."""
    p = run.p
    w = open_new_document(run, ("Purchasing", "Credit Memo"), "Credit Entry", by_mouse)
    into_vendor_box(run, w)
    p.key("F4")
    pick_from(run, "Vendor Particular", "LUMEN", by_mouse)
    p.wait_for("the vendor filled in", lambda: text_in(run, w, "Vendor Name: ") == "Lumen Supply" or None)
    fill(run, w, [("Description", description)], by_mouse)
    return w


def type_cells(run, w, row, cells, by_mouse, leave_to="Description"):
    """Types a line of a document's grid: by keys Tab from cell to cell; by mouse each cell clicked,
    then the cell `leave_to`, which takes what was typed into the last one."""
    if not by_mouse:
        type_line(run, cells)
        return
    for column, text in cells:
        scenarios.click_cell(run, w, row, column)
        run.p.type(text)
    scenarios.click_cell(run, w, row, leave_to)


def credit_memo_posted(run, by_mouse=False):
    """Credit Memo: Lumen's credit of 100.00 for a damaged shelf. Its Vendor Invoice # emptied, the way
    into the lines (Tab, or a click) is refused once, the focus in Vendor Invoice #; the number typed,
    a line of 100.00 on the rent account, Post: the memo posted, its credit record stored, Lumen owed
    100.00 less, the ledger entry on payables and the account."""
    p = run.p
    owed = int(owed_to_lumen(run))
    invoice = "CM-%s" % ("M" if by_mouse else "K")
    w = lumen_credit(run, "Damaged shelf credit", by_mouse)
    if by_mouse:
        p.click(p.find("Vendor Invoice #", role="text", root=w))
        p.wait_focus("Vendor Invoice #")
    else:
        p.tab_to_name("Vendor Invoice #")
    p.key("ctrl+a", "BackSpace")
    into_lines_or_refusal(run, w, by_mouse)
    box, title, text = p.message("There is an empty data in", title="Empty Data")
    expect_equal("what is said of the empty header", text.split("\n")[0], "There is an empty data in Vendor Invoice #")
    refused_once(run, text, title, "Vendor Invoice #", by_mouse)
    p.type(invoice)
    if by_mouse:
        p.click(first_cell(run, w))
        for _, title, text in p.message_boxes()[:1]:
            p.answer(text, title=title, click="Yes")
        scenarios.click_cell(run, w, 0, "Debit Account No")
    else:
        into_lines(run, w)
    number = text_in(run, w, "Order Document ")
    type_cells(run, w, 0, [("Debit Account No", "534000"), ("Description", "Damaged shelf"), ("Amount", "100.00")], by_mouse,
               leave_to="Debit Account No")
    p.wait_for("the memo's total", lambda: text_in(run, w, "Total: ") == "$100.00" or None)
    click_or_key(run, w, "Post", by_mouse, "alt+p")
    p.answer("Transaction Posted.", click="OK" if by_mouse else None)
    store = run.store()
    expect_equal("the posted credit memo", store.rows(
        "SELECT [AP PO Vendor ID], [AP PO Vendor Invoice No], [AP PO Description], [AP PO Total Amount], [AP PO Posted YN] "
        "FROM [AP Purchase] WHERE [AP PO Document Type] = 'Credit Memo' AND [AP PO Ext Document No] = '%s'" % number),
        [["LUMEN", invoice, "Damaged shelf credit", "1000000", "1"]])
    expect_equal("the credit record", store.rows(
        "SELECT [AP PAY Vendor No], [AP PAY Type], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], "
        "[AP PAY Status] FROM [AP Payment Header] WHERE [AP PAY Check No] = 'CM %s'" % number),
        [["LUMEN", "Credit Memo", "1000000", "1000000", "None", "Posted"]])
    expect_equal("what Lumen is owed after the credit", int(owed_to_lumen(run)), owed - 1000000)
    expect_equal("the credit memo's ledger entry", sorted(ledger_lines(run, "POCM " + number)),
                 sorted([["211000", "1000000", "0"], ["534000", "0", "1000000"]]))
    p.no_message()
    close_window(run, w, by_mouse)


def credit_memo_by_keys(run):
    """Credit Memo by keys: Vendor Invoice # refused once by Tab, a credit of 100.00 posted by Alt+P."""
    credit_memo_posted(run)


def credit_memo_by_mouse(run):
    """Credit Memo by clicks: Vendor Invoice # refused once by a click on the lines, the credit posted by clicks."""
    credit_memo_posted(run, by_mouse=True)


def credit_memo_close_asks(run):
    """Credit Memo over a memo typed and not saved (the vendor picked, the description typed): Esc asks
    "Save changes?" once; Cancel keeps the window as typed; Esc again and No drop it: none is stored."""
    p = run.p
    memos = "SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Document Type] = 'Credit Memo'"
    before = run.store().value(memos)
    w = lumen_credit(run, "Typed, not saved")
    p.key("Escape")
    box, title, text = p.wait_for("the closing question", lambda: p.message_boxes() or (
        not harness.showing(w) and Failure("Esc closed Credit Entry over a memo typed without a question")) or None)[0]
    expect_equal("the closing question", (title, text), ("Credit Entry", "Save changes?"))
    p.answer(text, title=title, key="Escape")
    p.settle(0.5)
    p.no_message()
    if not harness.showing(w):
        raise Failure("Cancel on the closing question closed Credit Entry")
    expect_equal("the vendor kept after Cancel", text_in(run, w, "Vendor Name: "), "Lumen Supply")
    close_unsaved(run, w)
    expect_equal("credit memos stored of one dropped", run.store().value(memos), before)


# ---- Purchasing > Receiving, without an order ------------------------------------------------------------


RECEIVINGS = ("SELECT [AP PO Document No], [AP PO Ext Document No], [AP PO Vendor ID], [AP PO Ship Method], [AP PO Payment Terms], "
              "[AP PO Ordered by], [AP PO Total Amount], [AP PO Posted YN] FROM [AP Purchase] "
              "WHERE [AP PO Document Type] = 'Receiving' AND [AP PO Description] = '%s'")


def receiving_posted(run):
    """Receiving by keys, without a purchase order: a new receiving for Lumen (the vendor picked by F4),
    Tab into the lines with its lists empty: told once, the focus in Ship Via; the requested date and
    the lists given, WIDGET picked into the line (F4), 4 received at 13.00, Alt+P: the receiving
    posted as typed, the stock 4 more, Lumen owed 52.00 more, the ledger entry on stock and payables."""
    p = run.p
    description = "Widgets without an order"
    before = stock_of(run, "WIDGET")
    owed = int(owed_to_lumen(run))
    w = open_new_document(run, ("Purchasing", "Receiving"), "Receiving Entry")
    into_vendor_box(run, w)
    p.key("F4")
    pick_from(run, "Vendor Particular", "LUMEN")
    p.wait_for("the vendor filled in", lambda: text_in(run, w, "Vendor Name: ") == "Lumen Supply" or None)
    fill(run, w, [("Description", description)])
    into_lines_or_refusal(run, w)
    box, title, text = p.message("There is an empty data in", title="Empty Data")
    if not text.startswith("There is an empty data in Ship Via"):
        raise Failure("what is said of the empty lists: %r" % text)
    refused_once(run, text, title, "Ship Via")
    expect_equal("receivings stored of one refused", run.store().rows(RECEIVINGS % description), [])
    p.tab_to_name("Req. Date: ", key="shift+Tab")
    p.key("ctrl+a")
    p.type("12/28/2026")
    for caption in ("Ship Via", "Payment Terms", "Payment Method", "Ordered By"):
        choose(run, w, caption)
    into_lines(run, w)
    p.key("F4")
    pick_from(run, "Product", "WIDGET")
    type_line(run, [("Rec. Qty", "4"), ("Unit Cost", "13.00")])
    p.wait_for("the receiving's total", lambda: text_in(run, w, "Total: ") == "$52.00" or None)
    number = text_in(run, w, "Order Document ")
    p.key("alt+p")
    p.answer("Transaction Posted.")
    rows = run.store().rows(RECEIVINGS % description)
    expect_equal("the posted receiving", [r[1:] for r in rows], [[number, "LUMEN", "Truck", "Net 30", "E100", "520000", "1"]])
    expect_equal("the receiving's line", quantities(run.store().rows(
        "SELECT [AP POD Item ID], [AP POD Qty], [AP POD Total Qty Received], [AP POD Unit Cost], [AP POD Item Total] "
        "FROM [AP Purchase Detail] WHERE [AP POD Document No] = %d" % int(rows[0][0])), 1, 2),
        [["WIDGET", 0.0, 4.0, "130000", "520000"]])
    expect_equal("the stock after the receiving", stock_of(run, "WIDGET"), before + 4)
    expect_equal("what Lumen is owed after the receiving", int(owed_to_lumen(run)), owed + 520000)
    expect_equal("the receiving's ledger entry", sorted(ledger_lines(run, "REC " + number)),
                 sorted([["141000", "520000", "0"], ["211000", "0", "520000"]]))
    p.no_message()
    close_window(run, w)


# ---- Purchasing > RMA ---------------------------------------------------------------------------------------


def rma_posted(run):
    """RMA by keys: a widget sent back to Lumen. The vendor picked (F4), Tab into the lines with the
    lists empty: told once, the focus in Ship Via; the requested date, the lists and the bank account
    given, WIDGET picked into the line (F4), 1 returned at 12.75, Alt+P: the return posted, the stock
    one less, Lumen owed 12.75 less, its credit record stored, the ledger entry balanced on payables."""
    p = run.p
    description = "Bent widget sent back"
    before = stock_of(run, "WIDGET")
    owed = int(owed_to_lumen(run))
    cash = bank_account(run)
    w = open_new_document(run, ("Purchasing", "RMA"), "RMA Entry")
    into_vendor_box(run, w)
    p.key("F4")
    pick_from(run, "Vendor Particular", "LUMEN")
    p.wait_for("the vendor filled in", lambda: text_in(run, w, "Vendor Name: ") == "Lumen Supply" or None)
    fill(run, w, [("Description", description)])
    into_lines_or_refusal(run, w)
    box, title, text = p.message("There is an empty data in", title="Empty Data")
    if not text.startswith("There is an empty data in Ship Via"):
        raise Failure("what is said of the empty lists: %r" % text)
    refused_once(run, text, title, "Ship Via")
    p.tab_to_name("Req. Date: ", key="shift+Tab")
    p.key("ctrl+a")
    p.type("12/28/2026")
    for caption in ("Ship Via", "Payment Terms", "Payment Method", "Returned By"):
        choose(run, w, caption)
    # The bank account is filled by its pick list only: the button beside the box.
    bank_box = p.find("Bank Account", role="text", root=w)
    y = harness.extents(bank_box)[1]
    p.tab_to(lambda f: harness.role_of(f) == "push button" and harness.name_of(f) in ("Choose Bank Account", "...")
             and abs(harness.extents(f)[1] - y) < 10, "the bank account's pick list button")
    p.key("space")
    pick_dialog(run, cash)
    p.wait_for("the bank account in the return", lambda: harness.text_of(bank_box) == cash or None)
    into_lines(run, w)
    p.key("F4")
    pick_from(run, "Product", "WIDGET")
    type_line(run, [("Rec. Qty", "1"), ("Unit Cost", "12.75")])
    p.wait_for("the return's total", lambda: text_in(run, w, "Total: ") == "$12.75" or None)
    number = text_in(run, w, "Order Document ")
    rma_no = text_in(run, w, "RMA #")
    p.key("alt+p")
    p.answer("Transaction Posted.")
    store = run.store()
    expect_equal("the posted return", store.rows(
        "SELECT [AP PO Vendor ID], [AP PO Description], [AP PO Total Amount], [AP PO Posted YN] FROM [AP Purchase] "
        "WHERE [AP PO Document Type] = 'RMA' AND [AP PO Ext Document No] = '%s'" % number),
        [["LUMEN", description, "127500", "1"]])
    expect_equal("the stock after the return", stock_of(run, "WIDGET"), before - 1)
    expect_equal("what Lumen is owed after the return", int(owed_to_lumen(run)), owed - 127500)
    expect_equal("the return's credit record", store.rows(
        "SELECT [AP PAY Vendor No], [AP PAY Amount] FROM [AP Payment Header] WHERE [AP PAY Check No] LIKE '%%%s'" % rma_no),
        [["LUMEN", "127500"]])
    entry = ledger_lines(run, "RMA " + number)
    expect_equal("the return's ledger entry on payables", [r for r in entry if r[0] == "211000"], [["211000", "127500", "0"]])
    expect_equal("the return's ledger entry balances", sum(int(d) - int(c) for _, d, c in entry), 0)
    p.no_message()
    close_window(run, w)


# ---- Inventory > Inventory Adjustment -----------------------------------------------------------------


ADJUSTMENTS = ("SELECT [INV ADJ Document No], [INV ADJ Ext Document No], [INV ADJ Type], [INV ADJ Reason], [INV ADJ Posted YN] "
               "FROM [INV Adjustment] WHERE [INV ADJ Reason] = '%s'")


def adjustment_posted(run, by_mouse=False):
    """Inventory Adjustment: a new count with its Reason empty is refused on the way into the lines,
    once, the focus in Reason; the reason typed, WIDGET picked into the line (F4), 2 less typed into
    Adj Qty, Post, Yes: stored as typed and posted, the stock 2 less, the ledger moved at its cost."""
    p = run.p
    reason = "Shelf count by mouse" if by_mouse else "Shelf count"
    before = stock_of(run, "WIDGET")
    w = open_new_document(run, ("Inventory", "Inventory Adjustment"), "Inventory Adjustment", by_mouse)
    p.wait_focus("Document ID:")
    ext = text_in(run, w, "Document ID:")
    expect_equal("the type of a new adjustment", harness.text_of(p.find("Decrease", role="combo box", root=w)), "Decrease")
    into_lines_or_refusal(run, w, by_mouse)
    box, title, text = p.message("There is an empty data  in Reason", title="Empty Data")
    refused_once(run, text, title, "Reason:", by_mouse)
    expect_equal("adjustments stored of one refused", run.store().rows(ADJUSTMENTS % reason), [])
    p.type(reason)
    if by_mouse:
        p.click(first_cell(run, w))
        for _, title, text in p.message_boxes()[:1]:
            p.answer(text, title=title, key="alt+y", click="Yes")
        p.wait_for("the adjustment stored", lambda: run.store().rows(ADJUSTMENTS % reason) or None)
        scenarios.click_cell(run, w, 0, "Item ID")
    else:
        into_lines(run, w)
    p.wait_for("the adjustment stored", lambda: run.store().rows(ADJUSTMENTS % reason) or None)
    p.key("F4")
    pick_from(run, "Product", "WIDGET", by_mouse)
    p.wait_for("WIDGET in the line", lambda: any(harness.role_of(c) == "table cell" and harness.name_of(c) == "WIDGET"
                                                 for c in harness.children(p.find("", role="table", root=w))) or None)
    type_cells(run, w, 0, [("Adj Qty", "2")], by_mouse)
    p.wait_for("the total quantity", lambda: text_in(run, w, "Total Adjusted Qty:") == "2" or None)
    if by_mouse:
        p.click(p.find("Post", role="push button", root=w))
    else:
        p.key("alt+p")
    post_answered(run, by_mouse, "Posting the data. Are you sure?")
    rows = run.store().rows(ADJUSTMENTS % reason)
    number = rows[0][0]
    expect_equal("the posted adjustment", [r[1:] for r in rows], [[ext, "Decrease", reason, "1"]])
    lines = quantities(run.store().rows(
        "SELECT [INV ADJD Item ID], [INV ADJD Posting Account], [INV ADJD Adjusted Qty], [INV ADJD Cost] "
        "FROM [INV Adjustment Detail] WHERE [INV ADJD Document No] = %d" % int(number)), 2)
    cost = lines[0][3] if lines else None
    expect_equal("the adjustment's line", lines, [["WIDGET", "141000", 2.0, cost]])
    if int(cost) <= 0:
        raise Failure("the line took no cost from WIDGET: %r" % cost)
    expect_equal("the stock after the adjustment", stock_of(run, "WIDGET"), before - 2)
    value = str(2 * int(cost))
    expect_equal("the adjustment's ledger entry", sorted(ledger_lines(run, "INV ADJ " + ext)),
                 sorted([["511000", value, "0"], ["141000", "0", value]]))
    p.no_message()
    close_window(run, w, by_mouse)


def adjustment_by_keys(run):
    """Inventory Adjustment by keys: Reason refused once by Tab, then a count of WIDGET posted by Alt+P, Yes."""
    adjustment_posted(run)


def adjustment_by_mouse(run):
    """Inventory Adjustment by clicks: Reason refused once by a click on the lines, a count posted by clicks."""
    adjustment_posted(run, by_mouse=True)


# ---- Purchasing > Cash Payments ----------------------------------------------------------------------


def pick_dialog(run, typed, by_mouse=False):
    """The pick list that has just opened (a dialog of the program): the key typed into its search box,
    Enter or a click on Select."""
    p = run.p
    dlg = p.wait_for("the pick list", lambda: next((t for t in p.top_windows() if harness.role_of(t) == "dialog"), None))
    p.activate_window(dlg)
    p.type(typed)
    if by_mouse:
        p.click(p.find("Select", role="push button", root=dlg))
    else:
        p.key("Return")
    p.gone(dlg, "the pick list")


def click_or_key(run, w, caption, by_mouse, key):
    p = run.p
    if by_mouse:
        p.click(p.find(caption, role="push button", root=w))
    else:
        p.key(key)


def cash_payment_posted(run, by_mouse=False):
    """Cash Payments: Lumen's voucher (and whatever else it is owed) paid by one check, its number the
    bank's next: the vendor typed, the check number (a new payment, Yes); Apply without a bank account
    is refused once, the focus in Bank Account; the bank picked, the amount due typed, Apply, OK, Save,
    Post, the check printed (Yes, Yes): the check stored and posted, the voucher closed, Lumen owed what
    it was less the check, the bank's next number one on, a balanced ledger entry."""
    p = run.p
    cash = bank_account(run)
    check = run.store().value("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % cash)
    owed = owed_to_lumen(run)
    w = scenarios.open_window(run, ("Purchasing", "Cash Payments"), "Cash Payments", by_mouse)
    p.wait_focus("Vendor ID:")
    p.type("LUMEN")
    if by_mouse:
        p.click(p.find("Check No:", role="text", root=w))
        p.wait_focus("Check No:")
    else:
        p.tab_to_name("Check No:")
    p.type(check)
    if by_mouse:
        p.click(p.find("Transaction Date:", role="text", root=w))
    else:
        p.key("Tab")
    p.answer("Attempting to create a new Cash Payment called " + check, title="Create Payment", key="alt+y",
             click="Yes" if by_mouse else None)
    # What Lumen's open documents come to (the voucher, and a receiving when the day posted one).
    due = int(run.store().value("SELECT SUM([AP PO Balance Due]) FROM [AP Purchase] WHERE [AP PO Vendor ID] = 'LUMEN' "
                                "AND [AP PO Posted YN] = 1 AND [AP PO Document Type] IN ('Voucher', 'Receiving')"))
    due_text = "{:,.2f}".format(due / 10000)
    p.wait_for("the open documents listed", lambda: text_in(run, w, "Total Due:") == "$" + due_text or None)
    click_or_key(run, w, "Apply", by_mouse, "alt+a")
    box, title, text = p.message("Not a valid Bank Account!", title="Error")
    refused_once(run, text, title, "Bank Account:", by_mouse)
    bank_button = [c for c in harness.walk(w) if harness.role_of(c) == "push button" and harness.name_of(c) == "..."][2]
    if by_mouse:
        p.click(bank_button)
    else:
        p.tab_to(lambda f: f == bank_button or None, "the bank account's pick list button")
        p.key("space")
    pick_dialog(run, cash, by_mouse)
    p.wait_for("the bank account in the payment", lambda: text_in(run, w, "Bank Account:") == cash or None)
    fill(run, w, [("Amount:", due_text.replace(",", ""))], by_mouse)
    click_or_key(run, w, "Apply", by_mouse, "alt+a")
    p.answer("This will automatically distribute the check amount", title="Auto Apply", click="OK" if by_mouse else None)
    p.wait_for("the amount applied", lambda: text_in(run, w, "Applied Amount:") == "$" + due_text or None)
    click_or_key(run, w, "Save", by_mouse, "alt+s")
    post = p.find("Post", role="push button", root=w)
    p.wait_for("the payment saved", lambda: harness.has_state(post, harness.pyatspi.STATE_ENABLED) or None)
    click_or_key(run, w, "Post", by_mouse, "alt+p")
    p.answer("Are you sure you want computer to print a check?", key="alt+y", click="Yes" if by_mouse else None)
    p.answer("Did the check print correctly?", key="alt+y", click="Yes" if by_mouse else None)
    p.answer("Transaction Posted.", click="OK" if by_mouse else None)
    store = run.store()
    expect_equal("the check paid", store.rows(
        "SELECT [AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Type], [AP PAY Amount], [AP PAY Status], "
        "[AP PAY Posted YN] FROM [AP Payment Header] WHERE [AP PAY Check No] = '%s'" % check),
        [["LUMEN", check, cash, "Payment", str(due), "Posted", "1"]])
    expect_equal("the bank's next check number", store.value(
        "SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % cash), str(int(check) + 1))
    expect_equal("what Lumen is owed after the check", int(owed_to_lumen(run)), int(owed) - due)
    expect_equal("the voucher's balance after the check", store.rows(
        "SELECT [AP PO Amount Paid], [AP PO Balance Due] FROM [AP Purchase] WHERE [AP PO Document Type] = 'Voucher' "
        "AND [AP PO Description] = 'December rent'"), [["8500000", "0"]])
    expect_equal("Lumen's documents left open", store.value(
        "SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Vendor ID] = 'LUMEN' AND [AP PO Posted YN] = 1 "
        "AND [AP PO Document Type] IN ('Voucher', 'Receiving') AND [AP PO Balance Due] <> 0"), "0")
    entry = store.rows(
        "SELECT d.[GL TRANSD Account], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] FROM [GL Transaction Detail] d "
        "JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Posted YN] = 1 "
        "AND t.[GL TRANS Document #] LIKE '%%%s%%' AND t.[GL TRANS Document #] LIKE '%%PAY%%'" % check)
    expect_equal("the check's ledger entry", sorted(entry), sorted([[cash, "0", str(due)], ["211000", str(due), "0"]]))
    p.no_message()
    close_check_and_window(run, w, by_mouse)


def close_check_and_window(run, w, by_mouse):
    """The check shown in the report viewer and the window that printed it, both closed."""
    p = run.p
    area = p.find("", role="layered pane", root=p.main_window())
    viewer = next((c for c in harness.children(area) if harness.role_of(c) == "frame" and c != w and harness.showing(c)
                   and any(harness.role_of(d) == "tool bar" for d in harness.walk(c, limit=1))), None)
    if viewer is not None:
        close_with_viewer(run, w, harness.name_of(viewer), by_mouse)
    else:
        close_window(run, w, by_mouse)


def cash_payment_by_keys(run):
    """Cash Payments by keys: Lumen's voucher paid by one check of the bank's next number, posted and printed."""
    cash_payment_posted(run)


def cash_payment_by_mouse(run):
    """Cash Payments by clicks: the boxes, the bank's pick list, Apply, OK, Save, Post, Yes, Yes, OK."""
    cash_payment_posted(run, by_mouse=True)


# ---- Accounting > Bank Reconciliation ------------------------------------------------------------------


def figure_in(run, w, caption):
    return harness.text_of(run.p.find(caption, role="text", root=w))


def cleared_cell(run, w, reference):
    """The Cleared cell of the line of that document number in the list shown."""
    p = run.p
    table = p.find("", role="table", root=w)

    def probe():
        cells = [c for c in harness.children(table) if harness.role_of(c) == "table cell"]
        row = next((scenarios.cell_position(c)[0] for c in cells if harness.name_of(c) == reference
                    and scenarios.cell_position(c)[1] == "Doc #"), None)
        return next((c for c in cells if row is not None and scenarios.cell_position(c) == (row, "Cleared")), None)
    return p.wait_for("the line %r in the list" % reference, probe)


def reconciliation_opened_ahead(run):
    """Bank Reconciliation chosen by its access keys at once. A bank without any debit item is told so by
    a box as the worksheet opens, before the window shows; whether this company's bank has one depends on
    the scenarios run before, so the typist reads which comes and answers the box by its key."""
    p = run.p
    p.menu("Accounting", "Bank Reconciliation")
    answered = []

    def shown():
        if not answered:
            for _, title, text in p.message_boxes():
                if text == "No open debit transactions for this bank!":
                    answered.append(p.answer(text, title=title))
                    return None
        pane = p.find("", role="layered pane", root=p.main_window())
        return next((c for c in harness.children(pane) if harness.name_of(c) == "Bank Reconciliation" and harness.showing(c)), None)
    return p.wait_for("the window 'Bank Reconciliation'", shown)


def reconciliation_posted(run, by_mouse=False):
    """Bank Reconciliation: the statement's balance typed, the credit side shown, the deposit ticked
    cleared (Space on its line, or a click on its Cleared cell): the difference is zero; Print, the
    viewer closed, Post: the deposit is stored cleared."""
    p = run.p
    cash = bank_account(run)
    deposit = run.store().rows("SELECT [BANK TRANS Ext Document No], [BANK TRANS Amount] FROM [BANK Transaction] "
                               "WHERE [BANK TRANS Posted YN] = 1 AND [BANK TRANS Bank Acct 1] = '%s' "
                               "AND COALESCE([BANK TRANS Cleared YN], 0) = 0" % cash)
    if len(deposit) != 1:
        raise Failure("the bank has %d open items, the scenario wants one deposit" % len(deposit))
    number, amount = deposit[0]
    if p.typed_ahead and not by_mouse:
        w = reconciliation_opened_ahead(run)
    else:
        w = scenarios.open_window(run, ("Accounting", "Bank Reconciliation"), "Bank Reconciliation", by_mouse)
    expect_equal("the bank shown", figure_in(run, w, "Bank Account:"), cash)
    statement = "%.2f" % (int(amount) / 10000)
    fill(run, w, [("Statement Balance:", statement)], by_mouse)
    if by_mouse:
        p.click(p.find("Credit", role="radio button", root=w))
    else:
        p.key("Tab")
        scenarios.press(run, w, "Credit", role="radio button")
    cell = cleared_cell(run, w, number)
    expect_equal("the deposit's mark before it is ticked", harness.name_of(cell), "No")
    money = "${:,.2f}".format(int(amount) / 10000)
    if by_mouse:
        p.click(cell)
    else:
        # Into the list, onto the deposit's line (the only one), and Space.
        p.tab_to(lambda f: harness.role_of(f) in ("table", "table cell") or None, "the list of items")
        p.key("space")
    p.wait_for("the deposit ticked", lambda: harness.name_of(cleared_cell(run, w, number)) == "Yes" or None)
    p.wait_for("the credits cleared", lambda: figure_in(run, w, "Credits Cleared") == money or None)
    expect_equal("the difference", figure_in(run, w, "Unreconciled"), "$0.00")
    p.no_message()
    click_or_key(run, w, "Print", by_mouse, "alt+p")
    viewer = p.wait_for("the reconciliation's report", lambda: scenarios.viewer_window(p), bound=30)
    post = p.find("Post", role="push button", root=w)
    p.wait_for("Post enabled by Print", lambda: harness.has_state(post, harness.pyatspi.STATE_ENABLED) or None)
    # The report lies over the window (and shares its caption): it is closed first, by the menu or Esc.
    p.wait_for("the report drawn", lambda: scenarios.still_image(p, viewer), bound=30)
    if by_mouse:
        p.menu("Window", "Close Active Form", by_mouse=True)
        p.gone(viewer, "the report viewer")
        p.click(post)
    else:
        p.activate_window(p.main_window())
        p.key("Escape")
        p.gone(viewer, "the report viewer")
        p.wait_for("the keys back in Bank Reconciliation", lambda: has_focus_within(p, w) or None)
        p.tab_to(lambda f: f == post or None, "the Post button")
        p.key("space")
    p.answer("Transaction Posted.", click="OK" if by_mouse else None)
    expect_equal("the deposit after the reconciliation", run.store().value(
        "SELECT [BANK TRANS Cleared YN] FROM [BANK Transaction] WHERE [BANK TRANS Ext Document No] = '%s'" % number), "1")
    # The worksheet goes on to the next statement, whose lists are read afresh: each side left without
    # an open item says so, once.
    said = []
    for _ in range(3):
        p.settle(0.5)
        boxes = [b for b in p.message_boxes() if b[2].startswith("No open ")]
        if not boxes:
            break
        said.append(p.answer(boxes[0][2], title=boxes[0][1], click="OK" if by_mouse else None))
    if len(said) != len(set(said)):
        raise Failure("the next statement said the same twice: %r" % said)
    p.no_message()
    if harness.showing(viewer):
        close_with_viewer(run, w, harness.name_of(viewer), by_mouse)
    else:
        click_or_key(run, w, "Close", by_mouse, "alt+c")
        p.gone(w, "Bank Reconciliation")


def reconciliation_by_keys(run):
    """Bank Reconciliation by keys: the statement typed, Credit, the deposit ticked by Space, Print, Post."""
    reconciliation_posted(run)


def reconciliation_by_mouse(run):
    """Bank Reconciliation by clicks: the deposit's Cleared cell clicked, Print, Post, OK."""
    reconciliation_posted(run, by_mouse=True)


def deposited(run):
    """A deposit of 2,500.00 posted to the first bank."""
    from scenarios_purchase import deposit_posted
    deposit_posted(run)
    run.made.add("deposit")


# ---- Inventory > Inventory Production ---------------------------------------------------------------------


PRODUCTIONS = ("SELECT [INV PRO Document No], [INV PRO Ext Document No], [INV PRO Memo], [INV PRO Posted YN] FROM [INV Production] "
               "WHERE [INV PRO Memo] = '%s'")


def production_posted(run, by_mouse=False):
    """Inventory Production: a new production with its Description empty is refused on the way into
    the lines, once, the focus in Description; the description typed, the assembly KIT picked into the
    line (F4), 3 typed into Prod Qty., Post, Yes: stored and posted, 3 kits more in stock, and each
    component less by what three kits take of it (2 widgets and 1 gadget a kit)."""
    p = run.p
    memo = "Kits for the fair" + (" by mouse" if by_mouse else "")
    stock = {item: stock_of(run, item) for item in ("KIT", "WIDGET", "GADGET")}
    w = open_new_document(run, ("Inventory", "Inventory Production"), "Inventory Production", by_mouse)
    p.wait_focus("Document ID:")
    ext = text_in(run, w, "Document ID:")
    into_lines_or_refusal(run, w, by_mouse)
    box, title, text = p.message("There is an empty data  in Description", title="Empty Data")
    refused_once(run, text, title, "Description:", by_mouse)
    expect_equal("productions stored of one refused", run.store().rows(PRODUCTIONS % memo), [])
    p.type(memo)
    if by_mouse:
        p.click(first_cell(run, w))
        for _, title, text in p.message_boxes()[:1]:
            p.answer(text, title=title, click="Yes")
        p.wait_for("the production stored", lambda: run.store().rows(PRODUCTIONS % memo) or None)
        scenarios.click_cell(run, w, 0, "Item ID")
    else:
        into_lines(run, w)
    p.wait_for("the production stored", lambda: run.store().rows(PRODUCTIONS % memo) or None)
    p.key("F4")
    pick_from(run, "Product", "KIT", by_mouse)
    p.wait_for("KIT in the line", lambda: any(harness.role_of(c) == "table cell" and harness.name_of(c) == "KIT"
                                              for c in harness.children(p.find("", role="table", root=w))) or None)
    type_cells(run, w, 0, [("Prod Qty.", "3")], by_mouse)
    p.wait_for("the total quantity", lambda: text_in(run, w, "Total Adjusted Qty:") == "3" or None)
    click_or_key(run, w, "Post", by_mouse, "alt+p")
    post_answered(run, by_mouse, "Posting the data. Are you sure?")
    rows = run.store().rows(PRODUCTIONS % memo)
    expect_equal("the posted production", [r[1:] for r in rows], [[ext, memo, "1"]])
    expect_equal("the production's line", quantities(run.store().rows(
        "SELECT [INV PROD Item ID], [INV PROD Quantity] FROM [INV Production Detail] WHERE [INV PROD Document No] = %d"
        % int(rows[0][0])), 1), [["KIT", 3.0]])
    expect_equal("the stock after the production", {item: stock_of(run, item) for item in stock},
                 {"KIT": stock["KIT"] + 3, "WIDGET": stock["WIDGET"] - 6, "GADGET": stock["GADGET"] - 3})
    p.no_message()
    close_window(run, w, by_mouse)


def production_by_keys(run):
    """Inventory Production by keys: Description refused once by Tab, three kits built and posted by Alt+P, Yes."""
    production_posted(run)


def production_by_mouse(run):
    """Inventory Production by clicks: Description refused once by a click on the lines, three kits posted by clicks."""
    production_posted(run, by_mouse=True)


def assembly(run):
    """The assembly KIT of two widgets and a gadget, as the sales day sets it up."""
    import scenarios_sales
    scenarios_sales.assembly_by_keys(run)
    run.made.add("assembly")


def received(run):
    """A purchase order of 10 WIDGET at 12.75 converted and received: the stock has a cost."""
    purchase_order_received(run)
    run.made.add("received")


scenarios.SETUP.update({"received": received, "deposit": deposited, "assembly": assembly})
STOCKED = BUYING + ["received"]
PAYING = BUYING + ["bank", "voucher"]
BANKED = BOOKS + ["bank", "deposit"]
# The sales day's items (WIDGET, GADGET) and its assembly: a company of its own, the buying day's WIDGET is another.
ASSEMBLED = BOOKS + ["items", "assembly"]

GROUPS = [
    Group("payables_keys", [
        Scenario(adjustment_by_keys, STOCKED),
        Scenario(cash_payment_by_keys, PAYING),
        Scenario(reconciliation_by_keys, BANKED),
        Scenario(credit_memo_by_keys, BUYING),
        Scenario(credit_memo_close_asks, BUYING),
        Scenario(rma_posted, STOCKED + ["bank"]),
        # Last: the buying day's order received (STOCKED) counts on a stock of nothing before it.
        Scenario(receiving_posted, BUYING),
    ]),
    Group("payables_mouse", [
        Scenario(adjustment_by_mouse, STOCKED),
        Scenario(cash_payment_by_mouse, PAYING),
        Scenario(reconciliation_by_mouse, BANKED),
        Scenario(credit_memo_by_mouse, BUYING),
    ]),
    Group("production_keys", [
        Scenario(production_by_keys, ASSEMBLED),
    ]),
    Group("production_mouse", [
        Scenario(production_by_mouse, ASSEMBLED),
    ]),
    Group("payables_postgres", [
        Scenario(adjustment_by_keys, STOCKED, "pg_"),
        Scenario(cash_payment_by_keys, PAYING, "pg_"),
        Scenario(reconciliation_by_keys, BANKED, "pg_"),
        Scenario(credit_memo_by_keys, BUYING, "pg_"),
        Scenario(rma_posted, STOCKED + ["bank"], "pg_"),
        Scenario(receiving_posted, BUYING, "pg_"),
    ], postgres=True),
    Group("production_postgres", [
        Scenario(production_by_keys, ASSEMBLED, "pg_"),
    ], postgres=True),
]
