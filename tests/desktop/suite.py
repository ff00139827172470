"""The desktop suite: a bookkeeper's first day on a new company, by keys and by mouse, against the
built program on a real X display. Run through tests/desktop/run, which gives it the display, the
window manager and the accessibility bus."""

import argparse
import importlib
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
    return groups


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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--scenario", action="append", help="run only this scenario (repeatable)")
    parser.add_argument("--list", action="store_true", help="list the scenarios")
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "..", "build", "bin", "torvik"))
    parser.add_argument("--keep", action="store_true", help="keep each run's folder (its company file and log)")
    args = parser.parse_args()
    groups = all_groups()

    if args.list:
        for group in groups:
            print(group.name + ":")
            for s in group.scenarios:
                print("  " + s.name + "  " + s.doc)
        return 0

    known = known_failures()
    strict = os.environ.get("TORVIK_DESKTOP_STRICT") == "1"
    wanted = set(args.scenario or [])
    all_names = {s.name for g in groups for s in g.scenarios}
    unknown = wanted - all_names
    if unknown:
        print("no such scenario: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2

    root = os.environ.get("TORVIK_DESKTOP_TMP") or None
    binary = os.path.abspath(args.binary)
    passed = failed = expected = 0
    unexpected_passes = []
    t_start = time.monotonic()
    for group in groups:
        chosen = [s for s in group.scenarios if not wanted or s.name in wanted]
        if not chosen:
            continue
        if group.postgres and not os.environ.get("TORVIK_TEST_PG"):
            print("SKIP   %s: TORVIK_TEST_PG names no PostgreSQL server" % group.name, flush=True)
            continue
        run = scenarios.Run(binary, root, group, keep=args.keep)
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
                        unexpected_passes.append(s.name)
                        print("PASS   %s (%.1fs), listed as a known failure: take it off tests/desktop/known-failures"
                              % (s.name, took), flush=True)
                    else:
                        print("PASS   %s (%.1fs)" % (s.name, took), flush=True)
                    passed += 1
                    continue
                if s.name in known and not strict:
                    expected += 1
                    print("KNOWN  %s (%.1fs): %s" % (s.name, took, why), flush=True)
                else:
                    failed += 1
                    print("FAIL   %s (%.1fs): %s" % (s.name, took, why), flush=True)
                if run.folder:
                    # What the screen showed when it failed, to look at with any image viewer.
                    subprocess.run(["xwd", "-root", "-silent", "-out", os.path.join(run.folder, "screen.xwd")],
                                   timeout=harness.BOUND, check=False)
                    print("       its folder (the program's output, screen.xwd): %s" % run.folder, flush=True)
                if os.environ.get("TORVIK_DESKTOP_DUMP") and run.p is not None:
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
                # What failed may have left the program in any state: the next scenario starts it again.
                run.restart()
        finally:
            run.end()
    print("desktop: %d passed, %d failed, %d known failures (%.0fs)"
          % (passed, failed, expected, time.monotonic() - t_start), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
