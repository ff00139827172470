# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A bookkeeper's first day of buying, paying and banking on a new company: the ledger's settings, a
bank set up for checks, a purchase order received, a voucher posted and paid, a pay run and a deposit,
by keys and by mouse, each read back from the company file."""

import harness
from harness import Failure
import scenarios
from scenarios import (BOOKS, Group, Scenario, cell_position, close_unsaved, closed, current_cell, expect_equal, fill,
                       high_density, into_lines, open_window, press, type_into, typed_ahead)


def frame_now(run, caption):
    """The MDI window of that caption, or None. A window taller than the main window's area says it
    is not showing while its controls are: its first part that shows counts."""
    area = run.p.find("", role="layered pane", root=run.p.main_window())
    return next((c for c in harness.children(area) if harness.name_of(c) == caption and (
        harness.showing(c) or any(harness.showing(d) for d in harness.children(c)))), None)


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


def type_line(run, line, tabs=None):
    """Types one line of a document's grid, a list of (column, text), by keys: Tab from cell to cell
    up to the column, the text, Tab (which takes it). With `tabs` (one for each column) each column
    is that many Tabs on from the one before: typed ahead, the whole line goes at once."""
    p = run.p

    def at_column(column):
        f = current_cell(run)
        return f is not None and cell_position(f)[1] == column
    for at, (column, text) in enumerate(line):
        if tabs is None:
            p.tab_to(lambda f: at_column(column), "the column %r of the line" % column)
        else:
            p.tab_on(tabs[at], lambda f: at_column(column), "the column %r of the line" % column)
        if p.typed_ahead and tabs is not None:
            p.type(text)
            p.key("Tab")
            continue
        typed_at = cell_position(current_cell(run))
        p.type(text)
        p.key("Tab")
        p.wait_for("the typing taken into %r" % column,
                   lambda: p.message_boxes() or (current_cell(run) and cell_position(current_cell(run)) != typed_at))
        p.no_message()


def text_in(run, w, caption):
    return harness.text_of(run.p.find(caption, role="text", root=w))


def names_box(acc, caption):
    """Whether acc is the box of that caption: by its name, its label, or as the text part of a list
    of that caption."""
    if acc is None:
        return False
    if harness.focus_name(acc) == caption or labelled_by(acc, caption):
        return True
    parent = harness._safe(acc.get_parent)
    return parent is not None and harness.role_of(parent) == "combo box" and (
        harness.name_of(parent) == caption or labelled_by(parent, caption))


def refused_once(run, text, title, caption):
    """The refusal is said once, answered, does not come back, and leaves the focus in the box (or the
    list) it names."""
    p = run.p
    p.answer(text, title=title)
    p.settle(1.0)
    p.no_message()
    p.wait_for("the focus in %r" % caption, lambda: names_box(p.focused(), caption) or None)


def open_new_document(run, path, caption, by_mouse=False, listed=None):
    """A document window opened for a new document: it opens adding on an empty list, on the last
    document otherwise (then Alt+A, or a click on Add, adds). Typed ahead, `listed` (whether the list
    holds a document, read from the company before any key) tells which, and the keys go at once; by
    keys it is checked against what the window shows."""
    p = run.p
    w = open_window(run, path, caption, by_mouse)
    if p.typed_ahead and listed is not None:
        if listed:
            p.key("alt+a")
        return w
    add = p.wait_for("%s adding, or its Add button" % caption, lambda: next(
        (c for c in harness.walk(w) if (harness.role_of(c), harness.name_of(c)) in
         (("label", "Add record"), ("push button", "Add"))), None))
    if listed is not None and (harness.role_of(add) == "push button") != bool(listed):
        raise Failure("%s opened %s, its list %s" % (caption, "on a document" if listed is False else "adding",
                                                      "empty" if not listed else "not empty"))
    if harness.role_of(add) == "push button":
        if by_mouse:
            p.click(add)
        else:
            p.key("alt+a")
        p.find("Add record", role="label", root=w)
    return w


def to_vendor_box(run, w, tabs=None, refused=True):
    """The focus into Vendor ID of a new document. After Add it is on Save, and Tab goes on to the
    lines, which store the new document first: the empty header is refused there, once, and the
    focus goes to the first box it names, Vendor ID. With `tabs` the lines are that many Tabs on when
    `refused` (a window that opened adding has the focus on Save), Vendor ID otherwise: typed ahead,
    the keys and the refusal's answer go at once."""
    p = run.p
    refusal = "There is an empty data in Vendor ID"
    if tabs is not None and not refused:
        p.tab_on(tabs, lambda f: harness.focus_name(f) == "Vendor ID: ", "Vendor ID")
        return
    if tabs is not None:
        p.tab_on(tabs, lambda f: p.message_boxes() or None, "the refusal of Vendor ID on the way into the lines")
        if p.typed_ahead:
            p.answer(refusal, title="Empty Data")
            return
    else:
        p.tab_to(lambda f: p.message_boxes() or harness.focus_name(f) == "Vendor ID: ", "Vendor ID (or the refusal on the way)")
        if not p.message_boxes():
            return
    box, title, text = p.message(refusal, title="Empty Data")
    refused_once(run, text, title, "Vendor ID: ")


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
    bank's Update: stored as typed. By keys each box and the bank's Update is a known number of Tabs
    on from where the window opens, so typed ahead it all goes in one stream, Esc included, and what
    was stored is read once the window has closed."""
    p = run.p
    cash = bank_account(run)
    sql = "SELECT [BANK ACCT Number], [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % cash

    def stored():
        p.wait_for("the bank stored", lambda: run.store().rows(sql) == [["4471-0093", first_check]] or None)
        p.no_message()
    if by_mouse or not p.typed_ahead:
        w = open_tall(run, ("Setup", "Accounting", "Banks"), "Bank Setup", by_mouse)
        panel = p.find("Next Check No:", role="text", root=w).get_parent()
        p.wait_for("the first bank shown", lambda: harness.text_of(p.find("COA Number:", role="text", root=panel)) == cash or None)
    else:
        p.menu("Setup", "Accounting", "Banks")
        panel = None
    if by_mouse:
        fill(run, panel, [("Account Number:", "4471-0093"), ("Next Check No:", first_check)], by_mouse)
        press_within(run, panel, "Update", by_mouse)
    else:
        type_into(run, 14, "Account Number:", "4471-0093")
        type_into(run, 11, "Next Check No:", first_check)
        p.tab_on(10, lambda f: harness.role_of(f) == "push button" and harness.name_of(f) == "Update" and inside(f, panel),
                 "the bank's Update")
        p.key("space")
    if not p.typed_ahead:
        stored()
    if by_mouse:
        p.click(p.find("Close", role="push button", root=w))
    else:
        p.key("Escape")
    closed(run, "Bank Setup")
    if p.typed_ahead:
        stored()
    run.made.add("bank")


def bank_for_checks_by_keys(run):
    """Bank Setup by keys: the bank's account number and next check number, its Update; stored as typed."""
    bank_for_checks(run)


