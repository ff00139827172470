# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A typist's whole scenario in one burst from the main window: the menus, the window, its questions
and its lists typed through with no wait for any of them (only at the end), then what was stored is
read back. Every key goes to the box the focus reaches next, in order: none is lost to a window still
opening, to a question answered by its letter, or to a list closing."""

import os
import re
import subprocess

import harness
from harness import Failure, menu_keys
import scenarios
from scenarios import BOOKS, Group, Scenario, close_unsaved, closed, expect_equal, fill, high_density, into_lines, open_window, press
from scenarios_purchase import BUYING, text_in
from scenarios_receivables import money
from scenarios_sales import (CHECK_NO, CUSTOMER, ITEMS, ORDERED, SALES, SHIP_VIA, TAX_ID, header_lists, pick_customer, pick_item,
                             sales_account, tax_authority, type_in_cell)

def payment_terms_burst(run):
    """Setup > Payment > Payment Terms over an empty list, and "2/10 Net 30", Tab, "30", Alt+U, all
    at once: the window says it is empty in its own line, which takes none of the keys, and the terms
    are stored as typed."""
    p = run.p
    p.burst(*menu_keys("Setup", "Payment", "Payment Terms"), "2/10 Net 30", "<Tab>", "30", "<alt+u>")
    sql = "SELECT [LIST PAY Description], [LIST PAY Net Days] FROM [LIST Payment Terms]"
    p.wait_for("the terms stored", lambda: run.store().rows(sql) or None)
    expect_equal("the terms stored", [[r[0], str(int(float(r[1])))] for r in run.store().rows(sql)], [["2/10 Net 30", "30"]])
    w = p.subwindow("Maintain Payment Terms")
    p.noted("Payment Terms is empty. Creating new Payment Terms.", w)
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Maintain Payment Terms")


def new_employee_burst(run):
    """Payroll > Employees Setup, a new ID, Tab, Y to "There is no such employee ID. Would you like
    create a new Employee", the name, Tab, "4 Ash St", Tab, Tab, "Peoria", Alt+U, all at once from the
    main window: the question is up before the key after the Tab is looked at, so Y answers it and the
    rest goes into the new employee's boxes, stored as typed."""
    p = run.p
    p.burst(*menu_keys("Payroll", "Employees Setup"), "E400", "<Tab>", "y", "Ada Ash", "<Tab>", "4 Ash St", "<Tab>", "<Tab>",
            "Peoria", "<alt+u>")
    sql = "SELECT [EMP ID], [EMP Name], [EMP Address 1], [EMP City] FROM [EMP Employees] WHERE [EMP ID] = 'E400'"
    p.wait_for("the employee stored", lambda: run.store().rows(sql) or None)
    expect_equal("the employee stored", [[c.strip() for c in r] for r in run.store().rows(sql)],
                 [["E400", "Ada Ash", "4 Ash St", "Peoria"]])
    w = p.subwindow("Setup Employee")
    p.settle()
    p.no_message()
    close_unsaved(run, w)


def tax_group_burst(run):
    """A tax authority stored; then Setup > Tax > Tax Group over an empty list, a group ID, Tab, its
    name, Tab (asked whether to save it), Y and F4 in the members, all at once: the group is stored and
    F4 opens the list of tax authorities in the members, where the answer leaves the focus."""
    p = run.p
    tax_authority(run)
    p.burst(*menu_keys("Setup", "Tax", "Tax Group"), "WA", "<Tab>", "Washington", "<Tab>", "y", "<F4>")
    groups = "SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = 'WA'"
    p.wait_for("the group stored", lambda: run.store().rows(groups) or None)
    expect_equal("the group stored", run.store().rows(groups), [["WA", "Washington"]])
    lookup = p.dialog("Lookup - Tax Authorities")
    p.key("Escape")
    p.gone(lookup, "Lookup - Tax Authorities")
    w = p.subwindow("Tax Group")
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Tax Group")


