# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A bookkeeper's first sales day on a new company: a tax group, a customer with a ship-to address,
items and an assembly, a quote made an order and an invoice with a backorder, and a cash receipt
applied to it; by keys and by mouse, the company file read back after each."""

import harness
from harness import Failure
import scenarios
from scenarios import (BOOKS, Group, Scenario, close_unsaved, close_window, current_cell, expect_equal, fill,
                       open_window, press, type_into)

ITEM_TYPES = ["Sales", "Service", "Misc", "Assembly"]
TAX_ID, TAX_NAME, TAX_PERCENT = "ORST", "Oregon state tax", "7.25"
GROUP_ID, GROUP_NAME = "OR", "Oregon"


def sales_account(run, kind):
    """An account of the loaded chart by its type ("Income", "Cost of Sales", ...)."""
    number = run.store().value("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                               "WHERE [GL COA Asset Type] = '%s' ORDER BY 1 LIMIT 1" % kind)
    if not number:
        raise Failure("the loaded chart has no %s account" % kind)
    return number


def tax_authority(run, by_mouse=False):
    """Setup > Tax > Tax Authorities: the authority typed, its account picked from the account list (a
    taxed sale posts its tax there), Update: stored as typed."""
    p = run.p
    w = open_window(run, ("Setup", "Tax", "Tax Authorities"), "Tax Authorities", by_mouse)
    p.wait_focus("Tax ID")
    fill(run, w, [("Tax ID", TAX_ID), ("Description", TAX_NAME), ("Percent", TAX_PERCENT)], by_mouse)
    account = sales_account(run, "Other Current Liabilities")
    # The box takes no typing: the list button beside it, by Tab and Space (or a click).
    if by_mouse:
        p.click(p.find("Choose Account", role="push button", root=w))
    else:
        p.tab_to_name("Choose Account")
        p.key("space")
    lookup = p.dialog("Lookup - Account Description")
    p.activate_window(lookup)
    p.type(account)
    p.key("Return")
    p.gone(lookup, "the account pick list")
    p.wait_for("the account in the authority", lambda: harness.text_of(p.find("Account", role="text", root=w)) == account or None)
    press(run, w, "Update", by_mouse, key="alt+u")
    sql = "SELECT [SYS TAX ID], [SYS TAX Description], [SYS TAX Percent], [SYS TAX Account] FROM [SYS Tax]"
    p.wait_for("the tax authority stored", lambda: run.store().rows(sql) or None)
    expect_equal("the stored tax authority", run.store().rows(sql), [[TAX_ID, TAX_NAME, TAX_PERCENT, account]])
    p.no_message()
    close_window(run, w, by_mouse)


def tax_group(run, by_mouse=False):
    """Setup > Tax > Tax Group: Group ID typed, the Name left empty and the members entered: told once,
    the focus in Name; the name typed, into the members (saved on the way), the authority given:
    the group and its member stored as typed."""
    p = run.p
    w = open_window(run, ("Setup", "Tax", "Tax Group"), "Tax Group", by_mouse)
    fill(run, w, [("Group ID: ", GROUP_ID)], by_mouse)
    table = p.find("", role="table", root=w)
    if by_mouse:
        p.click(table)
    else:
        p.tab_to(lambda f: p.message_boxes() or harness.role_of(f) in ("table", "table cell") or None,
                 "the members (or the refusal on the way)")
    scenarios.refused_once(run, w, "Name:  must be filled", "Error", "Name: ")
    p.type(GROUP_NAME)
    if by_mouse:
        p.click(table)
    else:
        p.key("Tab")
    p.answer("This Request will save the data to the database? Are sure to continue", title="Tax Group",
             key="alt+y", click="Yes" if by_mouse else None)
    groups = "SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group]"
    p.wait_for("the group stored", lambda: run.store().rows(groups) or None)
    expect_equal("the stored group", run.store().rows(groups), [[GROUP_ID, GROUP_NAME]])
    members = "SELECT [SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID] FROM [SYS Tax Group Detail]"
    if by_mouse:
        pass
    else:
        p.wait_for("the focus in the members", lambda: p.focused() is not None
                   and harness.role_of(p.focused()) in ("table", "table cell") or None)
        p.type(TAX_ID)
        p.key("Return")
    p.wait_for("the member stored", lambda: run.store().rows(members) or None)
    expect_equal("the stored member", run.store().rows(members), [[GROUP_ID, TAX_ID]])
    p.wait_for("the authority shown", lambda: harness.text_of(p.find("Tax Percent: ", role="text", root=w)) or None)
    p.no_message()
    close_window(run, w, by_mouse)
    run.made.add("tax")


CUSTOMER = [("Customer ID", "ACME"), ("Name", "Acme Hardware"), ("Address 1", "12 Mill Road"), ("City", "Bergen"),
            ("State", "OR"), ("Zip Code", "97201"), ("Phone", "503.555.0100")]
SHIP_TO = [("Ship To ID", "ACME-W"), ("Ship To Name", "Acme Warehouse"), ("Ship To Address 1", "40 Dock Street"),
           ("Ship To City", "Portland"), ("Ship To State", "OR"), ("Ship To Zip", "97209")]
CUSTOMER_COLUMNS = ["Customer ID", "Name", "Address 1", "City", "State", "Postal", "Phone", "Address 2", "Fax",
                    "Payment Terms", "Tax Group", "SalesPerson"]
SHIP_COLUMNS = ["ID", "Name", "Address 1", "City", "State", "Postal", "Customer ID", "Address 2"]


def customer(run, by_mouse=False):
    """Maintain Customer Data: a new customer typed, Update; its Ship To, Add, an address typed, Update:
    the file holds both as typed (a box left empty is stored empty)."""
    p = run.p
    w = open_window(run, ("Setup", "Customers", "Customers"), "Maintain Customer Data", by_mouse)
    p.wait_focus("Customer ID")
    if by_mouse:
        fill(run, w, CUSTOMER, by_mouse)
    else:
        p.type(CUSTOMER[0][1])
        fill(run, w, CUSTOMER[1:])
    # The lists, in the window's order: Payment Terms, Customer Type, Tax Group, Salesman.
    lists = [c for c in harness.walk(w) if harness.role_of(c) == "combo box"]
    for index, wanted in [(0, TERMS), (2, GROUP_NAME), (3, SALESPERSON[0])]:
        if by_mouse:
            pick_entry(run, lists[index], wanted)
            continue
        p.tab_to(lambda f: focused_list(run) == lists[index] or None, "the customer's list %d" % index)
        # The customer's lists are picked from, never typed into.
        down_to(run, lists[index], wanted)
    press(run, w, "Update", by_mouse, key="alt+u")
    sql = "SELECT %s FROM [AR Customer]" % ", ".join("[AR CUST %s]" % c for c in CUSTOMER_COLUMNS)
    p.wait_for("the customer stored", lambda: run.store().rows(sql) or None)
    expect_equal("the stored customer", run.store().rows(sql), [[v for _, v in CUSTOMER] + ["", "", TERMS, GROUP_NAME, SALESPERSON[0]]])
    press(run, w, "Ship To", by_mouse, key="alt+s")
    ship = p.dialog("Maintain Ship To Data")
    p.activate_window(ship)
    press(run, ship, "Add", by_mouse, key="alt+a")
    p.wait_focus("Ship To ID")
    fill(run, ship, SHIP_TO, by_mouse)
    press(run, ship, "Update", by_mouse, key="alt+u")
    ship_sql = ("SELECT %s FROM [AR Ship To] WHERE [AR SHIP ID] = '%s'"
                % (", ".join("[AR SHIP %s]" % c for c in SHIP_COLUMNS), SHIP_TO[0][1]))
    p.wait_for("the ship-to address stored", lambda: run.store().rows(ship_sql) or None)
    expect_equal("the stored ship-to address", run.store().rows(ship_sql),
                 [[v for _, v in SHIP_TO] + [CUSTOMER[0][1], ""]])
    # The customer's own address is its default ship-to, kept by the customer window.
    expect_equal("the default ship-to address", run.store().rows(
        "SELECT [AR SHIP Name], [AR SHIP Default] FROM [AR Ship To] WHERE [AR SHIP ID] = '%s'" % CUSTOMER[0][1]),
        [[CUSTOMER[1][1], "1"]])
    p.no_message()
    close_window(run, ship, by_mouse)
    p.activate_window(p.main_window())
    close_window(run, w, by_mouse)
    run.made.add("customer")


def customer_by_keys(run):
    """Maintain Customer Data and its Ship To by keys: a customer and a second address stored as typed."""
    customer(run)


def shown_name(acc):
    """The entry a list box shows: the text of its box (its own name on the bus may be stale)."""
    box = next((c for c in harness.children(acc) if harness.role_of(c) == "text"), None)
    return harness.text_of(box) if box is not None else harness.name_of(acc)


def focused_list(run):
    """The list box (combo box) that has the focus, or None."""
    f = run.p.focused()
    for _ in range(2):
        if f is None or harness.role_of(f) == "combo box":
            return f
        f = harness._safe(f.get_parent)
    return None


def down_to(run, box, wanted, limit=12):
    """Down in the list box that has the focus until it shows the entry that begins with `wanted`."""
    p = run.p
    for _ in range(limit):
        shown = shown_name(box)
        if shown.startswith(wanted):
            return
        p.key("Down")
        p.wait_for("the list box to move on from %r" % shown, lambda: shown_name(box) != shown or None)
    raise Failure("the list box never showed %r" % wanted)


def choose(run, wanted, entries):
    """Down or Up in the list box that has the focus (its entries in order) until it shows `wanted`."""
    p = run.p
    box = p.wait_for("the focus in a list box", lambda: focused_list(run))
    for _ in range(len(entries) * 2):
        shown = shown_name(box)
        if shown == wanted:
            return
        # A list box that shows nothing yet is moved onto an entry first.
        key = "Down" if shown not in entries or entries.index(shown) < entries.index(wanted) else "Up"
        p.key(key)
        p.wait_for("the list box to move on", lambda: shown_name(box) != shown or None)
    raise Failure("the list box never showed %r" % wanted)


# (ID, description, type, standard cost, price of one unit)
ITEMS = [("WIDGET", "Steel widget", "Sales", "2.50", "9.95"), ("GADGET", "Brass gadget", "Sales", "4.00", "15.00")]


def add_item(run, w, item, by_mouse=False):
    """Add, the item's boxes and type, Update; Pricing: one default break of one unit at its price,
    Save, Close. The file holds the item, its break and its price as typed."""
    p = run.p
    item_id, description, kind, cost, price = item
    press(run, w, "Add", by_mouse, key="alt+a")
    p.wait_focus("Item ID:")
    p.type(item_id)
    fill(run, w, [("Description:", description)], by_mouse)
    if by_mouse:
        pick(run, w, "Type:", kind)
    else:
        p.key("Tab")
        choose(run, kind, ITEM_TYPES)
    fill(run, w, [("Standard Cost", cost)], by_mouse)
    press(run, w, "Update", by_mouse, key="alt+u")
    # A new item has no price yet: the window says so as it shows the item saved.
    p.answer("Either this is new item or maybe the Item pricing is empty", click="OK" if by_mouse else None)
    press(run, w, "Pricing", by_mouse, key="alt+p")
    pricing = p.dialog("Setup Items - Item Pricing")
    p.activate_window(pricing)
    # It opens on a new break, its first box (the unit) first.
    p.wait_focus("Unit:")
    fill(run, pricing, [("Qty:", "1"), ("Amount Unit:", price)], by_mouse)
    if by_mouse:
        # Its one list box, Default (named on the bus by the entry it shows)
        pick_entry(run, next(c for c in harness.walk(pricing) if harness.role_of(c) == "combo box"), "Yes")
    else:
        p.tab_to(lambda f: focused_list(run) is not None or None, "the Default list")
        choose(run, "Yes", ["Yes", "No"])
    press(run, pricing, "Save", by_mouse, key="alt+s")
    breaks = ("SELECT [INV BREAK Qty], [INV BREAK Unit], [INV BREAK Amount], [INV BREAK Price], [INV BREAK Default] "
              "FROM [INV Items Break] WHERE [INV BREAK ID] = '%s'" % item_id)
    p.wait_for("the price of %s stored" % item_id, lambda: run.store().rows(breaks) or None)
    # Money is stored in ten-thousandths.
    stored_price = str(int(round(float(price) * 10000)))
    expect_equal("the stored break of %s" % item_id, [[float(r[0])] + r[1:] for r in run.store().rows(breaks)],
                 [[1.0, "Unit", stored_price, stored_price, "1"]])
    press(run, pricing, "Close", by_mouse, key="alt+o")
    p.gone(pricing, "the pricing window")
    sql = ("SELECT [INV ITEM Description], [INV ITEM Type], [INV ITEM Standard Cost], [INV ITEM Unit], [INV ITEM Price] "
           "FROM [INV Items] WHERE [INV ITEM Id] = '%s'" % item_id)
    p.wait_for("the item %s priced" % item_id, lambda: (run.store().rows(sql) or [[None] * 5])[0][4] == stored_price or None)
    expect_equal("the stored item %s" % item_id, run.store().rows(sql),
                 [[description, kind, str(int(round(float(cost) * 10000))), "Unit", stored_price]])
    p.no_message()


def pick(run, w, caption, wanted):
    """The list box of that caption opened by a click and its entry clicked."""
    pick_entry(run, run.p.find(caption, role="combo box", root=w), wanted)


def pick_entry(run, box, wanted):
    """A list box opened by a click and the entry that begins with `wanted` clicked."""
    p = run.p
    # On its arrow: a list box that takes typing opens its list there only.
    p.click(box, dx=harness.extents(box)[2] - 8)
    entry = p.wait_for("the entry %r in the open list" % wanted, lambda: next(
        (c for t in p.top_windows() for c in harness.walk(t)
         if harness.role_of(c) == "list item" and harness.name_of(c).startswith(wanted)), None))
    p.click(entry)
    p.wait_for("the list box to show %r" % wanted, lambda: shown_name(box).startswith(wanted) or None)


ASSEMBLY = ("KIT", "Widget kit", "Assembly", "0.00", "30.00")
COMPONENTS = [("WIDGET", "2"), ("GADGET", "1")]


def items(run, by_mouse=False):
    p = run.p
    w = open_window(run, ("Setup", "Inventory", "Items"), "Setup Items", by_mouse)
    for item in ITEMS:
        add_item(run, w, item, by_mouse)
    close_window(run, w, by_mouse)
    run.made.add("items")


def assembly_by_keys(run):
    """Setup Items: an assembly priced by keys, its Setup, each component picked by Add Component and
    its quantity typed into the cell clicked: the file holds the assembly's components as typed."""
    p = run.p
    w = open_window(run, ("Setup", "Inventory", "Items"), "Setup Items")
    add_item(run, w, ASSEMBLY)
    press(run, w, "Setup")
    contents = p.subwindow("Assembly Contents")
    for component, qty in COMPONENTS:
        press(run, contents, "Add Component")
        dlg = p.wait_for("the item pick list", lambda: next((t for t in p.top_windows() if harness.role_of(t) == "dialog"), None))
        p.activate_window(dlg)
        p.type(component)
        p.key("alt+s")
        p.gone(dlg, "the item pick list")
        # Each component comes as the next line.
        row = [c for c, _ in COMPONENTS].index(component)
        # The focus stays on Add Component: the quantity's cell is clicked (Shift+Tab from the button
        # does not reach a cell of the lines).
        scenarios.click_cell(run, contents, row, "Qty")
        # The last column: Enter takes what was typed.
        p.type(qty)
        p.key("Return")
        p.wait_for("the quantity of %s shown" % component, lambda: any(
            harness.role_of(c) == "table cell" and harness._safe(lambda: scenarios.cell_position(c)) == (row, "Qty")
            and harness.name_of(c) == qty for c in harness.children(p.find("", role="table", root=contents))) or None)
    close_window(run, contents)
    kit = ("SELECT [INV KIT Sub Item ID], [INV KIT Qty] FROM [INV KIT Items] WHERE [INV KIT Item ID] = '%s' "
           "ORDER BY [INV KIT Sub Item ID]" % ASSEMBLY[0])
    p.wait_for("the components stored", lambda: len(run.store().rows(kit)) == len(COMPONENTS) or None)
    expect_equal("the stored components", [[r[0], float(r[1])] for r in run.store().rows(kit)],
                 sorted([[c, float(q)] for c, q in COMPONENTS]))
    close_window(run, w)