def bank_for_checks_by_mouse(run):
    """Bank Setup by clicks: the boxes clicked, the bank's Update clicked; stored as typed."""
    bank_for_checks(run, by_mouse=True, first_check="2001")


# ---- what buying needs: terms, a vendor, the purchase accounts, an item -------------------------


def labelled_by(acc, caption):
    """Whether the control's label (its caption beside it) reads caption."""
    for relation in harness._safe(acc.get_relation_set, []) or []:
        if relation.get_relation_type() != harness.Atspi.RelationType.LABELLED_BY:
            continue
        if any(harness.name_of(relation.get_target(i)) == caption for i in range(relation.get_n_targets())):
            return True
    return False


def choose(run, w, caption, by_mouse=False, downs=1, tabs=None, key="Tab"):
    """Chooses in a list of that caption: Tab to it (or `tabs` presses of `key`, typed ahead at once)
    and Down, or a click on it and on the choice."""
    p = run.p
    if by_mouse:
        target = next(c for c in harness.walk(w) if harness.role_of(c) == "combo box" and labelled_by(c, caption))
        # Its arrow, at the right end: the rest of the box is where text would be typed.
        p.click(target, dx=harness.extents(target)[2] - 8)
        first = p.wait_for("the choices of %r" % caption, lambda: next(
            (c for c in harness.walk(target, only_showing=False) if harness.role_of(c) == "list"
             and harness.showing(c)), None))
        p.click(next(c for c in harness.children(first) if harness.name_of(c)))
        return

    def matches(f):
        return (harness.role_of(f) == "combo box" and labelled_by(f, caption)) or (
            harness.role_of(f) == "text" and names_box(f, caption))
    if tabs is None:
        p.tab_to(matches, "the list %r" % caption, key=key)
    else:
        p.tab_on(tabs, matches, "the list %r" % caption, key=key)
    for _ in range(downs):
        p.key("Down")


def payment_terms(run):
    """Setup > Payment > Payment Terms: "Net 30", 30 days."""
    p = run.p
    w = open_window(run, ("Setup", "Payment", "Payment Terms"), "Maintain Payment Terms")
    fill(run, w, [("Terms Description", "Net 30"), ("Net Days Due", "30")])
    press(run, w, "Update", key="alt+u")
    p.wait_for("the terms stored", lambda: run.store().value(
        "SELECT [LIST PAY Description] FROM [LIST Payment Terms]") == "Net 30" or None)
    p.key("alt+c")
    p.gone(w, "Maintain Payment Terms")
    run.made.add("terms")


def vendor(run):
    """Setup > Vendors: LUMEN, "Lumen Supply", on Net 30."""
    p = run.p
    w = open_window(run, ("Setup", "Vendors", "Vendors"), "Maintain Vendor Data")
    p.wait_focus("Vendor ID")
    p.type("LUMEN")
    # Each box is a known number of Tabs on, so typed ahead it all goes in one stream.
    type_into(run, 1, "Vendor Name", "Lumen Supply")
    type_into(run, 11, "Remit Name", "Lumen Supply Ltd")
    choose(run, w, "Default Terms", tabs=13)
    p.key("alt+u")
    sql = "SELECT [AP VEN ID], [AP VEN Name], [AP VEN Default Terms] FROM [AP Vendor]"
    p.wait_for("the vendor stored", lambda: run.store().rows(sql) == [["LUMEN", "Lumen Supply", "Net 30"]] or None)
    p.key("alt+c")
    p.gone(w, "Maintain Vendor Data")
    run.made.add("vendor")


PURCHASE_ACCOUNTS = [("GL Purchase AP Account:", "211000"), ("GL Purchase Inventory Account:", "141000"),
                     ("GL Purchase Cash Account:", "111000"), ("GL Purchase Pre Paid Account:", "151000"),
                     ("GL Purchase Freight Account:", "517000"), ("GL Purchase Discount Account:", "518000"),
                     ("GL Purchase Misc Account:", "549000"), ("GL Purchase Write Off Account:", "549000")]


def purchase_accounts(run):
    """Setup > Purchasing: the purchase number, the aging periods and every purchase account."""
    p = run.p
    w = open_window(run, ("Setup", "Purchasing"), "Setup Purchasing")
    # Each box is a known number of Tabs on, so typed ahead it all goes in one stream.
    for tabs, (caption, text) in zip([3, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1],
                                     [("GL Purchase Number:", "2001"), ("Period 1", "30"), ("Period 2", "60"),
                                      ("Period 3", "90")] + PURCHASE_ACCOUNTS):
        type_into(run, tabs, caption, text)
    press(run, w, "Invoice Date", role="radio button", tabs=11)
    press(run, w, "Update", tabs=9)
    p.wait_for("the purchase accounts stored", lambda: run.store().rows(
        "SELECT [SYS COM Purchase AP Acct], [SYS COM Purchase Inventory Acct] FROM [SYS Company]")
        == [["211000", "141000"]] or None)
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Setup Purchasing")
    run.made.add("purchase accounts")


