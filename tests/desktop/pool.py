# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The suite's groups side by side: each group runs in a process of its own on a desktop of its own
(tests/desktop/session: its own X server, window manager and accessibility bus, its own folders and so
its own company files; a PostgreSQL company is named after the process that makes it), a few at once.
What a group prints is held until it has ended and then printed whole, so groups never interleave."""

import json
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# A group that runs longer than this has stopped, whatever its scenarios' own bounds say.
GROUP_BOUND = 900.0


def jobs_wanted(args):
    """How many groups run at once: --jobs, TORVIK_DESKTOP_JOBS, or two for each core this process may
    use, at most four. A group waits on the program for about half its time (measured: 28 minutes of
    the cores in 20 on two cores, four at once), so two a core keep the cores busy without a wait of
    the suite running out; more than four made the waits run out on a busy machine."""
    if args.jobs:
        return max(1, args.jobs)
    setting = os.environ.get("TORVIK_DESKTOP_JOBS", "").strip()
    if setting:
        try:
            return max(1, int(setting))
        except ValueError:
            print("desktop: TORVIK_DESKTOP_JOBS=%r is not a number; the default is used" % setting, file=sys.stderr)
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)
    return min(4, max(1, cores * 2))


def cost(group, chosen):
    """A guess of a group's length, for starting the longest first: its scenarios and what they build on
    (a fresh company for each group); a company on PostgreSQL takes longer to make."""
    needs = {n for s in chosen for n in s.needs}
    return (len(chosen) + len(needs)) * (1.5 if group.postgres else 1.0)


class Worker:
    def __init__(self, group, folder, args):
        self.group = group
        self.folder = folder
        self.result = os.path.join(folder, "result.json")
        self.log_path = os.path.join(folder, "output.log")
        os.makedirs(folder, exist_ok=True)
        cmd = ["bash", os.path.join(HERE, "session"), folder, sys.executable, os.path.join(HERE, "suite.py"),
               "--here", "--group", group.name, "--result", self.result, "--binary", os.path.abspath(args.binary)]
        for name in args.scenario or []:
            cmd += ["--scenario", name]
        if args.keep:
            cmd.append("--keep")
        self.log = open(self.log_path, "w")
        self.t0 = time.monotonic()
        # A session of its own: the group's every process (its X server, window manager, bus, program)
        # can be ended together.
        env = dict(os.environ)
        if group.screen:
            env["TORVIK_DESKTOP_SCREEN"] = group.screen
        self.proc = subprocess.Popen(cmd, stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     start_new_session=True, env=env)

    def done(self):
        return self.proc.poll() is not None

    def overdue(self):
        return time.monotonic() - self.t0 > GROUP_BOUND

    def stop(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait()

    def report(self, counts, stopped=False):
        """Prints the group's output whole and adds what it counted."""
        self.log.close()
        took = time.monotonic() - self.t0
        with open(self.log_path, errors="replace") as f:
            output = f.read()
        print("---- %s (%.0fs)" % (self.group.name, took))
        sys.stdout.write(output if output.endswith("\n") or not output else output + "\n")
        got = None
        try:
            with open(self.result) as f:
                got = json.load(f)
        except (OSError, ValueError):
            pass
        if stopped:
            print("FAIL   %s: the group did not end within %.0fs and was stopped" % (self.group.name, GROUP_BOUND))
        if got is None or stopped:
            if not stopped:
                print("FAIL   %s: the group ended with status %s before it had counted its scenarios"
                      % (self.group.name, self.proc.returncode))
            print("       its folder: %s" % self.folder)
            counts["failed"] += 1
        for key in ("passed", "failed", "expected"):
            counts[key] += (got or {}).get(key, 0)
        sys.stdout.flush()
        return got is not None and not stopped and not got.get("failed") and self.proc.returncode == 0


def run_side_by_side(groups, args):
    import suite
    todo = [(cost(group, chosen), group) for group, chosen in suite.chosen_groups(groups, args.scenario)]
    # The longest first: the last to start are the short ones, and the run ends close to together.
    todo = [g for _, g in sorted(todo, key=lambda t: -t[0])]
    jobs = min(jobs_wanted(args), max(1, len(todo)))
    root = os.environ.get("TORVIK_DESKTOP_TMP") or os.path.join("/tmp", "torvik-desktop-%d" % os.getpid())
    counts = {"passed": 0, "failed": 0, "expected": 0}
    t_start = time.monotonic()
    running = []
    rc = 0

    def stop_all(signum, frame):
        for w in running:
            w.stop()
        sys.exit(128 + signum)
    signal.signal(signal.SIGTERM, stop_all)
    signal.signal(signal.SIGINT, stop_all)

    if jobs > 1:
        print("desktop: %d groups, %d at once" % (len(todo), jobs), flush=True)
    while todo or running:
        while todo and len(running) < jobs:
            group = todo.pop(0)
            running.append(Worker(group, os.path.join(root, group.name), args))
        time.sleep(0.2)
        for w in list(running):
            stopped = False
            if not w.done():
                if not w.overdue():
                    continue
                w.stop()
                stopped = True
            running.remove(w)
            if not w.report(counts, stopped):
                rc = 1
    print(suite.summary(counts, time.monotonic() - t_start, ", %d at once" % jobs if jobs > 1 else ""), flush=True)
    return rc