def items_by_keys(run):
    """Setup Items by keys: two items, each priced in its pricing window; the file holds them as typed."""
    items(run)


TERMS, NET_DAYS, SHIP_VIA, SALESPERSON = "Net 30", "30", "Truck", ("S100", "Rita Moss")


def sales_lists(run):
    """The lists a sales document is made of, each in its window: payment terms, a ship method and a
    salesperson (an employee); stored as typed."""
    p = run.p
    w = open_window(run, ("Setup", "Payment", "Payment Terms"), "Maintain Payment Terms")
    fill(run, w, [("Terms Description", TERMS), ("Net Days Due", NET_DAYS)])
    press(run, w, "Update", key="alt+u")
    sql = "SELECT [LIST PAY Description], [LIST PAY Net Days] FROM [LIST Payment Terms]"
    p.wait_for("the payment terms stored", lambda: run.store().rows(sql) or None)
    expect_equal("the stored payment terms", [[r[0], str(int(float(r[1])))] for r in run.store().rows(sql)], [[TERMS, NET_DAYS]])
    close_window(run, w)
    w = open_window(run, ("Setup", "Ship Methods"), "Maintain Shipping Methods")
    press(run, w, "Add", key="alt+a")
    fill(run, w, [("Ship Method", SHIP_VIA)])
    press(run, w, "Update", key="alt+u")
    sql = "SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]"
    p.wait_for("the ship method stored", lambda: run.store().rows(sql) or None)
    expect_equal("the stored ship methods", run.store().rows(sql), [[SHIP_VIA]])
    close_window(run, w)
    w = open_window(run, ("Setup", "Employee Types", "Employee Setup"), "Setup Employee")
    scenarios.new_employee(run, w, *SALESPERSON)
    press(run, w, "Update", by_mouse=True)
    sql = "SELECT [EMP ID], [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = '%s'" % SALESPERSON[0]
    p.wait_for("the salesperson stored", lambda: run.store().rows(sql) or None)
    expect_equal("the stored salesperson", run.store().rows(sql), [list(SALESPERSON)])
    close_unsaved(run, w)
    sales_accounts(run)
    run.made.add("lists")


