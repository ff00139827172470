# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every window the menu opens, whole on the screens users have: 1280x800, and 1920x1080 at scale 1.5
(1280x720 of the program's own pixels), as the window manager shows the program there. Whole: a child
window lies inside the main window's work area (the area needs no scroll bar of its own) and a window of
its own on the screen, and each of its buttons lies inside the window, or inside a scroll area of the
window that does (scrolling brings it into sight)."""

import time

import harness
from harness import Failure
from scenarios import BOOKS, Group, Scenario, high_density

# Menus whose items open no window of a document or a setting: the company commands, the reports (their
# viewer has its own check), the bars shown or hidden, the frame's window commands and help.
SKIPPED_MENUS = {"File", "Reports", "Window", "Help"}
SKIPPED_ITEMS = {("Tools", "Status Bar"), ("Tools", "Tool Bar")}
# How long an item is given to show a window before it counts as one that opens none here (a window
# that refuses to open over a company without the records it needs says so, and is answered).
OPENS_WITHIN = 4.0


def menu_paths(p):
    """The path of every item of the main window's menus, in menu order, read from the accessibility
    tree (a menu need not be open for its items to be listed)."""
    main = p.main_window()
    bar = next(c for c in harness.walk(main, limit=2) if harness.role_of(c) == "menu bar")
    out = []

    def items(node, path):
        for popup in harness.children(node):
            if harness.role_of(popup) != "popup menu":
                continue
            for item in harness.children(popup):
                name = harness.name_of(item)
                if harness.role_of(item) == "separator" or not name:
                    continue
                if any(harness.role_of(c) == "popup menu" for c in harness.children(item)):
                    items(item, path + (name,))
                elif harness.has_state(item, harness.pyatspi.STATE_ENABLED):
                    out.append(path + (name,))

    for top in harness.children(bar):
        name = harness.name_of(top).replace("&", "")
        if name and name not in SKIPPED_MENUS:
            items(top, (name,))
    return [path for path in out if tuple(path[:1] + path[-1:]) not in SKIPPED_ITEMS]


def work_area(p):
    return p.find("", role="layered pane", root=p.main_window())


def child_windows(p):
    return [c for c in harness.children(work_area(p)) if harness.role_of(c) == "frame"]


def own_windows(p):
    """The program's windows of their own other than the main window and a message box."""
    boxes = {id(b) for b, _, _ in p.message_boxes()}
    return [w for w in p.top_windows() if harness.role_of(w) != "frame" and id(w) not in boxes
            and harness.role_of(w) not in ("alert",)]


def opened_window(p, before_children, before_own):
    """The window the menu item opened (answering what it says on the way by its default button), or
    None when it opened none within OPENS_WITHIN seconds."""
    deadline = time.monotonic() + OPENS_WITHIN
    while True:
        p.check_alive()
        boxes = p.message_boxes()
        if boxes:
            p.answer(boxes[0][2], title=boxes[0][1])
            deadline = time.monotonic() + OPENS_WITHIN
            continue
        new = [w for w in child_windows(p) if w not in before_children]
        if new:
            return new[0], True
        new = [w for w in own_windows(p) if w not in before_own]
        if new:
            return new[0], False
        if time.monotonic() > deadline:
            return None, False
        time.sleep(harness.POLL)


def inside(rect, room):
    x, y, w, h = rect
    rx, ry, rw, rh = room
    return rx <= x and ry <= y and x + w <= rx + rw and y + h <= ry + rh


def scroll_parent(acc, window):
    """The scroll area of the window that holds acc, if any (the outermost below the window)."""
    found = None
    node = harness._safe(acc.get_parent)
    while node is not None and node != window:
        if harness.role_of(node) in ("scroll pane", "viewport"):
            found = node
        node = harness._safe(node.get_parent)
    return found


def out_of_sight(p, window, room):
    """What of the window a user cannot see without the work area's own scroll bars: the window itself
    when it does not lie inside `room`, and each button that lies neither inside the window nor inside
    a scroll area of it that does."""
    frame = harness.extents(window)
    if not inside(frame, room):
        return ["the window at %d,%d %dx%d" % frame]
    out = []
    for c in harness.walk(window):
        if harness.role_of(c) != "push button":
            continue
        at = harness.extents(c)
        if inside(at, frame):
            continue
        holder = scroll_parent(c, window)
        if holder is not None and inside(harness.extents(holder), frame):
            continue
        out.append("%r at %d,%d" % (harness.name_of(c) or "(no name)", at[0], at[1]))
    return out


def close_opened(p, window, child):
    if child:
        p.menu("Window", "Close All")
    else:
        p.activate_window(window)
        p.key("alt+F4")
    deadline = time.monotonic() + harness.BOUND
    while harness.showing(window) or (child and window in child_windows(p)):
        boxes = p.message_boxes()
        if boxes:  # "Save changes?": No drops what the window started; "Close the window anyway?": Yes
            text = boxes[0][2]
            p.answer(text, title=boxes[0][1], key="alt+n" if "Save changes" in text else "alt+y")
        if time.monotonic() > deadline:
            raise Failure("the window %r did not close" % harness.name_of(window))
        time.sleep(harness.POLL)


def windows_whole(run, menu):
    """Every window of the menu opened from it, one after the other: a child window inside the work area
    with the area unscrolled, a window of its own on the screen, every button of either inside it or
    inside a scroll area of it."""
    p = run.p
    main = p.main_window()
    mx, my, mw, mh = harness.extents(main)
    screen = (0, 0, mx + mw, my + mh)  # the main window fills the screen (maximized)
    failures = []
    opened = 0
    for path in menu_paths(p):
        if path[0] != menu:
            continue
        before_children, before_own = child_windows(p), own_windows(p)
        p.menu(*path)
        window, child = opened_window(p, before_children, before_own)
        if window is None:
            harness.log("opens no window here:", " > ".join(path))
            continue
        opened += 1
        p.settle(0.3)
        area = work_area(p)
        room = harness.extents(area) if child else screen
        missing = out_of_sight(p, window, room)
        if child:
            bars = [c for c in harness.children(area) if harness.role_of(c) == "scroll bar" and harness.showing(c)]
            if bars:
                missing.append("the work area scrolls (%d scroll bars)" % len(bars))
        if missing:
            failures.append("%s (%r): %s" % (" > ".join(path), harness.name_of(window), ", ".join(missing)))
        close_opened(p, window, child)
    if not opened:
        raise Failure("no window of the menu %s opened" % menu)
    if failures:
        raise Failure("windows not whole on a %dx%d screen:\n  %s" % (screen[2], screen[3], "\n  ".join(failures)))


# The menus of windows, each a scenario of its own (a failure names its menu, and the next menu starts
# the program afresh).
MENUS = ["Setup", "Sales", "Purchasing", "Inventory", "Accounting", "Payroll", "Tools"]


def whole_in(menu):
    def scenario(run):
        windows_whole(run, menu)
    scenario.__name__ = "windows_of_%s_whole" % menu.lower()
    scenario.__doc__ = "The windows of the %s menu whole on the screen (each opened, looked at, closed)." % menu
    return scenario


SCENARIOS = [whole_in(menu) for menu in MENUS]

GROUPS = [
    Group("screen_fit_laptop", [Scenario(fn, BOOKS, "laptop_") for fn in SCENARIOS]),
    high_density(Group("screen_fit", [Scenario(fn, BOOKS) for fn in SCENARIOS])),
]