def bank_transaction_burst(run):
    """Accounting > Bank Transactions over an empty list (the focus on the kinds of transaction, none
    ticked), Right, then Tab on to the date, the date, the reference and the amount, all at once: Right
    ticks Deposit, the kinds are one Tab stop, so each text lands in its own box."""
    p = run.p
    p.burst(*menu_keys("Accounting", "Bank Transactions"), "<Right>", "<Tab>", "<Tab>", "<Tab>", "12/24/2026", "<Tab>",
            "Owner loan", "<Tab>", "75.00")
    w = p.subwindow("Bank Transaction")
    p.wait_for("the amount typed", lambda: text_in(run, w, "Amount") == "75.00" or None)
    p.settle()
    ticked = [harness.name_of(c) for c in harness.walk(w)
              if harness.role_of(c) == "radio button" and harness.has_state(c, harness.pyatspi.STATE_CHECKED)]
    expect_equal("the kind ticked by Right", ticked, ["Deposit"])
    expect_equal("the date", text_in(run, w, "Transaction Date:"), "12/24/2026")
    expect_equal("the reference", text_in(run, w, "Reference"), "Owner loan")
    p.no_message()
    close_unsaved(run, w)


def cash_receipt_burst(run):
    """Sales > Cash Receipts, "ACME", Tab, a check number, Tab, Alt+Y to "create a new Cash Receipt",
    all at once from the main window: the letters reach the customer list whole (ACME, not AME), the
    number goes into Check No and the receipt is created with the invoice listed."""
    p = run.p
    number = str(int(CHECK_NO) + 11)
    p.burst(*menu_keys("Sales", "Cash Receipts"), "ACME", "<Tab>", number, "<Tab>", "<alt+y>")
    w = p.subwindow("Cash Receipts")
    p.wait_for("ACME in Customer ID", lambda: text_in(run, w, "Customer ID:") == "ACME" or None)
    p.wait_for("the check number", lambda: text_in(run, w, "Check No:") == number or None)
    p.wait_for("the open invoice listed", lambda: text_in(run, w, "Total Due:") not in ("", "$0.00") or None)
    p.settle()
    p.no_message()
    close_unsaved(run, w)


def cash_receipt_bank_burst(run):
    """Sales > Cash Receipts, a receipt created as above, then its bank account's list by Space, the
    account typed and Return, Tab and a date, all at once: the list closes with the account picked and
    the date typed after it reaches Transaction Date (no key of it lost to the list going, nor to the
    main window's menus)."""
    p = run.p
    number = str(int(CHECK_NO) + 12)
    bank = sales_account(run, "Cash")
    p.burst(*menu_keys("Sales", "Cash Receipts"), "ACME", "<Tab>", number, "<Tab>", "<alt+y>", "<space>", bank, "<Return>",
            "<Tab>", "12/24/2026")
    w = p.subwindow("Cash Receipts")
    p.wait_for("the bank account picked", lambda: text_in(run, w, "Bank Account:") == bank or None)
    p.wait_for("the date typed", lambda: text_in(run, w, "Transaction Date:") == "12/24/2026" or None)
    p.settle()
    p.no_message()
    if any(harness.role_of(t) == "dialog" for t in p.top_windows()):
        raise Failure("the bank account's list stayed open")
    close_unsaved(run, w)


def new_order(run):
    """Sales > Order Entry by keys (it opens on the first order, invoiced by now): Add, the customer
    picked (its salesperson, tax group and terms come with it), Ship Via, the ship date and a purchase
    order typed, a line of 10 widgets all to invoice, Update. Gives the window and the order's number."""
    p = run.p
    orders = "SELECT MAX([AR ORDER Document #]) FROM [AR Order] WHERE [AR ORDER Document Type] = 'Order'"
    last = int(run.store().value(orders) or 0)
    w = open_window(run, ("Sales", "Order Entry"), "Order Entry")
    press(run, w, "Add", key="alt+a")
    p.find("Add record", role="label", root=w)
    lists = [c for c in harness.walk(w) if harness.role_of(c) == "combo box"][:4]
    pick_customer(run, w)
    header_lists(run, [(lists[2], SHIP_VIA)])
    fill(run, w, [("Ship Date:  ", "12/28/2026")])
    # The purchase order's box lies before the dates.
    p.tab_to_name("Purchase Order ", key="shift+Tab")
    p.key("ctrl+a")
    p.type("PO-78")
    into_lines(run, w)
    pick_item(run, ITEMS[0][0])
    type_in_cell(run, "Order Qty", ORDERED)
    type_in_cell(run, "Invoice Qty", ORDERED)
    press(run, w, "Update", key="alt+u")
    order = p.wait_for("the order stored", lambda: int(run.store().value(orders) or 0) > last and run.store().value(orders))
    p.wait_for("the order's total stored", lambda: run.store().value(
        "SELECT [AR ORDER Total] FROM [AR Order] WHERE [AR ORDER Document #] = %d" % int(order)) == "995000" or None)
    return w, order


