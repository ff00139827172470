"""A fast typist's keys, sent at typing speed without waiting for the window: what is typed while a
lookup, a question or a window is still coming goes where it was meant, never lost; each window opens,
and comes back after its questions, where typing begins."""

import harness
from harness import Failure
from scenarios import BOOKS, Group, Scenario, close_unsaved, expect_equal, open_window
from scenarios_purchase import BUYING, PAYING, bank_account, text_in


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


GROUPS = [Group("typed_ahead", [
    Scenario(cash_payment_typed_ahead, PAYING),
])]

