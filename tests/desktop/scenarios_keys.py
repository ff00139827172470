# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists whose entries are picked, never typed, by the real keyboard: the keys go to the list box itself
(not to its line edit), and a letter, a digit or a paste there is refused, the list shows the entry
picked and the company file holds that entry."""

import harness
from harness import Failure
from scenarios import BOOKS, Group, Scenario, close_unsaved, expect_equal, fill, high_density, open_window, typed_ahead
from scenarios_purchase import choose, labelled_by
from scenarios_sales import focused_list, shown_name

EMPLOYEE_PAY = "SELECT PAYFREQUENCY, DEPARTMENT FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E100'"


def list_of(w, caption):
    """The list box beside the label of that caption."""
    found = next((c for c in harness.walk(w, only_showing=False) if harness.role_of(c) == "combo box" and labelled_by(c, caption)),
                 None)
    if found is None:
        raise Failure("no list %r" % caption)
    return found


def employee_shown(run, employee_id, name):
    """Setup Employee with the employee looked up by its ID typed and Tab."""
    p = run.p
    w = open_window(run, ("Payroll", "Employees Setup"), "Setup Employee")
    p.click(p.find("Employee ID:", role="text", root=w))
    p.key("ctrl+a")
    p.type(employee_id)
    p.key("Tab")
    name_box = p.find("Name:", role="text", root=w)
    p.wait_for("the employee %s shown" % employee_id, lambda: harness.text_of(name_box) == name or None)
    return w


def typing_refused(run, box, shown):
    """Keys typed into the list that has the focus, which is chosen from and never typed in: a letter
    chooses the entry it begins (as Qt's own lists do), what no entry begins chooses nothing, and a paste
    (Ctrl+V, Shift+Insert, a middle click) is refused; the list ends showing `shown`, nothing said."""
    p = run.p
    if focused_list(run) != box:
        raise Failure("the keys are not in the list %r" % harness.name_of(box))
    p.key("ctrl+a")
    p.type("w")
    p.wait_for("W to choose Weekly", lambda: shown_name(box) == "Weekly" or None)
    # Letters typed quickly spell an entry's beginning: a pause, so the next one starts afresh.
    p.settle(0.6)
    p.type(shown[0].lower())
    p.wait_for("its letter to choose %r" % shown, lambda: shown_name(box) == shown or None)
    p.settle(0.6)
    p.type("x9 ")  # no entry begins with them
    p.key("ctrl+v")  # the employee's name, copied from its box
    p.key("shift+Insert")
    p.settle(0.3)
    expect_equal("the list after the keys no entry begins and the pastes", shown_name(box), shown)
    # The selection pasted by a middle click on the list's text (the entry, selected by Ctrl+A).
    p.key("ctrl+a")
    p.click(box, dx=12, button=2)
    p.settle(0.3)
    expect_equal("the list after a middle click", shown_name(box), shown)
    p.no_message()


def pay_frequency_refuses_typing_by_keys(run):
    """Setup Employee by keys: E100 shown, its name copied, Pay Frequency's list Tabbed to and moved to
    Biweekly by Down; there W chooses Weekly and B Biweekly again, while letters and a digit no entry
    begins, a paste by Ctrl+V and Shift+Insert and a middle click's paste choose nothing; Tab says
    nothing and Alt+U stores Biweekly, the department as it was."""
    p = run.p
    w = employee_shown(run, "E100", "Ada Lind")
    before = run.store().rows(EMPLOYEE_PAY)
    expect_equal("the employee's pay before", before, [["Weekly", "Office"]])
    name_box = p.find("Name:", role="text", root=w)
    p.click(name_box)
    p.key("ctrl+a", "ctrl+c")
    frequency = list_of(w, "Pay Frequency:")
    choose(run, w, "Pay Frequency:", downs=1)
    p.wait_for("Pay Frequency to show Biweekly", lambda: shown_name(frequency) == "Biweekly" or None)
    typing_refused(run, frequency, "Biweekly")
    p.key("Tab")
    p.settle(0.8)
    p.no_message()
    expect_equal("Pay Frequency after Tab", shown_name(frequency), "Biweekly")
    p.key("alt+u")
    p.wait_for("the pay frequency stored", lambda: run.store().rows(EMPLOYEE_PAY) == [["Biweekly", "Office"]] or None)
    expect_equal("the employee's pay stored", run.store().rows(EMPLOYEE_PAY), [["Biweekly", "Office"]])
    expect_equal("the name after the paste refused", harness.text_of(name_box), "Ada Lind")
    p.no_message()
    close_unsaved(run, w)


PAYROLL = BOOKS + ["payroll", "employee with pay"]

GROUPS = [Group("list_keys", [
    Scenario(pay_frequency_refuses_typing_by_keys, PAYROLL),
])]
# Typed ahead on the high-density screen too, where the list opens and is clicked elsewhere.
GROUPS.append(high_density(typed_ahead(GROUPS[0])))
