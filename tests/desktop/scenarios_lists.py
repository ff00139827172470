# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The lists of a sales document's header, typed into and picked from: what a list shows is what the
document stores, the company file read back after each."""

import harness
from scenarios import Group, Scenario, close_unsaved, expect_equal, fill, into_lines, open_window, press
from scenarios_sales import (GROUP_ID, GROUP_NAME, SALES, SALESPERSON, SHIP_VIA, focused_list, header_lists, pick_customer,
                             pick_entry, shown_name)

PERSON_ENTRY = "%s : %s" % SALESPERSON
GROUP_ENTRY = "%s : %s" % (GROUP_ID, GROUP_NAME)
NEWEST_QUOTE = ("SELECT [AR ORDER Salesperson], [AR ORDER Tax Group] FROM [AR Order] WHERE [AR ORDER Document Type] = 'Quote' "
                "ORDER BY [AR ORDER Document #] DESC LIMIT 1")


def quote_with_customer(run, by_mouse=False):
    """Quote Entry on a new quote with its customer picked; its first four lists, in the window's order
    (salesperson, tax group, ship method, terms)."""
    p = run.p
    w = open_window(run, ("Sales", "Quote Entry"), "Quote Entry", by_mouse)
    # A window with quotes opens on one: a new quote is added.
    p.settle(0.5)
    if not any(harness.role_of(c) == "label" and harness.name_of(c) == "Add record" for c in harness.walk(w)):
        press(run, w, "Add", by_mouse, key="alt+a")
    p.find("Add record", role="label", root=w)
    # (a list is named on the bus by its caption only while it shows nothing: found by its place)
    lists = [c for c in harness.walk(w) if harness.role_of(c) == "combo box"][:4]
    if by_mouse:
        # Add clicked keeps the focus on its button: the customer's box is clicked, whence its pick list.
        p.click(p.find("Customer ID: ", role="text", root=w))
    pick_customer(run, w)
    return w, lists


def type_into_list(run, box, typed, wanted):
    """Tab to the list, its text replaced by what is typed, Tab: the list shows `wanted`, no message."""
    p = run.p
    caption = harness.name_of(box)
    p.tab_to(lambda f: focused_list(run) is not None and focused_list(run) == box or None, "the list " + caption)
    p.key("ctrl+a")
    p.type(typed)
    p.key("Tab")
    p.wait_for("the list %s to show %r" % (caption, wanted), lambda: shown_name(box) == wanted or None)
    # A list left with a text it lacks says so once the typing pauses.
    p.settle(0.8)
    p.no_message()


def store_and_check(run, w):
    """The ship date given, into the lines (the header saved on the way): the quote holds the codes of
    the salesperson and the tax group its lists show."""
    p = run.p
    fill(run, w, [("Ship Date: ", "12/28/2026")])
    into_lines(run, w)
    p.wait_for("the quote stored", lambda: run.store().rows(NEWEST_QUOTE) or None)
    expect_equal("the stored quote's salesperson and tax group", run.store().rows(NEWEST_QUOTE), [[SALESPERSON[0], GROUP_ID]])
    p.no_message()
    close_unsaved(run, w)


def quote_lists_typed_by_keys(run):
    """Quote Entry by keys: the salesperson's ID typed in other letters and the tax group's first letter
    typed (its completion taken by Tab) into their lists: no message, each list shows its entry and the
    stored quote holds their codes."""
    w, lists = quote_with_customer(run)
    type_into_list(run, lists[0], SALESPERSON[0].lower(), PERSON_ENTRY)
    type_into_list(run, lists[1], GROUP_ID[0].lower(), GROUP_ENTRY)
    header_lists(run, [(lists[2], SHIP_VIA)])
    store_and_check(run, w)


def quote_lists_picked_by_mouse(run):
    """Quote Entry: the salesperson and the tax group picked from their open lists by clicks, the ship
    method too: the stored quote holds the codes of the entries shown."""
    w, lists = quote_with_customer(run, by_mouse=True)
    for box, wanted in [(lists[0], PERSON_ENTRY), (lists[1], GROUP_ENTRY), (lists[2], SHIP_VIA)]:
        pick_entry(run, box, wanted)
        expect_equal("the list picked from", shown_name(box), wanted)
    run.p.no_message()
    store_and_check(run, w)


GROUPS = [Group("quote_lists", [
    Scenario(quote_lists_typed_by_keys, SALES),
    Scenario(quote_lists_picked_by_mouse, SALES),
])]