def sales_lists_by_keys(run):
    """Payment Terms, Ship Methods, a salesperson in Employee Setup and the accounts of Sales Setup:
    stored as typed."""
    sales_lists(run)


def sales_accounts(run):
    """Sales Setup: the sales number, the aging periods and the receivables, cash, cost of sales,
    inventory and sales accounts typed, Update. Each box is a known number of Tabs on, in the window's
    order, so typed ahead it all goes in one stream."""
    p = run.p
    accounts = [("GL Sales AR Account", "Accounts Receivable", "Sales AR Acct", 7), ("GL Sales Cash Account", "Cash", "Sales Cash Acct", 1),
                ("GL Sales Cogs Account", "Cost of Goods Sold", "Sales COGS Acct", 1),
                ("GL Sales Inventory Account", "Inventory", "Sales Inventory Acct", 3),
                ("GL Sales Sales Account", "Sales", "Sales Sales Acct", 2)]
    numbers = [sales_account(run, kind) for _, kind, _, _ in accounts]
    w = open_window(run, ("Setup", "Sales"), "Sales Setup")
    # It opens on its first list, four stops before Sales Number.
    for tabs, caption, text in ([(4, "Sales Number", "1001"), (1, "Period 1", "30"), (1, "Period 2", "60"), (1, "Period 3", "90")]
                                + [(tabs, box, number) for (box, _, _, tabs), number in zip(accounts, numbers)]):
        type_into(run, tabs, caption, text)
    press(run, w, "Update", key="alt+u")
    sql = "SELECT %s FROM [SYS Company]" % ", ".join("[SYS COM %s]" % c for _, _, c, _ in accounts)
    p.wait_for("the sales accounts stored", lambda: run.store().rows(sql) == [numbers] or None)
    p.no_message()
    close_window(run, w)
    run.made.add("accounts")