def item(run):
    """Setup > Inventory > Items: WIDGET "Steel widget", its three accounts picked from the chart (the
    boxes are filled by the pick list only), a standard cost."""
    p = run.p
    w = open_window(run, ("Setup", "Inventory", "Items"), "Setup Items")
    p.key("alt+a")
    p.wait_focus("Item ID:")
    p.type("WIDGET")
    type_into(run, 1, "Description:", "Steel widget")
    # Each account's pick button is a known number of Tabs on (the list gives the focus back to its
    # button), so typed ahead the lists are opened, typed into and closed in one stream.
    for tabs, caption, account in [(8, "GL Sales Account", "401000"), (2, "GL Inventory Account", "141000"),
                                   (2, "GL Cost Of Sales Account", "511000")]:
        box = p.find(caption, role="text", root=w)
        y = harness.extents(box)[1]
        p.tab_on(tabs, lambda f: harness.role_of(f) == "push button" and harness.name_of(f) == "GL Accounts"
                 and abs(harness.extents(f)[1] - y) < 10, "the pick button of %r" % caption)
        p.key("space")
        if p.typed_ahead:
            p.type(account)
            p.key("Return")
            continue
        lookup = p.dialog("GL Accounts")
        p.activate_window(lookup)
        p.type(account)
        p.key("Return")
        p.gone(lookup, "the account list")
        p.wait_for("%s picked" % caption, lambda: harness.text_of(box) == account or None)
    type_into(run, 3, "Standard Cost", "12.50")
    p.key("alt+u")
    p.answer("Either this is new item or maybe the Item pricing is empty")
    sql = ("SELECT [INV ITEM Id], [INV ITEM Description], [INV ITEM Sales Account], [INV ITEM Inventory Account], "
           "[INV ITEM Cost of Sales Account], [INV ITEM Standard Cost] FROM [INV Items]")
    expect_equal("the stored item", run.store().rows(sql), [["WIDGET", "Steel widget", "401000", "141000", "511000", "125000"]])
    p.key("alt+c")
    p.answer("You have to set the item price")
    p.gone(w, "Setup Items")
    run.made.add("item")


def list_entry(run, path, caption, value, table, column):
    """A list of one box (ship methods, payment methods): Add, the entry typed, Update, Close."""
    p = run.p
    w = open_window(run, path, caption)
    p.key("alt+a")
    box = p.find(column, role="text", root=w)
    fill(run, w, [(column, value)])
    expect_equal("the %s typed" % column, harness.text_of(box), value)
    p.key("alt+u")
    p.wait_for("the %s stored" % column, lambda: [value] in run.store().rows(
        "SELECT [%s] FROM [%s]" % (column.replace("Ship Method", "LIST SHIP Method").replace(
            "Payment Method", "LIST PAY Method"), table)) or None)
    p.key("alt+c")
    p.gone(w, caption)


def ship_method(run):
    """Setup > Ship Methods: "Truck"."""
    list_entry(run, ("Setup", "Ship Methods"), "Maintain Shipping Methods", "Truck", "LIST Shipping Methods", "Ship Method")
    run.made.add("ship method")


def payment_method(run):
    """Setup > Payment > Payment Methods: "Company Check" (the method of a check the company writes)."""
    list_entry(run, ("Setup", "Payment", "Payment Methods"), "Maintain Payment Methods", "Company Check",
               "LIST Payment Methods", "Payment Method")
    run.made.add("payment method")


def employee(run):
    """Payroll > Employees Setup: E100 "Ada Lind", paid by the hour."""
    p = run.p
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    scenarios.new_employee(run, w, "E100", "Ada Lind")
    fill(run, w, [("Hourly Rate:", "20.00")])
    press(run, w, "Update", key="alt+u")
    p.wait_for("the employee stored", lambda: run.store().rows(
        "SELECT [EMP ID], [EMP Name] FROM [EMP Employees]") == [["E100", "Ada Lind"]] or None)
    close_unsaved(run, w)
    run.made.add("employee")



# ---- a purchase order, converted and received ----------------------------------------------------


def pick_from(run, title, key_text, by_mouse=False):
    """A pick list of that title: its search box typed, Enter (or a click on its first row and on
    Select); it goes."""
    p = run.p
    lookup = p.dialog(title)
    p.activate_window(lookup)
    p.type(key_text)
    if by_mouse:
        p.click(p.find("Select", role="push button", root=lookup))
    else:
        p.key("Return")
    p.gone(lookup, "the pick list %r" % title)


def quantities(rows, *columns):
    """The rows with those columns read as numbers: a quantity is stored as a real number, which the
    two databases write out differently (10.0, 10)."""
    return [[float(v) if i in columns else v for i, v in enumerate(r)] for r in rows]


def lines_of(run, number):
    return quantities(run.store().rows(
        "SELECT [AP POD Item ID], [AP POD Description], [AP POD Qty], [AP POD Unit Cost], [AP POD Item Total], "
        "[AP POD Posting Account] FROM [AP Purchase Detail] WHERE [AP POD Document No] = %d ORDER BY [AP POD ID]" % int(number)), 2)


def ledger_lines(run, document):
    """(account, debit, credit) of the posted ledger entry of that document number."""
    return run.store().rows(
        "SELECT d.[GL TRANSD Account], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] "
        "FROM [GL Transaction Detail] d JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
        "WHERE t.[GL TRANS Document #] = '%s' AND t.[GL TRANS Posted YN] = 1 ORDER BY d.[GL TRANSD ID]" % document)


def lumen_document(run, path, caption, description, empty, listed=None, tabs=None):
    """A new document for Lumen: the vendor picked (F4 in Vendor ID), the description typed, Tab on
    into the lines with the lists empty: told once which are empty, the focus in the first of them.
    With `tabs` (to Vendor ID from where Add leaves the focus, as many to the lines from Save where the
    window opened adding; to Description from Vendor ID; to the lines from there) and `listed` (see
    open_new_document) the header is typed ahead in one stream."""
    p = run.p
    w = open_new_document(run, path, caption, listed=listed)
    to_vendor_box(run, w, tabs and tabs[0][bool(listed)], refused=not listed)
    p.key("F4")
    if p.typed_ahead and tabs:
        p.type("LUMEN")
        p.key("Return")
        type_into(run, tabs[1], "Description", description)
    else:
        pick_from(run, "Vendor Particular", "LUMEN")
        p.wait_for("the vendor filled in", lambda: text_in(run, w, "Vendor Name: ") == "Lumen Supply" or None)
        if tabs:
            type_into(run, tabs[1], "Description", description)
        else:
            fill(run, w, [("Description", description)])
    said = "There is an empty data in " + empty
    if tabs:
        p.tab_on(tabs[2], lambda f: p.message_boxes() or None, "the refusal of %s on the way into the lines" % empty)
        if p.typed_ahead:
            p.answer(said, title="Empty Data")
            return w
    else:
        p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")
    box, title, text = p.message("There is an empty data in", title="Empty Data")
    expect_equal("what is said of the empty header", text.split("\n")[0], said)
    refused_once(run, text, title, empty.split(",")[0].split(" and ")[0])
    return w


