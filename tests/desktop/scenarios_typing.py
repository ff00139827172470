# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A fast typist's keys, sent in one burst from the main window without waiting for the window: what
is typed while a lookup, a question or a window is still coming goes where it was meant, never lost;
each window opens, and comes back after its questions, where typing begins."""

from harness import menu_keys
import scenarios
from scenarios import BOOKS, Group, Scenario, close_unsaved, expect_equal, open_window
from scenarios_purchase import PAYING, bank_account, text_in


def shows(run, w, caption, text):
    run.p.wait_for("%r in %s" % (text, caption), lambda: text_in(run, w, caption) == text or None)


def cash_payment_typed_ahead(run):
    """Purchasing > Cash Payments, "LUMEN", Tab, the check number, Tab and Alt+Y to "create a new Cash
    Payment", in one burst from the main window: the payment is started for that check, its documents
    listed."""
    p = run.p
    check = run.store().value("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '%s'"
                              % bank_account(run))
    p.burst(*menu_keys("Purchasing", "Cash Payments"), "LUMEN", "<Tab>", check, "<Tab>", "<alt+y>")
    w = p.subwindow("Cash Payments")
    shows(run, w, "Vendor ID:", "LUMEN")
    shows(run, w, "Check No:", check)
    p.wait_for("the open documents listed", lambda: text_in(run, w, "Total Due:") not in ("", "$0.00") or None)
    p.settle()
    p.no_message()
    close_unsaved(run, w)


def payment_terms_typed_ahead(run):
    """Setup > Payment > Payment Terms (it opens in Terms Description, not on the ID's list button),
    Alt+A, "Net 15", Tab, "15", Alt+U in one burst from the main window: the terms are stored as
    typed."""
    p = run.p
    p.burst(*menu_keys("Setup", "Payment", "Payment Terms"), "<alt+a>", "Net 15", "<Tab>", "15", "<alt+u>")
    sql = "SELECT [LIST PAY Description], [LIST PAY Net Days] FROM [LIST Payment Terms] WHERE [LIST PAY Description] = 'Net 15'"
    p.wait_for("the terms stored", lambda: run.store().rows(sql) or None)
    expect_equal("the terms stored", [[r[0], str(int(float(r[1])))] for r in run.store().rows(sql)], [["Net 15", "15"]])
    w = p.subwindow("Maintain Payment Terms")
    p.no_message()
    p.key("alt+c")
    p.gone(w, "Maintain Payment Terms")


def gl_entry_date_typed_over(run):
    """Accounting > GL Entry over an empty list and a date typed, in one burst from the main window: the
    new entry's date box holds today's date selected, so the date typed replaces it."""
    p = run.p
    p.burst(*menu_keys("Accounting", "GL Entry"), "12/26/2026")
    w = p.subwindow("GL Entry")
    shows(run, w, "Date:", "12/26/2026")
    close_unsaved(run, w)


def employee_name_after_new_id(run):
    """Payroll > Employees Setup, a new ID, Tab, Alt+Y to "There is no such employee ID" and the name,
    in one burst from the main window: the name goes into Name (Tab went past the ID's list button,
    and the focus comes back there)."""
    p = run.p
    p.burst(*menu_keys("Payroll", "Employees Setup"), "E300", "<Tab>", "<alt+y>", "Bo Quick")
    w = p.subwindow("Setup Employee")
    shows(run, w, "Name:", "Bo Quick")
    expect_equal("the ID", text_in(run, w, "Employee ID:"), "E300")
    p.settle()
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
])]