ORDERED, INVOICED = "10", "4"


def header_lists(run, lists):
    """Lists of a document's header, each Tabbed to and its entry typed in full."""
    p = run.p
    for box, wanted in lists:
        caption = harness.name_of(box)
        p.tab_to(lambda f: focused_list(run) is not None and focused_list(run) == box or None, "the list " + caption)
        # The document's lists take what is typed, an entry of the list.
        p.key("ctrl+a")
        p.type(wanted)
        p.wait_for("the list %s to show %r" % (caption, wanted), lambda: shown_name(box) == wanted or None)


def pick_customer(run, w, caption="Customer ID: ", at_once=False):
    """Tab from Customer ID to its pick list button, Space, the customer chosen by Alt+S (Select).
    Typed ahead `at_once`, the keys go with no wait for the list: the customer is read with the
    document."""
    p = run.p
    p.wait_focus(caption)
    p.key("Tab")
    p.key("space")
    if at_once and p.typed_ahead:
        p.key("alt+s")
        return
    dlg = p.dialog("Customer Particular")
    p.activate_window(dlg)
    p.key("alt+s")
    p.gone(dlg, "the customer pick list")
    p.wait_for("the customer in the document", lambda: harness.text_of(
        p.find(caption, role="text", root=w)) == CUSTOMER[0][1] or None)


