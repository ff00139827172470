# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop suite: a bookkeeper's first day on a new company, by keys and by mouse, against the
built program on a real X display. Run through tests/desktop/run: its groups side by side, each in a
process of its own on a desktop of its own (pool.py, tests/desktop/session); with --here, one after the
other in this process, on the display, window manager and accessibility bus it was given."""

import argparse
import importlib
import json
import subprocess
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import scenarios  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def all_groups():
    """The groups of scenarios.py, then those of each scenarios_*.py beside it (in name order): a day's
    work of one area lives in a file of its own and builds on the helpers of scenarios.py."""
    groups = list(scenarios.GROUPS)
    for name in sorted(os.listdir(HERE)):
        if name.startswith("scenarios_") and name.endswith(".py"):
            groups += importlib.import_module(name[:-3]).GROUPS
    return groups + typed_ahead_twins(groups)


def typed_ahead_twins(groups):
    """The keys groups once more with every key typed ahead ("ahead_" before their names): what the
    program does with keys that come before the window is ready for them. TORVIK_DESKTOP_TYPED_AHEAD=0
    leaves them out."""
    if os.environ.get("TORVIK_DESKTOP_TYPED_AHEAD") == "0":
        return []
    return [scenarios.typed_ahead(g) for g in groups
            if g.name.endswith("_keys") and not g.postgres and not g.typed_ahead]


def known_failures():
    """Scenarios that fail on purpose until their fault is mended: tests/desktop/known-failures, one
    name a line. TORVIK_DESKTOP_STRICT=1 counts their failures too."""
    names = set()
    with open(os.path.join(HERE, "known-failures")) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                names.add(line)
    return names


def run_here(groups, args):
    """Runs the chosen scenarios of these groups one after the other in this process, on the display and
    the accessibility bus it was given. With --result, writes what it counted there (for pool.py)."""
    known = known_failures()
    strict = os.environ.get("TORVIK_DESKTOP_STRICT") == "1"
    root = os.environ.get("TORVIK_DESKTOP_TMP") or None
    binary = os.path.abspath(args.binary)
    counts = {"passed": 0, "failed": 0, "expected": 0}
    t_start = time.monotonic()
    for group, chosen in chosen_groups(groups, args.scenario):
        run_group(group, chosen, binary, root, args.keep, known, strict, counts)
    if args.result:
        with open(args.result, "w") as f:
            json.dump(counts, f)
    else:
        print(summary(counts, time.monotonic() - t_start), flush=True)
    return 1 if counts["failed"] else 0


def chosen_groups(groups, scenario_names):
    """(group, its scenarios chosen) of each group with a scenario named (every one when none is); a
    group on PostgreSQL is said to be skipped when TORVIK_TEST_PG names no server."""
    wanted = set(scenario_names or [])
    out = []
    for group in groups:
        chosen = [s for s in group.scenarios if not wanted or s.name in wanted]
        if not chosen:
            continue
        if group.postgres and not os.environ.get("TORVIK_TEST_PG"):
            print("SKIP   %s: TORVIK_TEST_PG names no PostgreSQL server" % group.name, flush=True)
            continue
        out.append((group, chosen))
    return out


def summary(counts, seconds, extra=""):
    return "desktop: %d passed, %d failed, %d known failures (%.0fs%s)" % (
        counts["passed"], counts["failed"], counts["expected"], seconds, extra)


def run_group(group, chosen, binary, root, keep, known, strict, counts):
    run = scenarios.Run(binary, root, group, keep=keep)
    try:
        for s in chosen:
            t0 = time.monotonic()
            try:
                run.prepare(s)
                s.fn(run)
                run.after_scenario()
                ok, why = True, ""
            except harness.Failure as e:
                ok, why = False, str(e)
            except Exception:
                ok, why = False, traceback.format_exc()
            took = time.monotonic() - t0
            if ok:
                if s.name in known:
                    print("PASS   %s (%.1fs), listed as a known failure: take it off tests/desktop/known-failures"
                          % (s.name, took), flush=True)
                else:
                    print("PASS   %s (%.1fs)" % (s.name, took), flush=True)
                counts["passed"] += 1
                continue
            if s.name in known and not strict:
                counts["expected"] += 1
                print("KNOWN  %s (%.1fs): %s" % (s.name, took, why), flush=True)
            else:
                counts["failed"] += 1
                print("FAIL   %s (%.1fs): %s" % (s.name, took, why), flush=True)
            if run.folder:
                # What the screen showed when it failed, to look at with any image viewer.
                subprocess.run(["xwd", "-root", "-silent", "-out", os.path.join(run.folder, "screen.xwd")],
                               timeout=harness.BOUND, check=False)
                print("       its folder (the program's output, screen.xwd): %s" % run.folder, flush=True)
            if os.environ.get("TORVIK_DESKTOP_DUMP") and run.p is not None:
                dump_focus(run)
            # What failed may have left the program in any state: the next scenario starts it again.
            run.restart()
    finally:
        run.end()


def dump_focus(run):
    """Prints where the focus is and what the program's windows show (TORVIK_DESKTOP_DUMP=1)."""
    try:
        f = run.p.focused()
        chain = []
        while f is not None and len(chain) < 8:
            chain.append("%s %r%s" % (harness.role_of(f), harness.name_of(f),
                                      "" if harness.showing(f) else " (hidden)"))
            f = harness._safe(f.get_parent)
        print("focus:", " < ".join(chain))
        harness.dump(run.p)
    except Exception:
        traceback.print_exc()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--scenario", action="append", help="run only this scenario (repeatable)")
    parser.add_argument("--list", action="store_true", help="list the scenarios")
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "..", "build", "bin", "torvik"))
    parser.add_argument("--keep", action="store_true", help="keep each run's folder (its company file and log)")
    parser.add_argument("--jobs", type=int, help="groups run at once (TORVIK_DESKTOP_JOBS; by default two a core, at most 4)")
    parser.add_argument("--here", action="store_true",
                        help="run the groups one after the other in this process, on its display and bus")
    parser.add_argument("--group", action="append", help=argparse.SUPPRESS)
    parser.add_argument("--result", help=argparse.SUPPRESS)
    args = parser.parse_args()
    groups = all_groups()

    if args.list:
        for group in groups:
            print(group.name + ":")
            for s in group.scenarios:
                print("  " + s.name + "  " + s.doc)
        return 0

    all_names = {s.name for g in groups for s in g.scenarios}
    unknown = set(args.scenario or []) - all_names
    if unknown:
        print("no such scenario: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    if args.group:
        groups = [g for g in groups if g.name in args.group]
    if args.here:
        return run_here(groups, args)
    import pool
    return pool.run_side_by_side(groups, args)


if __name__ == "__main__":
    sys.exit(main())