def pdf_text(path):
    """The text of a PDF file, or None while it is not there whole."""
    try:
        with open(path, "rb") as f:
            if f.read(5) != b"%PDF-":
                return None
        out = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=harness.BOUND)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return out.stdout if out.returncode == 0 and out.stdout.strip() else None


def statements_burst(run):
    """Tools > Month End, Alt+P to its Print Statements step, then in Print Customer Statements (its
    customer listed, ticked to print) Alt+P to Print, in the viewer Alt+S, a file name and Return, Esc,
    and Window > Close Active Form twice, all at once from the main window: the statements are printed
    for the customer listed, its open invoices and the amount it owes, saved as typed, and both windows
    are closed (none of the keys lost to a window still opening, to a step pressed by its key or to the
    viewer's end)."""
    p = run.p
    path = os.path.join(run.folder, "statements.pdf")
    store = run.store()
    invoices = [r[0] for r in store.rows(
        "SELECT [AR SALE Ext Document #] FROM [AR Sales] WHERE [AR SALE Posted YN] = 1 AND [AR SALE Document Type] = 'Invoice' "
        "AND ([AR SALE Cleared] IS NULL OR [AR SALE Cleared] = 0) AND [AR SALE Customer ID] = '%s' "
        "ORDER BY [AR SALE Document #]" % CUSTOMER[0][1])]
    if not invoices:
        raise Failure("the customer has no open invoice to be stated")
    owed = int(store.value(
        "SELECT SUM([AR SALE Balance Due]) FROM [AR Sales] WHERE [AR SALE Posted YN] = 1 AND ([AR SALE Cleared] IS NULL "
        "OR [AR SALE Cleared] = 0) AND [AR SALE Document Type] IN ('Invoice', 'Beginning Balance', 'Sales Memo', 'Finance Charge') "
        "AND [AR SALE Customer ID] = '%s'" % CUSTOMER[0][1])) - int(float(store.value(
            "SELECT COALESCE(SUM([AR PAY UnApplied Amount]), 0) FROM [AR Payment Header] WHERE [AR PAY Posted YN] = 1 "
            "AND [AR PAY UnApplied Amount] > 0 AND [AR PAY Customer No] = '%s'" % CUSTOMER[0][1])))
    closing = menu_keys("Window", "Close Active Form")
    p.burst(*menu_keys("Tools", "Month End"), "<alt+p>", "<alt+p>", "<alt+s>", path, "<Return>", "<Escape>", *closing, *closing)
    text = p.wait_for("the statements saved as %s" % path, lambda: pdf_text(path), bound=30)
    for want in ["Statement", CUSTOMER[0][1], CUSTOMER[1][1]] + invoices:
        if want not in text:
            raise Failure("the statements printed lack %r: %r" % (want, text[:600]))
    # The first amount after the caption, however the page lays them out (the caption in capitals).
    due = re.search(r"amount due.*?(-?\$[\d,.]+)", text, re.I | re.S)
    expect_equal("the amount due printed", due and money(due.group(1)), str(owed))
    closed(run, "Print Customer Statements")
    closed(run, "Month End Procedures")
    p.wait_for("the viewer closed", lambda: not scenarios.viewer_window(p) or None)
    p.settle()
    p.no_message()


def report_pdf_burst(run):
    """Reports > GL Reports > Chart Of Accounts, Alt+S, a file name, Return and Esc, all at once from the
    main window: the keys typed while the report is formatted wait for its viewer (none is dropped, none
    reaches the main window's menus), so the chart is saved as typed, with the company's accounts, and
    the viewer is closed with no other window opened."""
    p = run.p
    path = os.path.join(run.folder, "chart.pdf")
    area = p.find("", role="layered pane", root=p.main_window())
    before = sorted(harness.name_of(c) for c in harness.children(area))
    accounts = [r[0] for r in run.store().rows("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] ORDER BY 1 LIMIT 3")]
    # Alt alone, then the letter: Setup Checklist, in front, has a button of its own for Alt+R.
    keys = menu_keys("Reports", "GL Reports", "Chart Of Accounts")
    p.burst("<alt>", keys[0][len("<alt+"):-1], *keys[1:], "<alt+s>", path, "<Return>", "<Escape>")
    text = p.wait_for("the chart saved as %s" % path, lambda: pdf_text(path), bound=30)
    missing = [a for a in accounts if a not in text]
    if missing:
        raise Failure("the chart saved lacks the accounts %r: %r" % (missing, text[:300]))
    p.wait_for("the viewer closed", lambda: not scenarios.viewer_window(p) or None)
    p.settle()
    p.no_message()
    expect_equal("the windows inside the main window", sorted(harness.name_of(c) for c in harness.children(area)), before)


