# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built program on a real X display, as a user does: real key and mouse events through
XTest (xdotool), controls found through the accessibility bus (AT-SPI), and the company file read
afterwards with sqlite3 -readonly (psql for a PostgreSQL company).

The checks every scenario gets from here:
  - the program is alive at every step (an exit or a crash fails the scenario at once);
  - a message box answered does not come back by itself (the same title and text shown again with no
    new key or click from the suite);
  - every wait is bounded: a window that does not appear or does not answer within BOUND seconds fails;
  - the values read back from the company file are the values typed (the scenarios' own checks).
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

# A window (or a call into the program through the accessibility bus) that takes longer than this has
# stopped answering.
BOUND = 10.0
POLL = 0.03
# How long an answered message box is watched for coming back by itself before the suite goes on.
SETTLE = 0.4

Atspi.set_timeout(int(BOUND * 1000), int(BOUND * 1000))


class Failure(Exception):
    """A check of the suite did not hold."""


def log(*parts):
    if os.environ.get("TORVIK_DESKTOP_VERBOSE"):
        now = time.time()
        print("   ", time.strftime("%H:%M:%S", time.localtime(now)) + ".%03d" % (now % 1 * 1000), *parts, flush=True)


def _safe(fn, default=None):
    try:
        return fn()
    except Exception:  # a defunct object (its window is gone) answers with an error
        return default


def name_of(acc):
    return _safe(acc.get_name, "") or ""


def role_of(acc):
    return _safe(acc.getRoleName, "") or ""


def children(acc):
    count = _safe(acc.get_child_count, 0) or 0
    out = []
    for i in range(count):
        c = _safe(lambda: acc.get_child_at_index(i))
        if c is not None:
            out.append(c)
    return out


def states(acc):
    # Read afresh: a control inside a part of a window that was hidden keeps its cached "showing".
    _safe(acc.clear_cache)
    return _safe(acc.getState)


def has_state(acc, state):
    s = states(acc)
    return bool(s and s.contains(state))


def showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


def walk(acc, depth=0, limit=40, only_showing=True):
    """Every descendant of acc (pre-order), the hidden ones left out when only_showing."""
    for c in children(acc):
        if only_showing and not showing(c):
            continue
        yield c
        if depth < limit:
            yield from walk(c, depth + 1, limit, only_showing)


def text_of(acc):
    t = _safe(acc.queryText)
    if t is None:
        return name_of(acc)
    return _safe(lambda: t.getText(0, -1), "") or ""


def focus_name(acc):
    """The name of the control that has the focus: a text box of many lines gives it to its page."""
    n = name_of(acc)
    if not n and role_of(acc) == "filler":
        parent = _safe(acc.get_parent)
        if parent is not None and role_of(parent) == "text":
            return name_of(parent)
    return n


def extents(acc):
    comp = acc.queryComponent()
    e = comp.getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


MENU_TREE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "frame", "MenuTree.cpp")


def _menu_tree():
    """[(level, text)] of the menus and their entries, as the program builds them."""
    nodes = []
    with open(MENU_TREE) as f:
        for m in re.finditer(r'\{Node::(Menu|Submenu|Item|Separator), (\d+), "\w+", "([^"]*)"', f.read()):
            nodes.append((m.group(1), int(m.group(2)), m.group(3)))
    return nodes


def _access_letters(texts):
    """The access key of each entry of one menu, given as the program gives them: the first letter of a
    word that no other entry uses, else any such letter."""
    used = set()
    for t in texts:
        if "&" in t:
            used.add(t[t.index("&") + 1].upper())
    out = {}
    for t in texts:
        if "&" in t:
            out[t.replace("&", "")] = t[t.index("&") + 1].lower()
            continue
        at = -1
        for second in (False, True):
            for i, c in enumerate(t):
                word = i == 0 or not t[i - 1].isalnum()
                if c.isalnum() and ord(c) < 128 and (second or word) and c.upper() not in used:
                    at = i
                    break
            if at >= 0:
                break
        if at >= 0:
            used.add(t[at].upper())
            out[t] = t[at].lower()
    return out


