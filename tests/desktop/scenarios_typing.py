# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A fast typist's keys, sent at typing speed without waiting for the window: what is typed while a
lookup, a question or a window is still coming goes where it was meant, never lost; each window opens,
and comes back after its questions, where typing begins."""

import harness
from harness import Failure
import scenarios
from scenarios import BOOKS, Group, Scenario, close_unsaved, expect_equal, open_window
from scenarios_purchase import PAYING, bank_account, text_in
from scenarios_sales import CHECK_NO, SALES


def typed(run, *parts):
    """Text and keys in one stream at 15 ms a key, as a typist sends them: a part in angle brackets is
    a key ("<Tab>", "<alt+y>"), any other part is text."""
    harness.log("typed ahead", parts)
    for part in parts:
        if part.startswith("<") and part.endswith(">"):
            run.p.xdotool("key", "--clearmodifiers", part[1:-1])
        else:
            run.p.xdotool("type", "--delay", "15", "--clearmodifiers", part)


def shows(run, w, caption, text):
    run.p.wait_for("%r in %s" % (text, caption), lambda: text_in(run, w, caption) == text or None)


def cash_payment_typed_ahead(run):
    """Cash Payments: "LUMEN", Tab, the check number, Tab and Alt+Y to "create a new Cash Payment",
    all at typing speed: the payment is started for that check, its documents listed."""
    p = run.p
    check = run.store().value("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'"
                              % bank_account(run))
    w = open_window(run, ("Purchasing", "Cash Payments"), "Cash Payments")
    typed(run, "LUMEN", "<Tab>", check, "<Tab>", "<alt+y>")
    shows(run, w, "Vendor ID:", "LUMEN")
    shows(run, w, "Check No:", check)
    p.wait_for("the open documents listed", lambda: text_in(run, w, "Total Due:") not in ("", "$0.00") or None)
    p.settle()
    p.no_message()
    close_unsaved(run, w)


def cash_receipt_typed_ahead(run):
    """Cash Receipts opens in Customer ID, which its list fills: "ACME", Tab, a new check number, Tab
    and Alt+Y, all at typing speed: the letters open the customer list and find ACME, Tab takes it,
    the number goes into Check No and the receipt is created, the invoice listed."""
    p = run.p
    w = open_window(run, ("Sales", "Cash Receipts"), "Cash Receipts")
    number = str(int(CHECK_NO) + 7)
    typed(run, "ACME", "<Tab>", number, "<Tab>", "<alt+y>")
    shows(run, w, "Customer ID:", "ACME")
    shows(run, w, "Check No:", number)
    p.wait_for("the open invoice listed", lambda: text_in(run, w, "Total Due:") not in ("", "$0.00") or None)
    p.settle()
    p.no_message()
    close_unsaved(run, w)


def payment_terms_typed_ahead(run):
    """Maintain Payment Terms opens in Terms Description (not on the ID's list button); Alt+A, "Net 15",
    Tab, "15", Alt+U at typing speed: the terms are stored as typed."""
    p = run.p
    w = open_window(run, ("Setup", "Payment", "Payment Terms"), "Maintain Payment Terms")
    p.wait_focus("Terms Description")
    typed(run, "<alt+a>", "Net 15", "<Tab>", "15", "<alt+u>")
    sql = "SELECT [LIST PAY Description], [LIST PAY Net Days] FROM [LIST Payment Terms] WHERE [LIST PAY Description] = 'Net 15'"
    p.wait_for("the terms stored", lambda: run.store().rows(sql) or None)
    expect_equal("the terms stored", [[r[0], str(int(float(r[1])))] for r in run.store().rows(sql)], [["Net 15", "15"]])
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Maintain Payment Terms")


def gl_entry_date_typed_over(run):
    """GL Entry, a new entry: its date box holds today's date selected, so a date typed at once
    replaces it."""
    p = run.p
    w = scenarios.open_gl_entry(run)
    typed(run, "12/26/2026")
    shows(run, w, "Date:", "12/26/2026")
    close_unsaved(run, w)


def employee_name_after_new_id(run):
    """Setup Employee: a new ID, Tab, Yes to "There is no such employee ID": the name typed at once
    goes into Name (Tab went past the ID's list button, and the focus comes back there)."""
    p = run.p
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    p.click(p.find("Employee ID:", role="text", root=w))
    p.wait_focus("Employee ID:")
    typed(run, "E300", "<Tab>")
    p.answer("There is no such employee ID. Would you like create a new Employee", key="alt+y")
    typed(run, "Bo Quick")
    shows(run, w, "Name:", "Bo Quick")
    p.no_message()
    close_unsaved(run, w)


def account_balances_by_keys(run):
    """Setup > Chart Of Accounts > Balances by keys: twelve Tabs from the beginning budget and 150 typed,
    then Page Up from the Refresh button past Period 13 (a move, which arrows make only where nothing is
    typed) store Period 12's budget (Tab goes down the rows); 99 typed over it and Esc asks "Save
    changes?", No keeps 150."""
    p = run.p
    w = open_window(run, ("Setup", "Chart Of Accounts"), "Setup Chart Of Accounts")
    p.key("alt+b")
    dlg = p.dialog("Account Balances")
    p.activate_window(dlg)
    # The chart's current row, its first account.
    account = run.store().value("SELECT MIN([GL COA Account No]) FROM [GL Chart Of Accounts]")
    p.key(*["Tab"] * 12)
    p.type("150")
    # The first account: Page Up stays on it, beeping, and stores what was typed.
    p.key("Tab", "Tab", "Prior")
    budget = "SELECT [GL COA BUD Period 12 Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '%s'" % account
    p.wait_for("the budget stored", lambda: run.store().value(budget) == "1500000" or None)
    p.key("shift+Tab", "shift+Tab")
    p.key("ctrl+a")
    p.type("99")
    p.key("Escape")
    p.answer("Save changes?", key="alt+n")
    p.gone(dlg, "Account Balances")
    expect_equal("Period 12's budget after No", run.store().value(budget), "1500000")
    scenarios.close_window(run, w)


GROUPS = [Group("typed_ahead", [
    Scenario(account_balances_by_keys, BOOKS),
    Scenario(gl_entry_date_typed_over, BOOKS),
    Scenario(employee_name_after_new_id, BOOKS + ["payroll"]),
    Scenario(cash_payment_typed_ahead, PAYING),
    # Last: the terms it adds would be the vendor's first choice.
    Scenario(payment_terms_typed_ahead, BOOKS + ["terms"]),
]), Group("typed_ahead_sales", [
    Scenario(cash_receipt_typed_ahead, SALES + ["invoice"]),
])]