def order_invoice_burst(run):
    """An order of its own typed by keys, all 10 to invoice (new_order); then Alt+I, Y to "create an
    invoice from this order?", N to "post it now?" and Return to "Invoice created but not posted.", all
    at once: each question is answered by its own key, so the order is invoiced by an invoice of its
    line, left unposted."""
    p = run.p
    invoices = "SELECT [AR SALE Document #] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Invoice'"
    before = {r[0] for r in run.store().rows(invoices)}
    w, order = new_order(run)
    said_before = len(p.messages_said())
    p.burst("<alt+i>", "y", "n", "<Return>")
    p.wait_for("the questions answered", lambda: any(x == "Invoice created but not posted." for _, x in p.messages_said()[said_before:])
               and not p.message_boxes() or None)
    said = [x for _, x in p.messages_said()[said_before:]]
    if any(x.startswith("Invoice created and posted") for x in said):
        raise Failure("N to \"post it now?\" posted the invoice: %r" % said)
    store = run.store()
    made = [r[0] for r in store.rows(invoices) if r[0] not in before]
    if len(made) != 1:
        raise Failure("Create Invoice made %d invoices: %r" % (len(made), made))
    expect_equal("the invoice", store.rows(
        "SELECT [AR SALE Customer ID], [AR SALE Total], [AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document #] = %d" % int(made[0])),
        [[CUSTOMER[0][1], "995000", "0"]])
    lines = store.rows("SELECT [AR SALED Item ID], [AR SALED Qty], [AR SALED Item Total] FROM [AR Sales Detail] "
                       "WHERE [AR SALED Document #] = %d" % int(made[0]))
    expect_equal("the invoice's line", [[r[0], float(r[1]), r[2]] for r in lines], [[ITEMS[0][0], 10.0, "995000"]])
    expect_equal("the order invoiced", store.value(
        "SELECT [AR ORDER Invoiced] FROM [AR Order] WHERE [AR ORDER Document #] = %d" % int(order)), "1")
    expect_equal("the invoice's ledger entries", store.value(
        "SELECT COUNT(*) FROM [GL Transaction] t JOIN [AR Sales] s ON t.[GL TRANS Source] = 'INV ' || s.[AR SALE Ext Document #] "
        "WHERE s.[AR SALE Document #] = %d" % int(made[0])), "0")
    p.settle()
    p.no_message()
    close_unsaved(run, w)


def new_company_burst(run):
    """File > New Company by Ctrl+N, Y to its warning, Alt+D, the name and Return, then Return to the
    two notices after it, in one burst: the company is made under that name on the server "(local)"
    (selected as Select Server opens, so nothing is typed onto it)."""
    p = run.p
    name = "Deskmonth"
    p.burst("<ctrl+n>", "y", "<alt+d>", name, "<Return>", "<Return>", "<Return>")
    store = harness.Store(p, name)
    p.wait_for("the company %s made" % name, lambda: store.exists() or None)
    p.wait_for("the notices answered", lambda: len(p.messages_said()) >= 3 and not p.message_boxes() or None)
    said = [x for _, x in p.messages_said()]
    if any("cannot be reached" in x for x in said):
        raise Failure("the server was typed onto: %r" % said)
    run.company = name
    run.made.add("company")
    expect_equal("the new company's basic rows", store.value("SELECT COUNT(*) FROM [RECUR_TYPE]"), "4")


def receiving_list_burst(run):
    """Purchasing > Receiving over an empty list, F4, "LUMEN" and Return, all at once: the window says
    it is empty in its own line (no box to answer), so F4 opens the vendor list from Vendor ID, the
    letters go into its search box and Return picks Lumen."""
    p = run.p
    p.burst(*menu_keys("Purchasing", "Receiving"), "<F4>", "LUMEN", "<Return>")
    w = p.subwindow("Receiving Entry")
    p.wait_for("the vendor picked", lambda: text_in(run, w, "Vendor Name: ") == "Lumen Supply" or None)
    expect_equal("the vendor", text_in(run, w, "Vendor ID: "), "LUMEN")
    p.noted("Receiving Entry is empty. Creating new Receiving Entry.", w)
    p.settle()
    p.no_message()
    if any(harness.role_of(t) == "dialog" for t in p.top_windows()):
        raise Failure("the vendor list stayed open")
    close_unsaved(run, w)