def menu_keys(*path):
    """The keys that choose a menu entry from the main window, without looking: Alt and the menu's
    letter, then each entry's letter."""
    nodes = _menu_tree()
    keys = []
    level, start, end = 0, 0, len(nodes)
    for depth, name in enumerate(path):
        siblings = []
        at = None
        for i in range(start, end):
            kind, lvl, text = nodes[i]
            if lvl != level or kind == "Separator":
                continue
            siblings.append(text)
            if text.replace("&", "") == name:
                at = i
        if at is None:
            raise Failure("no menu entry %r" % name)
        letter = _access_letters(siblings)[name]
        keys.append("<alt+%s>" % letter if depth == 0 else "<%s>" % letter)
        # The entries under it: up to the next one of its level or above.
        start, level = at + 1, level + 1
        end = next((i for i in range(start, len(nodes)) if nodes[i][1] < level), len(nodes))
    return keys


class Later:
    """A window found only where the scenario first reads anything (the window itself, the screen or the
    company): what is typed ahead goes on without waiting for it."""

    def __init__(self, program, find):
        self._find = find
        self._found = None
        self._finding = False
        program._later.append(self)

    def resolve(self):
        if self._found is None and not self._finding:
            self._finding = True
            try:
                self._found = self._find()
            finally:
                self._finding = False
        return self._found

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        return getattr(self.resolve(), name)

    # The window it stands for, compared as that window: a control's parent is never the stand-in itself
    # (a focus looked for inside the window would never be found there).
    def __eq__(self, other):
        if isinstance(other, Later):
            other = other.resolve()
        return self.resolve() == other

    def __hash__(self):
        return hash(self.resolve())