def pick_item(run, item_id, at_once=False):
    """F4 in the Item ID cell opens the item pick list; the ID typed into its Find box, Alt+S. Typed
    ahead `at_once`, the keys go with no wait for the list."""
    p = run.p
    p.key("F4")
    if at_once and p.typed_ahead:
        p.type(item_id)
        p.key("alt+s")
        return
    dlg = p.dialog("Product")
    p.activate_window(dlg)
    p.type(item_id)
    p.wait_for("the item %s found" % item_id, lambda: any(
        harness.role_of(c) == "table cell" and harness.name_of(c) == item_id and harness.has_state(c, harness.pyatspi.STATE_FOCUSED)
        for c in harness.walk(dlg)) or None)
    p.key("alt+s")
    p.gone(dlg, "the item pick list")


def type_in_cell(run, column, text):
    """Tab along the line that has the focus to the column, the text typed, Tab."""
    p = run.p
    for _ in range(14):
        f = p.wait_for("the focus in the lines", lambda: current_cell(run))
        row, at = scenarios.cell_position(f)
        if at == column:
            break
        p.key("Tab")
        p.wait_for("the focus to move in the lines", lambda: current_cell(run) not in (None, f) or None)
    else:
        raise Failure("the column %r never took the focus" % column)
    p.type(text)
    p.key("Tab")
    p.wait_for("the typing taken into %r" % column, lambda: current_cell(run) is not None
               and scenarios.cell_position(current_cell(run)) != (row, column) or None)