def order_with_widget(run, description):
    """A new purchase order for Lumen by keys: the vendor picked (F4 in Vendor ID), Tab into the lines
    with Ship Date empty: told once, the focus in Ship Date; the date, Ship Via and Ordered By given,
    WIDGET picked into the first line (F4)."""
    p = run.p
    listed = run.store().value("SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Document Type] = 'PO'") != "0"
    w = lumen_document(run, ("Purchasing", "Purchase Order"), "Purchase Entry", description, "Ship Via, Ordered By and Ship Date",
                       listed=listed, tabs=((28, 0), 17, 10))
    # The date lies before the lists: back to it, then on through the lists; each a known number of
    # Tabs on, so typed ahead the header goes in one stream.
    p.tab_on(3, lambda f: harness.focus_name(f) == "Ship Date: ", "Ship Date", key="shift+Tab")
    p.type("12/28/2026")
    choose(run, w, "Ship Via", tabs=3)
    choose(run, w, "Ordered By", tabs=2)
    into_lines(run, w, tabs=7)
    p.key("F4")
    if p.typed_ahead:
        p.type("WIDGET")
        p.key("Return")
    else:
        pick_from(run, "Product", "WIDGET")
    return w


def purchase_order_received(run):
    """Purchase Order by keys: the vendor picked (F4), Tab into the lines with Ship Date empty: told
    once, the focus in Ship Date; the date, Ship Via and Ordered By given, an item picked into the
    line (F4), its quantity and cost typed, Update, Convert (the order kept); the receiving posted by
    Alt+P: the file holds the order, the receipt's lines, the stock and a balanced ledger entry."""
    p = run.p
    # Lumen may owe something already: a scenario given a fresh start after a failed one posts to it first.
    owed = int(owed_to_lumen(run) or 0)
    w = order_with_widget(run, "Widgets for the shop")
    type_line(run, [("Qty", "10"), ("Unit Cost", "12.75")], tabs=[2, 1])
    p.key("alt+u")
    order_sql = ("SELECT [AP PO Document No], [AP PO Ext Document No], [AP PO Vendor ID], [AP PO Ship Method], "
                 "[AP PO Ordered by], [AP PO Description], [AP PO Total Amount] FROM [AP Purchase] WHERE [AP PO Document Type] = 'PO'")
    p.wait_for("the order's total stored", lambda: [r[-1] for r in run.store().rows(order_sql)] == ["1275000"] or None)
    number, ext, *header = run.store().rows(order_sql)[0]
    expect_equal("the stored order", header, ["LUMEN", "Truck", "E100", "Widgets for the shop", "1275000"])
    widget_line = [["WIDGET", "Steel widget", 10.0, "127500", "1275000", "141000"]]
    expect_equal("the order's lines", lines_of(run, number), widget_line)
    press(run, w, "Convert", key="alt+v")
    p.answer("Would you like to delete the P.O. after the conversion?", key="alt+n")
    p.answer("Receiving %s-1 was created from this P.O." % ext)
    receiving_sql = ("SELECT [AP PO Document No], [AP PO Vendor ID], [AP PO Total Amount], [AP PO Posted YN] FROM [AP Purchase] "
                     "WHERE [AP PO Document Type] = 'Receiving' AND [AP PO Ext Document No] = '%s-1'" % ext)
    receiving = run.store().rows(receiving_sql)
    expect_equal("the receiving made", [r[1:] for r in receiving], [["LUMEN", "1275000", "0"]])
    expect_equal("the receiving's lines", lines_of(run, receiving[0][0]), widget_line)
    stock_sql = "SELECT [INV ITEM Qty On Hand], [INV ITEM Qty On Order] FROM [INV Items] WHERE [INV ITEM Id] = 'WIDGET'"
    expect_equal("the stock on order", quantities(run.store().rows(stock_sql), 0, 1), [[0.0, 10.0]])
    p.key("alt+c")
    p.gone(w, "Purchase Entry")

    w = open_window(run, ("Purchasing", "Receiving"), "Receiving Entry")
    p.wait_for("the receiving shown", lambda: text_in(run, w, "Order Document ") == ext + "-1" or None)
    fill(run, w, [("Description", "Widgets received")])
    choose(run, w, "Payment Method")
    p.key("alt+p")
    p.answer("Transaction Posted.")
    expect_equal("the receiving posted", [r[3] for r in run.store().rows(receiving_sql)], ["1"])
    expect_equal("the receiving's lines after posting", lines_of(run, receiving[0][0]), widget_line)
    expect_equal("the stock after the receiving", quantities(run.store().rows(stock_sql), 0, 1), [[10.0, 0.0]])
    expect_equal("the receiving's ledger entry", ledger_lines(run, "REC %s-1" % ext),
                 [["141000", "1275000", "0"], ["211000", "0", "1275000"]])
    expect_equal("what Lumen is owed", int(owed_to_lumen(run)), owed + 1275000)
    p.key("alt+c")
    p.gone(w, "Receiving Entry")


# ---- a voucher posted and paid by check -------------------------------------------------------------


def owed_to_lumen(run):
    return run.store().value("SELECT [AP VEN Financial Period 1] FROM [AP Vendor] WHERE [AP VEN ID] = 'LUMEN'")


# Voucher Entry's header by Tabs: to Vendor ID (from Save to the lines when it opened adding, from where
# Add leaves the focus), from Vendor ID to Description, on to the lines.
VOUCHER_TABS = ((34, 0), 18, 15)


def vouchers_listed(run):
    return run.store().value("SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Document Type] = 'Voucher'") != "0"