def purchasing_lists_burst(run):
    """Setup > Purchasing, its three lists each opened by Alt+Down, picked by Return and left by Tab
    (past the list's refresh button, which F5 presses), then Alt+U, all at once: each list holds its
    own value, stored."""
    p = run.p
    p.burst(*menu_keys("Setup", "Purchasing"), "<alt+Down>", "<Return>", "<Tab>", "<alt+Down>", "<Return>", "<Tab>",
            "<alt+Down>", "<Return>", "<alt+u>")
    sql = ("SELECT [SYS COM Purchase Payment Terms], [SYS COM Purchase Payment Methods], "
           "[SYS COM Purchase Shipping Method] FROM [SYS Company]")
    p.wait_for("the lists stored", lambda: run.store().rows(sql) == [["Net 30", "Company Check", "Truck"]] or None)
    w = p.subwindow("Setup Purchasing")
    p.settle()
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Setup Purchasing")


def tax_authority_list_burst(run):
    """Setup > Tax > Tax Authorities on the authority stored, Alt+A, a new authority's ID, name and
    percent, Tab to Choose Account, Space, the account and Return in its list, then Alt+U, all at
    once: the list closes with the account picked and Alt+U stores the authority as typed."""
    p = run.p
    account = sales_account(run, "Other Current Liabilities")
    p.burst(*menu_keys("Setup", "Tax", "Tax Authorities"), "<alt+a>", "WAST", "<Tab>", "Washington state tax", "<Tab>",
            "6.5", "<Tab>", "<space>", account, "<Return>", "<alt+u>")
    sql = ("SELECT [SYS TAX ID], [SYS TAX Description], [SYS TAX Percent], [SYS TAX Account] FROM [SYS Tax] "
           "WHERE [SYS TAX ID] = 'WAST'")
    p.wait_for("the authority stored", lambda: run.store().rows(sql) or None)
    expect_equal("the authority stored", run.store().rows(sql), [["WAST", "Washington state tax", "6.5", account]])
    w = p.subwindow("Tax Authorities")
    p.settle()
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Tax Authorities")


def tax_group_existing_burst(run):
    """Setup > Tax > Tax Group on the group stored, Alt+A, a new group's ID, Tab, its name, Tab (asked
    whether to save it), Y, then the first day's authority typed into the members and Return, all at
    once: the new group and its member are stored, the group there before kept as it was."""
    p = run.p
    before = run.store().rows("SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group]")
    p.burst(*menu_keys("Setup", "Tax", "Tax Group"), "<alt+a>", "NW", "<Tab>", "Northwest", "<Tab>", "y", TAX_ID,
            "<Return>")
    members = "SELECT [SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID] FROM [SYS Tax Group Detail] WHERE [SYS TAXGRPD Group ID] = 'NW'"
    p.wait_for("the new group's member stored", lambda: run.store().rows(members) or None)
    expect_equal("the member stored", run.store().rows(members), [["NW", TAX_ID]])
    expect_equal("the groups", run.store().rows("SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] ORDER BY 1"),
                 sorted(before + [["NW", "Northwest"]]))
    w = p.subwindow("Tax Group")
    p.settle()
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Tax Group")


GROUPS = [
    Group("burst_first_day", [
        Scenario(new_company_burst, []),
    ]),
    Group("burst_books", [
        Scenario(report_pdf_burst, BOOKS),
        Scenario(payment_terms_burst, BOOKS),
        Scenario(new_employee_burst, BOOKS),
        Scenario(tax_group_burst, BOOKS),
        Scenario(bank_transaction_burst, BOOKS),
    ]),
    Group("burst_tax", [
        Scenario(tax_group_existing_burst, BOOKS + ["tax"]),
        Scenario(tax_authority_list_burst, BOOKS + ["tax"]),
    ]),
    Group("burst_buying", [
        Scenario(receiving_list_burst, BUYING),
        Scenario(purchasing_lists_burst, BUYING),
    ]),
    Group("burst_sales", [
        Scenario(cash_receipt_burst, SALES + ["invoice"]),
        Scenario(cash_receipt_bank_burst, SALES + ["invoice"]),
        Scenario(order_invoice_burst, SALES + ["invoice"]),
    ]),
    Group("burst_receivables", [
        Scenario(statements_burst, SALES + ["invoice", "customer flags"]),
    ]),
]
# The same bursts on a 1920x1080 screen at scale 1.5, where windows are laid out and shown otherwise.
GROUPS += [high_density(g) for g in GROUPS]