def quote_order_invoice_by_keys(run):
    """Quote Entry by keys: the customer and its lists, a line of 10 widgets, Save, Create Order; Order
    Entry: a purchase order, 4 to invoice, Create Invoice, posted at once, a backorder of the other 6:
    the file holds the invoice, its line, the backorder and a balanced ledger entry."""
    p = run.p
    w = open_window(run, ("Sales", "Quote Entry"), "Quote Entry")
    p.find("Add record", role="label", root=w)
    # The customer brings its salesperson, tax group and terms.
    # (a list is named on the bus by its caption only while it shows nothing: found by its place)
    lists = [c for c in harness.walk(w) if harness.role_of(c) == "combo box"][:4]
    pick_customer(run, w)
    for box, wanted in [(lists[0], "%s : %s" % SALESPERSON), (lists[1], "%s : %s" % (GROUP_ID, GROUP_NAME)), (lists[3], TERMS)]:
        p.wait_for("the customer's %r in the quote" % wanted, lambda: shown_name(box) == wanted or None)
    header_lists(run, [(lists[2], SHIP_VIA)])
    fill(run, w, [("Ship Date: ", "12/28/2026")])
    scenarios.into_lines(run, w)
    pick_item(run, ITEMS[0][0])
    type_in_cell(run, "Qty", ORDERED)
    p.wait_for("the quote's total", lambda: harness.text_of(p.find("  Total: ", role="text", root=w)) == "$99.50" or None)
    press(run, w, "Update", key="alt+u")
    number = p.wait_for("the quote stored", lambda: run.store().value(
        "SELECT [AR ORDER Document #] FROM [AR Order] WHERE [AR ORDER Document Type] = 'Quote'"))
    lines_sql = ("SELECT [AR ORDERD Item ID], [AR ORDERD Qty], [AR ORDERD Unit Price], [AR ORDERD Item Total] "
                 "FROM [AR Order Detail] WHERE [AR ORDERD Document #] = %d" % int(number))
    p.wait_for("the quote's line stored", lambda: run.store().rows(lines_sql) or None)
    expect_equal("the quote's line", [[r[0], float(r[1])] + r[2:] for r in run.store().rows(lines_sql)],
                 [[ITEMS[0][0], 10.0, "99500", "995000"]])
    press(run, w, "Create Order", key="alt+o")
    p.answer("Are you sure you want to create an Order from this Sales Quote?", title="Create Order", key="alt+y")
    p.wait_for("the quote made an order", lambda: run.store().value(
        "SELECT [AR ORDER Document Type] FROM [AR Order] WHERE [AR ORDER Document #] = %d" % int(number)) == "Order" or None)
    p.answer("was created from this Sales Quote. It is in Order Entry now.", title="Create Order")
    close_unsaved(run, w)
    w = open_window(run, ("Sales", "Order Entry"), "Order Entry")
    expect_equal("the order shown", harness.text_of(p.find("Document Type:", role="text", root=w)), "Order")
    fill(run, w, [("Purchase Order ", "PO-77")])
    scenarios.click_cell(run, w, 0, "Invoice Qty")
    p.key("ctrl+a")
    type_in_cell(run, "Invoice Qty", INVOICED)
    press(run, w, "Update", key="alt+u")
    p.settle(0.5)
    press(run, w, "Create Invoice", key="alt+i")
    p.answer("Are you sure you want to create an invoice from this order?", title="Create Invoice", key="alt+y")
    p.answer("Invoice created, do you want to post it now?", title="Posting", key="alt+y")
    p.answer("Invoice created and posted successfully.")
    p.answer("Would you like to create a backorder for quantities not invoiced?", key="alt+y")
    p.answer("Backorder created successfully.")
    check_invoice(run, number)
    close_unsaved(run, w)
    run.made.add("invoice")


def check_invoice(run, order):
    """The invoice of 4 widgets made from the order and posted, the order invoiced, the backorder of
    the other 6, and the invoice's ledger entry balanced."""
    store = run.store()
    rows = store.rows("SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Customer ID], [AR SALE Total], "
                      "[AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Invoice'")
    if len(rows) != 1:
        raise Failure("the file holds %d invoices, made one" % len(rows))
    invoice, ext, customer_id, total, posted = rows[0]
    expect_equal("the invoice", [customer_id, total, posted], [CUSTOMER[0][1], "398000", "1"])
    lines = store.rows("SELECT [AR SALED Item ID], [AR SALED Qty], [AR SALED Unit Price], [AR SALED Item Total] "
                       "FROM [AR Sales Detail] WHERE [AR SALED Document #] = %d" % int(invoice))
    expect_equal("the invoice's lines", [[r[0], float(r[1])] + r[2:] for r in lines], [[ITEMS[0][0], 4.0, "99500", "398000"]])
    expect_equal("the order invoiced", store.value(
        "SELECT [AR ORDER Invoiced] FROM [AR Order] WHERE [AR ORDER Document #] = %d" % int(order)), "1")
    back = store.rows("SELECT d.[AR ORDERD Item ID], d.[AR ORDERD Qty], d.[AR ORDERD Qty To Invoice], o.[AR ORDER Ext Document #] "
                      "FROM [AR Order] o JOIN [AR Order Detail] d ON d.[AR ORDERD Document #] = o.[AR ORDER Document #] "
                      "WHERE o.[AR ORDER Document Type] = 'Backorder'")
    expect_equal("the backorder", [[r[0], float(r[1]), float(r[2]), r[3]] for r in back], [[ITEMS[0][0], 6.0, 0.0, ext + "-1"]])
    sums = store.rows("SELECT SUM(d.[GL TRANSD Debit Amount]), SUM(d.[GL TRANSD Credit Amount]), COUNT(*) "
                      "FROM [GL Transaction Detail] d JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
                      "WHERE t.[GL TRANS Source] = 'INV %s'" % ext)
    debits, credits, count = sums[0]
    if int(count or 0) < 2 or debits != credits:
        raise Failure("the invoice's ledger entry: debits %s, credits %s in %s lines" % (debits, credits, count))
    # The sale itself: the receivable and the sales account take the invoice's total.
    receivable = sales_account(run, "Accounts Receivable")
    expect_equal("the receivable of the invoice", store.value(
        "SELECT SUM(d.[GL TRANSD Debit Amount]) FROM [GL Transaction Detail] d JOIN [GL Transaction] t "
        "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Source] = 'INV %s' AND d.[GL TRANSD Account] = '%s'"
        % (ext, receivable)), "398000")