def voucher_posted(run):
    """Voucher by keys: the vendor picked, Tab into the lines with the lists empty: told once, the
    focus in Ship Via; the lists chosen by Down, a line of rent typed (account, description, amount),
    Alt+P: the voucher is posted, its ledger entry balances, and Lumen is owed its amount more."""
    p = run.p
    owed_before = int(owed_to_lumen(run))
    w = lumen_document(run, ("Purchasing", "Voucher"), "Voucher Entry", "December rent", "Ship Via and Payment Method",
                       listed=vouchers_listed(run), tabs=VOUCHER_TABS)
    choose(run, w, "Ship Via", tabs=0)
    choose(run, w, "Payment Method", tabs=2)
    into_lines(run, w, tabs=12)
    type_line(run, [("Debit Account No", "534000"), ("Description", "December rent"), ("Amount", "850.00")], tabs=[0, 0, 0])

    def shown():
        p.wait_for("the voucher's total", lambda: text_in(run, w, "Total: ") == "$850.00" or None)
        return text_in(run, w, "Order Document ")
    # Typed ahead Post follows the line at once: the voucher is read as posted.
    number = None if p.typed_ahead else shown()
    p.key("alt+p")
    p.answer("Transaction Posted.")
    number = number or shown()
    voucher = run.store().rows(
        "SELECT [AP PO Vendor ID], [AP PO Description], [AP PO Total Amount], [AP PO Balance Due], [AP PO Posted YN], "
        "[AP PO Ship Method], [AP PO Payment Method] FROM [AP Purchase] "
        "WHERE [AP PO Document Type] = 'Voucher' AND [AP PO Ext Document No] = '%s'" % number)
    expect_equal("the posted voucher", voucher,
                 [["LUMEN", "December rent", "8500000", "8500000", "1", "Truck", "Company Check"]])
    expect_equal("the voucher's line", run.store().rows(
        "SELECT d.[AP POD Posting Account], d.[AP POD Description], d.[AP POD Item Total] FROM [AP Purchase Detail] d "
        "JOIN [AP Purchase] h ON h.[AP PO Document No] = d.[AP POD Document No] "
        "WHERE h.[AP PO Document Type] = 'Voucher' AND h.[AP PO Ext Document No] = '%s'" % number),
        [["534000", "December rent", "8500000"]])
    expect_equal("the voucher's ledger entry", ledger_lines(run, "VOU " + number),
                 [["534000", "8500000", "0"], ["211000", "0", "8500000"]])
    expect_equal("what Lumen is owed after the voucher", int(owed_to_lumen(run)), owed_before + 8500000)
    p.key("alt+c")
    p.gone(w, "Voucher Entry")
    run.made.add("voucher")


def voucher_close_asks(run):
    """Voucher Entry over a voucher typed and not saved (the vendor picked, the description typed): Esc,
    Window > Close All by keys, Window > Close All clicked and the title bar's close button each ask
    "Save changes?" once; Cancel keeps the window as typed, No (clicked) drops the voucher and none is
    stored."""
    p = run.p
    vouchers = "SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Document Type] = 'Voucher'"
    before = run.store().value(vouchers)
    w = lumen_document(run, ("Purchasing", "Voucher"), "Voucher Entry", "Typed, not saved", "Ship Via and Payment Method",
                       listed=vouchers_listed(run), tabs=VOUCHER_TABS)

    def asked(how):
        def probe():
            if not harness.showing(w):
                raise Failure("%s closed Voucher Entry over a voucher typed and not saved without a question" % how)
            return p.message_boxes() or None
        return p.wait_for("the closing question on %s" % how, probe)[0]

    for how, close, cancel in (("Esc", lambda: p.key("Escape"), dict(key="Escape")),
                               ("Window > Close All", lambda: p.menu("Window", "Close All"), dict(key="Escape")),
                               ("Window > Close All clicked", lambda: p.menu("Window", "Close All", by_mouse=True),
                                dict(click="Cancel")),
                               ("the title bar's close button", lambda: p.click_title_bar_close(w), dict(click="Cancel"))):
        close()
        box, title, text = asked(how)
        expect_equal("the closing question on %s" % how, (title, text), ("Voucher Entry", "Save changes?"))
        p.answer(text, title=title, **cancel)
        p.settle(0.5)
        p.no_message()
        if not harness.showing(w):
            raise Failure("Cancel on the closing question after %s closed Voucher Entry" % how)
        expect_equal("the vendor kept after Cancel on %s" % how, text_in(run, w, "Vendor Name: "), "Lumen Supply")
        expect_equal("vouchers stored after Cancel on %s" % how, run.store().value(vouchers), before)
    p.menu("Window", "Close All", by_mouse=True)
    box, title, text = asked("Window > Close All clicked")
    p.answer(text, title=title, click="No")
    closed(run, "Voucher Entry")
    p.settle(1.0)
    p.no_message()
    expect_equal("vouchers stored of a voucher dropped", run.store().value(vouchers), before)


def close_with_viewer(run, w, caption, by_mouse=False):
    """Closes a window and the report viewer of that caption its run opened, whichever has the focus
    first: the viewer by Esc, the window by its Close (Alt+C or a click)."""
    p = run.p
    viewer = p.subwindow(caption)
    deadline = harness.time.monotonic() + harness.BOUND
    idle_until = harness.time.monotonic() + 1.0
    while harness.showing(viewer) or harness.showing(w):
        if harness.time.monotonic() > deadline:
            raise Failure("the window %r and the viewer %r did not close" % (harness.name_of(w), caption))
        # The focus the program announced may lag behind the window that takes the keys: a key that
        # closed nothing is given again once the focus is read afresh.
        if harness.showing(w) and (by_mouse or has_focus_within(p, w)):
            if by_mouse:
                p.click(p.find("Close", role="push button", root=w))
            else:
                p.key("alt+c")
            target = w
        elif harness.showing(viewer) and has_focus_within(p, viewer):
            p.key("Escape")
            target = viewer
        elif harness.time.monotonic() > idle_until:
            # Neither has the focus (the last message went and gave it to no window): the menu closes
            # the active one.
            p.menu("Window", "Close Active Form", by_mouse=by_mouse)
            idle_until = harness.time.monotonic() + 1.0
            continue
        else:
            p.settle(0.05)
            continue
        idle_until = harness.time.monotonic() + 1.0
        try:
            p.wait_for("a window to close", lambda: (not harness.showing(target)) or None, bound=2.0)
        except Failure:
            # The key went to the other window: the menu closes whichever is active.
            p.no_message()
            p.menu("Window", "Close Active Form", by_mouse=by_mouse)
    p.no_message()