class Program:
    """One start of build/bin/torvik with a clean home, settings and store of its own."""

    def __init__(self, binary, workdir, extra_env=None, typed_ahead=False):
        self.binary = binary
        # Typed ahead: every key is sent at once, without waiting for the window it is meant for (the
        # focus in a box, a question shown): the program holds what comes early.
        self.typed_ahead = typed_ahead
        self._messages_read = 0  # how far the messages in the program's output are accounted for
        self._ahead = []  # (text, title) of the messages answered ahead, not checked yet
        self._syncing = False
        self._later = []  # the windows opened ahead, not looked for yet
        self.workdir = workdir
        self.home = os.path.join(workdir, "home")
        self.store = os.path.join(workdir, "companies")
        os.makedirs(self.home, exist_ok=True)
        os.makedirs(self.store, exist_ok=True)
        env = dict(os.environ)
        env.update(
            {
                "HOME": self.home,
                "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                "XDG_RUNTIME_DIR": os.path.join(workdir, "runtime"),
                "TORVIK_STORE_DIR": self.store,
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1",
                "QT_QPA_PLATFORM": "xcb",
                # Each message box shown is written to the program's output (typed_ahead reads it).
                "TORVIK_MESSAGE_LOG": "1",
            }
        )
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        env.update(extra_env or {})
        # The accessibility bus gives places in the program's own pixels (Qt's device-independent ones),
        # the X server takes the screen's: at a scale they differ by it.
        self.scale = float(env.get("QT_SCALE_FACTOR") or 1)
        self.log_path = os.path.join(workdir, "program.log")
        self._log = open(self.log_path, "w")
        self.proc = subprocess.Popen([binary], env=env, stdout=self._log, stderr=subprocess.STDOUT, cwd=workdir)
        # Input given by the suite: a message answered is only allowed back after more input.
        self.inputs = 0
        self.answered = []  # (title, text, inputs after the answer, the box)
        self._app = None
        # The focus as the program announces it: the states read from a tree can be stale (a table's
        # current cell says it is focused while the focus is elsewhere).
        self._focus = None
        self._listener = Atspi.EventListener.new(self._on_focus)
        self._listener.register("object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1 == 1 and _safe(event.source.get_process_id) == self.proc.pid:
            self._focus = event.source

    def pump(self):
        ctx = GLib.MainContext.default()
        while ctx.iteration(False):
            pass

    # ---- liveness ---------------------------------------------------------------------------------

    def check_alive(self):
        self.pump()
        rc = self.proc.poll()
        if rc is None:
            return
        if rc < 0:
            raise Failure("the program died of signal %s (%s); its output: %s"
                          % (-rc, signal.Signals(-rc).name, self.tail()))
        raise Failure("the program exited with status %s; its output: %s" % (rc, self.tail()))

    def tail(self, lines=15):
        self._log.flush()
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:]).strip() or "(none)"
        except OSError:
            return "(none)"

    def app(self):
        if self._app is not None and name_of(self._app):
            return self._app
        pid = self.proc.pid
        desk = Atspi.get_desktop(0)
        for a in children(desk):
            if _safe(a.get_process_id) == pid:
                self._app = a
                return a
        return None

    def ping(self):
        """A call that the program's event loop must answer: fails when it does not within BOUND."""
        app = self.app()
        t0 = time.monotonic()
        try:
            for w in children(app):
                w.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                break
        except gi.repository.GLib.Error as e:
            self.check_alive()
            raise Failure("the program did not answer within %ss (%s)" % (BOUND, e))
        if time.monotonic() - t0 > BOUND:
            raise Failure("the program took %.1fs to answer" % (time.monotonic() - t0))

    # ---- waiting ------------------------------------------------------------------------------------

    def wait_for(self, what, probe, bound=BOUND):
        """Polls probe() until it gives something; fails after bound seconds, or when the program dies
        or a message comes back by itself meanwhile."""
        # What is read comes after the questions answered ahead of it.
        self.answered_ahead(all_gone=False)
        deadline = time.monotonic() + bound
        while True:
            self.check_alive()
            self.check_no_repeat()
            try:
                found = probe()
            except Failure:
                raise
            except Exception:  # a control gone while it was read
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                self.ping()
                raise Failure("%s did not come within %ss; windows: %s" % (what, bound, self.describe()))
            time.sleep(POLL)

    def top_windows(self):
        app = self.app()
        if app is None:
            return []
        return [w for w in children(app) if showing(w)]

    def describe(self):
        out = ["message %r: %r" % (t, x) for _, t, x in self.message_boxes()]
        for w in self.top_windows():
            out.append("%s %r" % (role_of(w), name_of(w)))
            for c in walk(w, limit=2):
                if role_of(c) == "frame":
                    out.append("  subwindow %r" % name_of(c))
        return "; ".join(out) or "(none)"

    def main_window(self):
        return self.wait_for("the main window", lambda: next(
            (w for w in self.top_windows() if role_of(w) == "frame"), None))

    # ---- message boxes ------------------------------------------------------------------------------

    def message_boxes(self):
        """(acc, title, text) of every message box showing."""
        out = []
        for w in self.top_windows():
            if role_of(w) not in ("alert", "dialog"):
                continue
            labels = [text_of(c) for c in walk(w) if role_of(c) == "label"]
            buttons = [c for c in walk(w) if role_of(c) == "push button"]
            if role_of(w) == "alert" or (labels and buttons and not any(
                    role_of(c) in ("text", "table") for c in walk(w))):
                out.append((w, name_of(w), "\n".join(t for t in labels if t)))
        return out

    def check_no_repeat(self):
        if not self.answered:
            return
        boxes = self.message_boxes()
        for entry in self.answered:
            if entry["inputs"] != self.inputs:
                continue  # the suite has given input since: the same message may be said again
            same = [b for b, t, x in boxes if (t, x) == (entry["title"], entry["text"])]
            if not same:
                entry["gone"] = True
                continue
            # The box answered may still be closing; once it went, or when another box says the same,
            # it came back by itself. (Qt may give a new box the accessible object of the one before.)
            if entry["gone"] or any(b is not entry["box"] for b in same):
                raise Failure("the message %r (%r) came back by itself after it was answered"
                              % (entry["text"].splitlines()[0], entry["title"]))

    def message(self, containing="", title=None, bound=BOUND):
        """Waits for a message box whose text contains `containing` (and of that title)."""
        def probe():
            for box in self.message_boxes():
                if containing in box[2] and (title is None or box[1] == title):
                    return box
            return None
        return self.wait_for("a message %r" % (containing or title), probe, bound)

    def answer(self, containing="", key="Return", title=None, click=None):
        """Answers the message box by a key (or a click on the named button), then watches that it goes
        and does not come back by itself."""
        if self.typed_ahead and not click:
            return self._answer_ahead(containing, key, title)
        box, btitle, btext = self.message(containing, title)
        log("message %r: %r -> %s" % (btitle, btext, click or key))
        self.activate_window(box)
        if click:
            self.click(self.find(click, role="push button", root=box))
        else:
            self.key(key)
        entry = {"title": btitle, "text": btext, "inputs": self.inputs, "box": box, "gone": False}
        self.answered.append(entry)
        del self.answered[:-20]
        self.wait_for("the message %r to go after it was answered" % btext, lambda: entry["gone"] or None)
        self._read_through(btitle, btext)
        self.settle()
        return btext

    def _read_through(self, title, text):
        """The messages said are accounted for up to the one answered: one that the answer brought on (Save's
        check after Yes to "Save changes?") is said already, and is still to be read by the next answer."""
        said = self.messages_said()
        for at in range(self._messages_read, len(said)):
            # The box's text as the accessibility bus gives it may hold what the output writes and more.
            if said[at][0] == title and (said[at][1] in text or text in said[at][1]):
                self._messages_read = at + 1
                return
        self._messages_read = len(said)

    def _answer_ahead(self, containing, key, title):
        """The answer's key sent in the burst, before the message shows, with no wait for it: that the
        message was shown (the program's output says so) and went by that key is checked at the end
        (answered_ahead)."""
        log("answer %r ahead -> %s" % (containing, key))
        self.burst("<%s>" % key)
        self._ahead.append((containing, title))
        return containing

    def answered_ahead(self, all_gone=True):
        """Before what is read next (the screen, the company), and at the end: each message answered
        ahead was shown, in the order answered, and is gone (a key the program dropped leaves its
        message up); at the end no message is showing at all."""
        if self._syncing:
            return
        self._syncing = True
        try:
            self._answered_ahead(all_gone)
            later, self._later = self._later, []
            for window in later:
                window.resolve()
        finally:
            self._syncing = False

    def _answered_ahead(self, all_gone):
        def said():
            at = self._messages_read
            found = self.messages_said()
            for containing, title in self._ahead:
                while at < len(found) and not (containing in found[at][1] and (title is None or found[at][0] == title)):
                    at += 1
                if at == len(found):
                    return None
                at += 1
            return at
        if self._ahead:
            what = ", ".join(repr(c or t) for c, t in self._ahead)
            start = self._messages_read
            self._messages_read = self.wait_for("the messages answered ahead (%s)" % what, said)
            answered = set(self.messages_said()[start:self._messages_read])
            self._ahead = []
            # The box's text as the accessibility bus gives it may hold what the output writes and more.
            self.wait_for("the messages answered ahead to go (%s)" % what, lambda: not any(
                t == at and (ax in x or x in ax) for _, t, x in self.message_boxes() for at, ax in answered) or None)
        if all_gone:
            self.wait_for("every message answered", lambda: not self.message_boxes() or None)

    def last_said(self, containing):
        """The whole text of the last message said that holds `containing` (one answered ahead is read
        once it has been said)."""
        self.answered_ahead(all_gone=False)
        return next((x for _, x in reversed(self.messages_said()) if containing in x), "")

    def messages_said(self, kind="torvik-message"):
        """(title, text) of every message box the program has shown, in order (its output); with
        kind="torvik-note", of every notice said in a window's own line instead."""
        self._log.flush()
        out = []
        try:
            with open(self.log_path, errors="replace") as f:
                for line in f:
                    parts = line.rstrip("\n").split("\t")
                    if len(parts) == 3 and parts[0] == kind:
                        out.append(tuple(re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), p)
                                         for p in parts[1:]))
        except OSError:
            pass
        return out

    def noted(self, text, window=None):
        """Waits until a window has said `text` in its own line (not in a box that would take the keys
        typed for the window); with the window given, the line is read there too."""
        self.wait_for("the notice %r in its window" % text, lambda: any(
            text == x for _, x in self.messages_said("torvik-note")) or None)
        if window is not None:
            self.find(text, role="label", root=window)

    def burst(self, *parts):
        """A whole scenario's keys in one stream, as a typist sends them, with no wait for any window,
        question or list: a part in angle brackets is a key ("<Tab>", "<alt+y>"), any other part is
        text (typed at 15 ms a key). Each part follows the one before as soon as it is sent."""
        log("burst", parts)
        for part in parts:
            if part.startswith("<") and part.endswith(">") and len(part) > 2:
                self.xdotool("key", "--clearmodifiers", part[1:-1])
            else:
                self.xdotool("type", "--delay", "15", "--clearmodifiers", part)

    def settle(self, seconds=SETTLE):
        """Watches a short while for a message coming back by itself or the program dying."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.check_alive()
            self.check_no_repeat()
            time.sleep(POLL)

    def no_message(self):
        boxes = self.message_boxes()
        if boxes:
            raise Failure("unexpected message %r (%r)" % (boxes[0][2], boxes[0][1]))

    # ---- finding controls ---------------------------------------------------------------------------

    def find(self, name, role=None, root=None, bound=BOUND, exact=True):
        def probe():
            roots = [root] if root is not None else self.top_windows()
            for r in roots:
                for c in walk(r):
                    n = name_of(c)
                    if (n == name if exact else name in n) and (role is None or role_of(c) == role):
                        return c
            return None
        return self.wait_for("%s %r" % (role or "control", name), probe, bound)

    def subwindow(self, title, bound=BOUND):
        """The MDI window of that caption."""
        return self.find(title, role="frame", root=self.main_window(), bound=bound)

    def dialog(self, title, bound=BOUND):
        return self.wait_for("the window %r" % title, lambda: next(
            (w for w in self.top_windows() if name_of(w) == title), None), bound)

    def focused(self, strict=False):
        """The control with the keyboard focus, as the program last announced it (read after the
        questions answered ahead of it and the windows opened ahead); strict, a table's cell announced
        counts only with its table, as in the tree."""
        self.answered_ahead(all_gone=False)
        self.pump()
        f = self._focus
        if f is not None and role_of(f) != "frame" and has_state(f, pyatspi.STATE_FOCUSED) and not (
                strict and self._stale_cell(f)):
            return f
        # A window given the focus back (a message box answered) need not announce the control that
        # takes it again: the active window's tree tells, its innermost focused control (a table's
        # current cell says it is focused even when the table is not: it counts only with its table).
        found = None
        for w in self.top_windows():
            if not has_state(w, pyatspi.STATE_ACTIVE):
                continue
            for c in walk(w):
                if not has_state(c, pyatspi.STATE_FOCUSED) or role_of(c) == "frame":
                    continue
                if self._stale_cell(c):
                    continue
                found = c
        return found

    @staticmethod
    def _stale_cell(acc):
        """A table's current cell says it is focused even when the table is not (Setup Employee's grid,
        refilled under a question, announces its cell while Name has the focus)."""
        return role_of(acc) == "table cell" and not has_state(_safe(acc.get_parent), pyatspi.STATE_FOCUSED)

    def wait_focus(self, name, role=None, bound=BOUND):
        if self.typed_ahead:
            return None  # what is typed next goes there when the window gets there
        def probe():
            f = self.focused()
            return f if f is not None and focus_name(f) == name and (role is None or role_of(f) == role) else None
        return self.wait_for("the focus in %r" % name, probe, bound)

    def tab_to(self, matches, what, key="Tab", limit=60):
        """Presses Tab (or `key`) until the focus is in a control that matches(acc)."""
        return self._tab_to(matches, what, key, limit)[0]

    def tab_on(self, count, matches, what, key="Tab"):
        """Tab (or `key`) pressed `count` times, to a control that matches(acc). Typed ahead, the keys go
        at once with no look at the focus between them (what is read next shows where they led);
        otherwise each is watched, and the count is checked, so that the one typed ahead stays true."""
        if self.typed_ahead:
            if count:
                self.burst(*["<%s>" % key] * count)
            return None
        f, pressed = self._tab_to(matches, what, key, strict=True)
        if pressed != count:
            raise Failure("%s is %d presses of %s on, not %d" % (what, pressed, key, count))
        return f

    def _tab_to(self, matches, what, key, limit=60, strict=False):
        for pressed in range(limit):
            f = self.focused(strict)
            if f is not None and matches(f):
                return f, pressed
            before = f
            self.key(key)
            # The focus moves (or stays, in a window of one stop): either way the program answered.
            deadline = time.monotonic() + 1.0
            while time.monotonic() < deadline:
                self.check_alive()
                self.check_no_repeat()
                f = self.focused(strict)
                if f is not None and f is not before:
                    break
                time.sleep(POLL)
        raise Failure("%s never took the focus by %s" % (what, key))

    def tab_to_name(self, name, role=None, key="Tab"):
        return self.tab_to(lambda f: focus_name(f) == name and (role is None or role_of(f) == role),
                           "the control %r" % name, key)

    def gone(self, acc, what):
        self.wait_for("%s to close" % what, lambda: (not showing(acc)) or None)

    # ---- input --------------------------------------------------------------------------------------

    def xdotool(self, *args):
        self.check_alive()
        try:
            subprocess.run(["xdotool", *args], check=True, timeout=BOUND)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool %s did not finish within %ss" % (" ".join(args), BOUND))
        self.inputs += 1

    def key(self, *keys):
        for k in keys:
            log("key", k)
            self.xdotool("key", "--clearmodifiers", k)

    def type(self, text):
        log("type", repr(text))
        self.xdotool("type", "--delay", "15", "--clearmodifiers", text)

    def on_screen(self, x, y):
        """The screen's pixel at the place (x, y) the accessibility bus gives."""
        return int(x * self.scale), int(y * self.scale)

    def click(self, acc, dx=None, dy=None, button=1):
        x, y, w, h = extents(acc)
        px, py = self.on_screen(x + (w / 2 if dx is None else dx), y + (h / 2 if dy is None else dy))
        log("click", role_of(acc), repr(name_of(acc)), px, py)
        # No --sync: it waits for a motion, and there is none when the pointer is there already.
        self.xdotool("mousemove", str(px), str(py), "click", str(button))

    def click_title_bar_close(self, frame):
        """A click on the close button of the title bar of a window inside the main window (Qt draws it)."""
        px, py = self.on_screen(*title_bar_close_point(frame))
        log("click the title bar's close button of %r" % name_of(frame), px, py)
        self._click_at(px, py)

    def click_window_manager_close(self, window):
        """A click on the window manager's close button of a window of its own."""
        self.activate_window(window)
        px, py = window_manager_close_point(self.active_x_window())
        log("click the window manager's close button of %r" % name_of(window), px, py)
        self._click_at(px, py)

    def _click_at(self, px, py):
        # A move there and then the click: a title bar learns which of its buttons is under the pointer as
        # the pointer comes (one already there would not move).
        self.xdotool("mousemove", str(px - 20), str(py))
        self.xdotool("mousemove", str(px), str(py))
        self.xdotool("click", "1")

    def active_x_window(self):
        out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, timeout=BOUND)
        if out.returncode != 0 or not out.stdout.strip():
            raise Failure("no X window has the focus: %s" % out.stderr.strip())
        return out.stdout.strip()

    def activate_window(self, acc):
        """Waits until the window manager has given the window the focus (keys go to it then)."""
        self.wait_for("the window %r to take the focus" % name_of(acc),
                      lambda: has_state(acc, pyatspi.STATE_ACTIVE) or None)

    def menu(self, *path, by_mouse=False):
        """Chooses a menu item of the main window: Alt+access key and arrows, or clicks."""
        main = self.main_window()
        bar = next(c for c in walk(main, limit=2) if role_of(c) == "menu bar")
        top = next((c for c in children(bar) if name_of(c) == path[0]), None)
        if top is None:
            raise Failure("no menu %r" % path[0])
        if by_mouse:
            self._open_menu(top, lambda: self.click(top))
            node = top
            for name in path[1:]:
                popup = self.wait_for("the menu %r" % name_of(node), lambda: next(
                    (c for c in children(node) if role_of(c) == "popup menu" and showing(c)), None))
                item = self.wait_for("the menu item %r" % name, lambda: next(
                    (c for c in children(popup) if name_of(c) == name and showing(c)), None))
                self.click(item)
                node = item
            return
        if self.typed_ahead:
            # As a typist chooses it: the access keys at once, no wait for any menu to open.
            self.burst(*menu_keys(*path))
            return
        # Keys go to the window that has the focus: just after a message box goes the window manager
        # may not have handed it back to the main window yet, and an access key sent then is lost.
        self.activate_window(main)
        self._open_menu(top, lambda: self.key("alt+" + self._access_key(path[0])))
        node = top
        for name in path[1:]:
            popup = self.wait_for("the menu %r" % name_of(node), lambda: next(
                (c for c in children(node) if role_of(c) == "popup menu" and showing(c)), None))
            items = [c for c in children(popup) if role_of(c) != "separator"]
            target = next((c for c in items if name_of(c) == name), None)
            if target is None:
                raise Failure("no menu item %r under %r" % (name, name_of(node)))
            if not has_state(target, pyatspi.STATE_ENABLED):
                raise Failure("the menu item %r is disabled" % name)
            for _ in range(len(items) + 1):
                sel = next((c for c in items if has_state(c, pyatspi.STATE_SELECTED)
                            or has_state(c, pyatspi.STATE_FOCUSED)), None)
                if sel is not None and name_of(sel) == name:
                    break
                self.key("Down")
                self.wait_for("the menu selection to move", lambda: next(
                    (c for c in items if c is not sel and (has_state(c, pyatspi.STATE_SELECTED)
                                                           or has_state(c, pyatspi.STATE_FOCUSED))), None))
            else:
                raise Failure("the menu item %r was never selected" % name)
            self.key("Right" if name != path[-1] else "Return")
            node = target

    def _open_menu(self, top, act):
        """Opens a menu of the menu bar. Just after the main window shows, the window manager may not
        have handed it the keys yet: a menu that does not open is asked for again, a few times. No Esc
        is sent between the tries: when the access key was lost it reaches the window under the menu,
        which may close or ask over typed work."""
        def popup():
            return next((c for c in children(top) if role_of(c) == "popup menu" and showing(c)), None)
        for _ in range(3):
            act()
            try:
                return self.wait_for("the menu %r" % name_of(top), popup, bound=3.0)
            except Failure:
                self.check_alive()
                self.no_message()
        return self.wait_for("the menu %r" % name_of(top), popup)

    ACCESS_KEYS = {"File": "f", "Setup": "s", "Sales": "l", "Purchasing": "p", "Inventory": "i",
                   "Accounting": "a", "Payroll": "y", "Reports": "r", "Tools": "t", "Window": "w", "Help": "h"}

    def _access_key(self, title):
        return self.ACCESS_KEYS[title]

    def pixels(self, acc):
        """What the screen shows inside acc, as raw bytes (xwd of the root window, cut to acc)."""
        x, y = self.on_screen(*extents(acc)[:2])
        w, h = self.on_screen(*extents(acc)[2:])
        try:
            raw = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True, timeout=BOUND).stdout
        except subprocess.TimeoutExpired:
            raise Failure("xwd did not finish within %ss" % BOUND)
        fields = struct.unpack(">25I", raw[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
        start = header_size + ncolors * 12
        step = bits_per_pixel // 8
        x0, x1 = max(0, x), min(width, x + w)
        rows = []
        for row in range(max(0, y), min(height, y + h)):
            line = start + row * bytes_per_line
            rows.append(raw[line + x0 * step:line + x1 * step])
        return b"".join(rows)

    # ---- ending -------------------------------------------------------------------------------------

    def kill(self):
        _safe(lambda: self._listener.deregister("object:state-changed:focused"))
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self._log.close()


# Within a title bar the buttons sit at its right end, the close button last: a square about as tall as
# the bar (Qt's styles and openbox's themes alike). Its middle, from the bar's right end, in bar heights.
CLOSE_FROM_RIGHT = 0.5


def form_inside(frame):
    """The part of a window inside the main window below its title bar: its largest child (the form)."""
    parts = [c for c in children(frame) if showing(c)] or children(frame)
    if not parts:
        raise Failure("the window %r shows nothing inside it" % name_of(frame))
    return max(parts, key=lambda c: extents(c)[2] * extents(c)[3])


def title_bar_close_point(frame):
    """Where the close button of a window's title bar is, for a window inside the main window: the bar is
    what lies between the window's top and its form's top; its right end is the form's right end."""
    _, top, _, _ = extents(frame)
    x, y, w, _ = extents(form_inside(frame))
    bar = y - top
    if bar < 8 or bar > 60:
        raise Failure("the window %r has no title bar of its own (%d pixels above its form): maximized?"
                      % (name_of(frame), bar))
    return int(x + w - bar * CLOSE_FROM_RIGHT), int(top + bar / 2)


def window_manager_close_point(window):
    """Where the window manager's close button of an X window is: at the right end of its frame's title
    bar, the frame's borders being what the window manager states in _NET_FRAME_EXTENTS."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=BOUND).stdout
    field = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in info.splitlines()) if v}
    try:
        x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
        width = int(field["Width"])
    except (KeyError, ValueError):
        raise Failure("xwininfo does not know the window %s: %r" % (window, info))
    frame = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True,
                           timeout=BOUND).stdout
    numbers = [int(n) for n in re.findall(r"\d+", frame.partition("=")[2])]
    if len(numbers) != 4 or numbers[2] < 8:
        raise Failure("the window manager gives the window no title bar (%r)" % frame.strip())
    _, right, top, _ = numbers
    return int(x + width + right - top * CLOSE_FROM_RIGHT), int(y - top / 2)


def parse_pg(connection):
    """The server, user and password of a connection string "Data Source=h:p;User ID=u;Password=p"."""
    parts = dict(p.split("=", 1) for p in connection.split(";") if "=" in p)
    return {"server": parts.get("Data Source", ""), "user": parts.get("User ID", ""),
            "password": parts.get("Password", "")}


class Store:
    """Reads a company's data, never writing it: its SQLite file with sqlite3 -readonly, or its
    PostgreSQL database with psql in a read-only transaction."""

    def __init__(self, program, database, pg=None):
        self.program = program
        self.database = database
        self.pg = pg
        self.path = os.path.join(program.store, database + ".torvik")

    def exists(self):
        self.program.answered_ahead(all_gone=False)
        if self.pg:
            return self.rows("SELECT 1") == [["1"]]
        return os.path.exists(self.path)

    def _pg_conninfo(self, database):
        host, _, port = self.pg["server"].partition(":")
        return "host=%s port=%s user=%s password=%s dbname=%s" % (
            host, port or "5432", self.pg["user"], self.pg["password"], database)

    def rows(self, sql):
        # What is stored is read after the questions answered ahead of it.
        self.program.answered_ahead(all_gone=False)
        if self.pg:
            # The program names tables and columns in brackets; on PostgreSQL they are quoted, in lower case.
            pg_sql = re.sub(r"\[([^\]]*)\]", lambda m: '"%s"' % m.group(1).lower(), sql)
            cmd = ["psql", "-X", "-q", "-At", "-F", "\t", "-v", "ON_ERROR_STOP=1",
                   "-c", "SET default_transaction_read_only = on", "-c", pg_sql, self._pg_conninfo(self.database)]
        else:
            cmd = ["sqlite3", "-readonly", "-separator", "\t", self.path, sql]
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=BOUND)
        if r.returncode != 0:
            raise Failure("%s refused %r: %s" % (cmd[0], sql, r.stderr.strip()))
        return [line.split("\t") for line in r.stdout.splitlines()]

    def value(self, sql):
        rows = self.rows(sql)
        return rows[0][0] if rows else None

    def drop(self):
        """Drops a PostgreSQL company made by the suite."""
        if not self.pg:
            return
        subprocess.run(["psql", "-X", "-q", "-c", 'DROP DATABASE IF EXISTS "%s" WITH (FORCE)' % self.database,
                        self._pg_conninfo("postgres")], capture_output=True, timeout=BOUND)


def scratch_dir(root):
    return tempfile.mkdtemp(prefix="torvik-desktop-", dir=root)


def remove(path):
    shutil.rmtree(path, ignore_errors=True)


def dump(p, root=None, limit=14):
    """Prints the showing controls of the program's windows (for writing a scenario)."""
    roots = [root] if root is not None else p.top_windows()
    for r in roots:
        print(role_of(r), repr(name_of(r)))

        def rec(a, d):
            for c in children(a):
                if not showing(c):
                    continue
                focus = " FOCUSED" if has_state(c, pyatspi.STATE_FOCUSED) else ""
                off = "" if has_state(c, pyatspi.STATE_ENABLED) else " (disabled)"
                t = text_of(c) if role_of(c) in ("text", "label") else ""
                shown = " = %r" % t if t and t != name_of(c) else ""
                print("  " * d + "%s %r%s%s%s" % (role_of(c), name_of(c), shown, focus, off))
                if d < limit:
                    rec(c, d + 1)
        rec(r, 1)