def customer_by_mouse(run):
    """Maintain Customer Data and its Ship To by clicks: the boxes clicked and typed, the lists picked,
    Update, Ship To, Add, Update: the customer and its second address stored as typed."""
    customer(run, by_mouse=True)


def items_by_mouse(run):
    """Setup Items by clicks: two items, the type picked from its list, each priced in its pricing
    window (Default picked): stored as typed."""
    items(run, by_mouse=True)


def tax_group_by_keys(run):
    """Tax Authorities and Tax Group by keys: an authority, a group of it (its Name first left empty)."""
    tax_authority(run)
    tax_group(run)


CHECK_NO = "5521"


def cash_receipt_by_keys(run):
    """Cash Receipts by keys: the customer picked, a new check number (the receipt created), the bank
    account picked, the invoice's amount, Apply, Save, Post: the receipt is stored and posted, the
    invoice paid, and the receipt's ledger entry balanced."""
    p = run.p
    bank = sales_account(run, "Cash")
    w = open_window(run, ("Sales", "Cash Receipts"), "Cash Receipts")
    pick_customer(run, w, "Customer ID:")
    fill(run, w, [("Check No:", CHECK_NO)])
    p.key("Tab")
    p.answer("Attempting to create a new Cash Receipt called " + CHECK_NO, title="Create Receipt", key="alt+y")
    # The third of the pick list buttons (customer, check, bank account) picks the bank account.
    bank_button = [c for c in harness.walk(w) if harness.role_of(c) == "push button" and harness.name_of(c) == "..."][2]
    p.tab_to(lambda f: f == bank_button or None, "the bank account's pick list button")
    p.key("space")
    dlg = p.wait_for("the bank account pick list", lambda: next(
        (t for t in p.top_windows() if harness.role_of(t) == "dialog"), None))
    p.activate_window(dlg)
    p.type(bank)
    p.key("alt+s")
    p.gone(dlg, "the bank account pick list")
    p.wait_for("the bank account in the receipt", lambda: harness.text_of(
        p.find("Bank Account:", role="text", root=w)) == bank or None)
    fill(run, w, [("Amount:", "39.80")])
    # Apply spreads the amount over the open documents; the same button then saves the receipt.
    press(run, w, "Apply", key="alt+a")
    p.answer("This will automatically distribute the check amount starting with the oldest listed invoice.", title="Auto Apply")
    p.wait_for("the amount applied", lambda: harness.text_of(p.find("Applied Amount:", role="text", root=w)) == "$39.80" or None)
    press(run, w, "Save", key="alt+s")
    p.wait_for("the receipt saved", lambda: harness.has_state(p.find("Post", role="push button", root=w), harness.pyatspi.STATE_ENABLED) or None)
    press(run, w, "Post", key="alt+p")
    p.answer("Transaction Posted.")
    store = run.store()
    expect_equal("the stored receipt", store.rows(
        "SELECT [AR PAY Customer No], [AR PAY Check No], [AR PAY Bank Account], [AR PAY Amount], [AR PAY Posted YN] "
        "FROM [AR Payment Header]"), [[CUSTOMER[0][1], CHECK_NO, bank, "398000", "1"]])
    expect_equal("the invoice's balance after the receipt", store.value(
        "SELECT [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Invoice'"), "0")
    sums = store.rows("SELECT SUM(d.[GL TRANSD Debit Amount]), SUM(d.[GL TRANSD Credit Amount]) FROM [GL Transaction Detail] d "
                      "JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Source] LIKE 'CASH REC%'")
    expect_equal("the receipt's ledger entry (debits, credits)", sums, [["398000", "398000"]])
    expect_equal("the bank's debit", store.value(
        "SELECT SUM(d.[GL TRANSD Debit Amount]) FROM [GL Transaction Detail] d JOIN [GL Transaction] t "
        "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Source] LIKE 'CASH REC%%' AND d.[GL TRANSD Account] = '%s'"
        % bank), "398000")
    p.no_message()
    close_window(run, w)