def has_focus_within(p, acc):
    f = p.focused()
    for _ in range(12):
        if f is None:
            return False
        if f == acc:
            return True
        f = harness._safe(f.get_parent)
    return False


def pay_many_vendors(run, by_mouse=False):
    """Purchasing > Pay Many Vendors: the bank's next check number is the run's first check; Post,
    the checks in the printer (OK), "printed correctly?" Yes: one check of what Lumen is owed, its
    number the bank's, the documents paid, the bank's next number one on, a balanced ledger entry."""
    p = run.p
    cash = bank_account(run)
    next_check = run.store().value("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % cash)
    owed = owed_to_lumen(run)
    w = open_window(run, ("Purchasing", "Pay Many Vendors"), "Pay Many Vendors", by_mouse)
    p.wait_for("the bank's next check number", lambda: text_in(run, w, "Computer Check #:") == next_check or None)
    expect_equal("the bank of the run", text_in(run, w, "Bank Account"), cash)
    press(run, w, "Post", by_mouse, key="alt+p")
    p.answer("Make sure checks are in the printer and press OK.", click="OK" if by_mouse else None)
    p.answer("Did the checks print correctly?", key="alt+y", click="Yes" if by_mouse else None)
    p.answer("Transaction Posted!", click="OK" if by_mouse else None)
    # Nothing is left to pay: the list built again says so in the window, not in a second box.
    p.settle(1.0)
    p.no_message()
    payments = run.store().rows(
        "SELECT [AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Type], [AP PAY Amount], [AP PAY Status], "
        "[AP PAY Posted YN] FROM [AP Payment Header] WHERE [AP PAY Check No] = '%s'" % next_check)
    expect_equal("the check paid", payments, [["LUMEN", next_check, cash, "Payment", owed, "Posted", "1"]])
    expect_equal("the bank's next check number", run.store().value(
        "SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % cash), str(int(next_check) + 1))
    expect_equal("what Lumen is owed after the check", owed_to_lumen(run), "0")
    expect_equal("the documents left to pay", run.store().value(
        "SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Vendor ID] = 'LUMEN' AND [AP PO Posted YN] = 1 "
        "AND [AP PO Balance Due] <> 0"), "0")
    expect_equal("the check's ledger entry", ledger_lines(run, "CASH PAY %s-%s" % (next_check, cash)),
                 [[cash, "0", owed], ["211000", owed, "0"]])
    close_with_viewer(run, w, "Check", by_mouse)


def pay_many_vendors_by_keys(run):
    """Pay Many Vendors by keys: Alt+P, Enter, Alt+Y, Enter; the check as the bank's register said."""
    pay_many_vendors(run)


def pay_many_vendors_by_mouse(run):
    """Pay Many Vendors by clicks on Post and on each answer."""
    pay_many_vendors(run, by_mouse=True)


# ---- a pay run ----------------------------------------------------------------------------------------


def payroll_books(run):
    """Payroll Setup stored as it opens (its accounts from the chart), the tax table opened once (a
    new company's table gets its first row)."""
    p = run.p
    w = open_window(run, ("Payroll", "Payroll Setup"), "Payroll Setup")
    p.key("alt+u")
    p.wait_for("the payroll setup stored", lambda: run.store().value("SELECT COUNT(*) FROM [Pyrl - Setup]") == "1" or None)
    p.key("alt+c")
    p.gone(w, "Payroll Setup")
    w = open_window(run, ("Payroll", "Tax Table Maintenance"), "Federal Income Tax Table")
    p.wait_for("the tax table's first row", lambda: run.store().value("SELECT COUNT(*) FROM [Pyrl - Withholding]") != "0" or None)
    p.key("alt+c")
    p.gone(w, "Federal Income Tax Table")
    run.made.add("payroll")


def employee_with_pay(run):
    """Setup Employee by keys: E100's ID typed (a new employee is created on Yes), Pay Type Hourly,
    Pay Frequency Weekly, Department Office (the lists by Down: the pay type first, as choosing it
    sets the rates it does not use to 0), the hourly rate typed, Alt+U: stored as typed. Each box is
    a known number of Tabs on, so typed ahead it all goes in one stream."""
    p = run.p
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    new = "employee" not in run.made
    type_into(run, 0, "Employee ID:", "E100")
    p.key("Tab")
    if new:
        # A new ID is asked about as the box is left: waited for, however long that takes to be seen.
        # (E100 made earlier in the same start is shown instead, nothing asked.) Yes leaves the focus
        # in Name either way.
        p.answer("There is no such employee ID. Would you like create a new Employee", key="alt+y")
    type_into(run, 0, "Name:", "Ada Lind")
    choose(run, w, "Pay Type:", downs=4, tabs=12)
    choose(run, w, "Pay Frequency:", downs=1, tabs=1)
    # Back over Location: forward it is past the items' grid, whose rows vary.
    choose(run, w, "Department:", downs=2, tabs=3, key="shift+Tab")
    # Hourly leaves the salary and the commission out of Tab's way.
    type_into(run, 4, "Hourly Rate:", "20.00")
    p.key("alt+u")
    sql = "SELECT [EMP ID], PAYTYPE, PAYFREQUENCY, DEPARTMENT, HOURLYRATE FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E100'"
    p.wait_for("the employee's pay stored", lambda: run.store().rows(sql) == [["E100", "Hourly", "Weekly", "Office", "200000"]] or None)
    expect_equal("the employee's name", run.store().value("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E100'"), "Ada Lind")
    close_unsaved(run, w)
    run.made.add("employee with pay")


def pay_run(run):
    """Pay Employees by keys: the pay period typed, Alt+S marks E100, 40 hours typed into the line,
    Create Payroll (Alt+P, Yes), Print Checks (Alt+H), the first check number typed, "printed
    correctly?" Yes: the check is paid from the payroll bank, the bank's next number one on, the
    register holds the check, the ledger entry balances."""
    p = run.p
    w = open_window(run, ("Payroll", "Pay Employees"), "Pay Employees")
    bank = text_in(run, w, "Bank Account:")
    fill(run, w, [("Pay Period Starts:", "12/01/2026"), ("Pay Period Ends:", "12/07/2026")])
    p.key("alt+s")
    p.wait_for("E100 marked", lambda: grid_text(run, w, 0, "PAY") == "Yes" or None)
    p.no_message()
    scenarios.click_cell(run, w, 0, "Hours")
    p.type("40")
    p.key("Tab")
    p.wait_for("the check amount", lambda: grid_text(run, w, 0, "Check Amount") == "$800.00" or None)
    p.key("alt+p")
    p.answer("Are You Sure?", key="alt+y")
    p.wait_for("the check in the register", lambda: len(run.store().rows("SELECT 1 FROM [Pyrl - Register]")) == 1 or None)
    p.key("alt+h")
    ask = p.dialog("Torvik")
    p.activate_window(ask)
    p.key("ctrl+a")
    p.type("5001")
    p.key("Return")
    # The question whether the checks printed is a window of its own beside the checks shown.
    confirm = p.wait_for("the question whether the checks printed", lambda: next(
        (t for t in p.top_windows() if any(harness.name_of(c) == "Did the checks print correctly?"
                                           for c in harness.walk(t, limit=3))), None))
    p.activate_window(confirm)
    p.key("alt+y")
    p.answer("Payroll Transactions Posted.")
    expect_equal("the check paid", run.store().rows(
        "SELECT [AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Type], [AP PAY Amount], [AP PAY Posted YN] "
        "FROM [AP Payment Header] WHERE [AP PAY Type] = 'Payroll'"), [["E100", "5001", bank, "Payroll", "8000000", "1"]])
    expect_equal("the check in the register", [[v[:10] for v in r] for r in run.store().rows(
        "SELECT [EMP ID], NAME, STARTDATE, DATE, CHECKNUMBER, GROSS FROM [Pyrl - Register]")],
        [["E100", "Ada Lind", "2026-12-01", "2026-12-07", "5001", "8000000"]])
    expect_equal("the payroll bank's next check number", run.store().value(
        "SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'" % bank), "5002")
    entry = run.store().rows(
        "SELECT d.[GL TRANSD Account], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] FROM [GL Transaction Detail] d "
        "JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Type] = 'Payroll' "
        "AND t.[GL TRANS Posted YN] = 1")
    expect_equal("the pay run's entry balances", sum(int(d) - int(c) for _, d, c in entry), 0)
    expect_equal("the wages and the bank in the entry", sorted(r for r in entry if r[0] in ("545000", bank)),
                 sorted([["545000", "8000000", "0"], [bank, "0", "8000000"]]))
    close_with_viewer(run, w, "Payroll Checks")


def grid_text(run, w, row, column):
    table = run.p.find("", role="table", root=w)
    return next((harness.text_of(c) for c in harness.children(table) if harness.role_of(c) == "table cell"
                 and cell_position(c) == (row, column)), None)


# ---- a deposit -----------------------------------------------------------------------------------------


# Bank Transaction by Tabs: to the kinds of transaction from where a new one leaves the focus (opened
# adding on an empty list, or after Add), and by Right from the first kind to each.
BANK_KIND_TABS = {False: 0, True: 2}
BANK_KIND_RIGHTS = {"Withdrawal": 0, "Deposit": 1}


def bank_transaction(run, kind, by_mouse=False):
    """Accounting > Bank Transactions on a new transaction of that kind (its option clicked, or by Tab,
    Right and Space: the options stand in a row, a known number of Tabs and Rights on, so typed ahead
    the keys go at once)."""
    p = run.p
    listed = run.store().value("SELECT COUNT(*) FROM [BANK Transaction]") != "0"
    w = open_new_document(run, ("Accounting", "Bank Transactions"), "Bank Transaction", by_mouse, listed=listed)
    if by_mouse:
        p.click(p.find(kind, role="radio button", root=w))
    else:
        p.tab_on(BANK_KIND_TABS[listed], lambda f: harness.role_of(f) == "radio button", "the kinds of transaction")
        p.tab_on(BANK_KIND_RIGHTS[kind], lambda f: harness.focus_name(f) == kind and harness.role_of(f) == "radio button",
                 "the kind %r" % kind, key="Right")
        p.key("space")
    if not p.typed_ahead:
        p.wait_for("the kind %r chosen" % kind, lambda: harness.has_state(
            p.find(kind, role="radio button", root=w), harness.pyatspi.STATE_CHECKED) or None)
    return w


def deposit_posted(run, by_mouse=False):
    """Bank Transactions by keys: a deposit of 2,500.00 typed (reference, amount, the bank, the account
    it comes from), Alt+S, Alt+P: stored as typed and posted, its ledger entry balances. By keys each
    box is a known number of Tabs on, so typed ahead it goes in one stream to Post, and the deposit is
    read once posted."""
    p = run.p
    cash = bank_account(run)
    w = bank_transaction(run, "Deposit", by_mouse)
    boxes = [("Reference", "Owner investment"), ("Amount", "2500.00"), ("Bank Account", cash), ("GL Account", "321000")]
    if by_mouse:
        fill(run, w, boxes, by_mouse)
        p.click(p.find("Notes:", role="text", root=w))
    else:
        for tabs, (caption, text) in zip([4, 1, 1, 1], boxes):
            type_into(run, tabs, caption, text)
        p.key("Tab")
    sql = ("SELECT [BANK TRANS Type], [BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 1], "
           "[BANK TRANS Bank Acct 2], [BANK TRANS Posted YN] FROM [BANK Transaction] WHERE [BANK TRANS Ext Document No] = '%s'")
    if not p.typed_ahead:
        p.wait_for("the account's name", lambda: any(harness.text_of(c) == "Common Stock" for c in harness.walk(w)) or None)
        number = text_in(run, w, "Document #:")
    press(run, w, "Save", by_mouse, key="alt+s")
    if not p.typed_ahead:
        p.wait_for("the deposit stored", lambda: run.store().rows(sql % number) or None)
        expect_equal("the stored deposit", run.store().rows(sql % number),
                     [["Deposit", "Owner investment", "25000000", cash, "321000", "0"]])
    press(run, w, "Post", by_mouse, key="alt+p")
    p.answer("Transaction Posted.", click="OK" if by_mouse else None)
    if p.typed_ahead:
        number = text_in(run, w, "Document #:")
        expect_equal("the deposit stored and posted", run.store().rows(sql % number),
                     [["Deposit", "Owner investment", "25000000", cash, "321000", "1"]])
    expect_equal("the deposit posted", [r[-1] for r in run.store().rows(sql % number)], ["1"])
    expect_equal("the deposit's ledger entry", ledger_lines(run, "MDEP " + number),
                 [[cash, "25000000", "0"], ["321000", "0", "25000000"]])
    press(run, w, "Close", by_mouse, key="alt+c")
    p.gone(w, "Bank Transaction")


def deposit_posted_by_mouse(run):
    """Bank Transactions by clicks: the option, each box, Save, Post, OK, Close."""
    deposit_posted(run, by_mouse=True)


def withdrawal_close_asks(run):
    """Bank Transactions: a new withdrawal typed without its bank account, not saved. Esc, Ctrl+F4,
    Ctrl+W, Window > Close Active Form and Window > Close All each ask "Save changes?" once, and Cancel
    keeps the window as typed; Yes meets Save's own check ("There is an empty data in Bank Account")
    and the window stays; No drops it. No transaction is stored by any of them."""
    p = run.p
    stored = "SELECT COUNT(*) FROM [BANK Transaction] WHERE [BANK TRANS Reference] = 'Typed fee'"
    w = bank_transaction(run, "Withdrawal")
    fill(run, w, [("Reference", "Typed fee"), ("Amount", "25.00"), ("GL Account", "321000")])

    def asked(how):
        def probe():
            if not harness.showing(w):
                raise Failure("%s closed Bank Transaction over a transaction typed and not saved without a question" % how)
            return p.message_boxes() or None
        box, title, text = p.wait_for("the closing question on %s" % how, probe)[0]
        expect_equal("the closing question on %s" % how, text.split("\n")[-1], "Save changes?")
        return box, title, text

    def kept(how):
        p.settle(0.5)
        p.no_message()
        if not harness.showing(w):
            raise Failure("Bank Transaction closed after %s" % how)
        expect_equal("the reference kept after %s" % how, text_in(run, w, "Reference"), "Typed fee")
        expect_equal("transactions stored after %s" % how, run.store().value(stored), "0")

    for how, close in (("Esc", lambda: p.key("Escape")), ("Ctrl+F4", lambda: p.key("ctrl+F4")), ("Ctrl+W", lambda: p.key("ctrl+w")),
                       ("Window > Close Active Form", lambda: p.menu("Window", "Close Active Form")),
                       ("Window > Close All", lambda: p.menu("Window", "Close All"))):
        close()
        box, title, text = asked(how)
        p.answer(text, title=title, click="Cancel")
        kept("Cancel on %s" % how)
    p.menu("Window", "Close All")
    box, title, text = asked("Window > Close All")
    p.answer(text, title=title, click="Yes")
    p.answer("There is an empty data in Bank Account", title="Empty Data")
    kept("Yes to the closing question")
    p.menu("Window", "Close All")
    box, title, text = asked("Window > Close All")
    p.answer(text, title=title, click="No")
    p.gone(w, "Bank Transaction")
    p.settle(1.0)
    p.no_message()
    expect_equal("transactions stored of a transaction dropped", run.store().value(stored), "0")


scenarios.SETUP.update({"voucher": voucher_posted, "gl": gl_setup, "bank": bank_for_checks, "terms": payment_terms, "vendor": vendor,
                        "purchase accounts": purchase_accounts, "item": item, "ship method": ship_method,
                        "payment method": payment_method, "employee": employee,
                        "payroll": payroll_books, "employee with pay": employee_with_pay})
BUYING = BOOKS + ["terms", "vendor", "purchase accounts", "item", "ship method", "payment method", "employee"]
PAYING = BUYING + ["bank", "voucher"]

GROUPS = [
    Group("purchase_day_keys", [
        Scenario(gl_setup_by_keys, BOOKS),
        Scenario(bank_for_checks_by_keys, BOOKS),
        Scenario(purchase_order_received, BUYING),
        Scenario(voucher_posted, BUYING),
        Scenario(voucher_close_asks, BUYING),
        Scenario(pay_many_vendors_by_keys, PAYING),
        Scenario(deposit_posted, BOOKS + ["bank"]),
        Scenario(withdrawal_close_asks, BOOKS),
        Scenario(employee_with_pay, BOOKS + ["payroll"]),
        Scenario(pay_run, BOOKS + ["payroll", "employee with pay"]),
    ]),
    Group("purchase_day_mouse", [
        Scenario(gl_setup_by_mouse, BOOKS),
        Scenario(bank_for_checks_by_mouse, BOOKS),
        Scenario(pay_many_vendors_by_mouse, PAYING),
        Scenario(deposit_posted_by_mouse, BOOKS + ["bank"]),
    ]),
    Group("purchase_day_postgres", [
        Scenario(gl_setup_by_keys, BOOKS, "pg_"),
        Scenario(bank_for_checks_by_keys, BOOKS, "pg_"),
        Scenario(purchase_order_received, BUYING, "pg_"),
        Scenario(voucher_posted, BUYING, "pg_"),
        Scenario(pay_many_vendors_by_keys, PAYING, "pg_"),
        Scenario(deposit_posted, BOOKS + ["bank"], "pg_"),
        Scenario(employee_with_pay, BOOKS + ["payroll"], "pg_"),
        Scenario(pay_run, BOOKS + ["payroll", "employee with pay"], "pg_"),
    ], postgres=True),
]
# Bank Setup, the purchase order's header, the voucher and a deposit typed in one stream on the
# high-density screen too, where the windows are laid out otherwise.
GROUPS.append(high_density(typed_ahead(Group("purchase_day_keys", [
    Scenario(bank_for_checks_by_keys, BOOKS),
    Scenario(purchase_order_received, BUYING),
    Scenario(voucher_posted, BUYING),
    Scenario(deposit_posted, BOOKS + ["bank"]),
]))))