QUOTES = "SELECT COUNT(*) FROM [AR Order] WHERE [AR ORDER Document Type] = 'Quote'"


def new_quote_for_customer(run):
    """Quote Entry opened on a new quote, the customer picked and the ship method typed."""
    p = run.p
    w = open_window(run, ("Sales", "Quote Entry"), "Quote Entry")
    p.find("Add record", role="label", root=w)
    lists = [c for c in harness.walk(w) if harness.role_of(c) == "combo box"][:4]
    pick_customer(run, w)
    header_lists(run, [(lists[2], SHIP_VIA)])
    return w


def quote_refusal_ship_date_by_keys(run):
    """Quote Entry by keys: the customer picked, the Ship Date left empty and the lines entered: told
    once, the focus in Ship Date, no quote stored; Esc and No drop it."""
    p = run.p
    before = run.store().value(QUOTES)
    w = new_quote_for_customer(run)
    p.tab_to(lambda f: p.message_boxes() or current_cell(run) or None, "the lines (or the refusal on the way)")
    box, title, text = p.message("There is an empty data in Ship Date")
    expect_equal("the title of the refusal", title, "Empty Data")
    scenarios.refused_once(run, w, text, title, "Ship Date: ")
    expect_equal("quotes stored of a quote refused", run.store().value(QUOTES), before)
    close_unsaved(run, w)
    expect_equal("quotes stored of a quote dropped", run.store().value(QUOTES), before)


def quote_close_all_asks_by_keys(run):
    """Window > Close All over a new quote with its customer picked: the closing question, once; Cancel
    (Esc) keeps the window with the customer; Esc in the window asks again, and No drops the quote: no
    quote is stored."""
    p = run.p
    before = run.store().value(QUOTES)
    w = new_quote_for_customer(run)
    p.menu("Window", "Close All")

    def asked(how):
        def probe():
            if not harness.showing(w):
                raise Failure("%s closed Quote Entry over a quote typed and not saved without a question" % how)
            return p.message_boxes() or None
        return probe
    box, title, text = p.wait_for("the closing question", asked("Window > Close All"))[0]
    expect_equal("the closing question", (title, text), ("Quote Entry", "Save changes?"))
    p.answer(text, title=title, key="Escape")
    p.settle(0.5)
    p.no_message()
    if not harness.showing(w):
        raise Failure("Cancel on the closing question closed Quote Entry")
    expect_equal("the customer kept after Cancel", harness.text_of(p.find("Customer ID: ", role="text", root=w)), CUSTOMER[0][1])
    p.key("Escape")
    box, title, text = p.wait_for("the closing question on Esc", asked("Esc"))[0]
    p.answer(text, title=title, key="alt+n")
    p.gone(w, "Quote Entry")
    p.settle(1.0)
    p.no_message()
    expect_equal("quotes stored of a quote dropped", run.store().value(QUOTES), before)


def tax_setup(run):
    tax_authority(run)
    tax_group(run)


# What a scenario builds on, made by keys when a failure before it left a fresh start.
scenarios.SETUP.update({"tax": tax_setup, "lists": sales_lists, "customer": customer, "items": items,
                        "invoice": quote_order_invoice_by_keys})
SALES = BOOKS + ["tax", "lists", "customer", "items"]

GROUPS = [Group("sales_day_keys", [
    Scenario(tax_group_by_keys, BOOKS),
    Scenario(sales_lists_by_keys, BOOKS + ["tax"]),
    Scenario(customer_by_keys, BOOKS + ["tax", "lists"]),
    Scenario(items_by_keys, BOOKS + ["tax", "lists", "customer"]),
    Scenario(assembly_by_keys, SALES),
    Scenario(quote_order_invoice_by_keys, SALES),
    Scenario(cash_receipt_by_keys, SALES + ["invoice"]),
    Scenario(quote_refusal_ship_date_by_keys, SALES),
    Scenario(quote_close_all_asks_by_keys, SALES),
])]
GROUPS.append(Group("sales_day_mouse", [
    Scenario(customer_by_mouse, BOOKS + ["tax", "lists"]),
    Scenario(items_by_mouse, BOOKS + ["tax", "lists", "customer"]),
]))
# The day's postings on PostgreSQL too.
GROUPS.append(Group("sales_day_postgres", [
    Scenario(quote_order_invoice_by_keys, SALES, "pg_"),
    Scenario(cash_receipt_by_keys, SALES + ["invoice"], "pg_"),
], postgres=True))
