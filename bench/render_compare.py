#!/usr/bin/env python3
"""Time to verdict on pages whose outage list is written by script, whole process.

Runs, on the render test fixtures served from 127.0.0.1, in the same run:
brownhorn-check (its automatic rule: static pass, then a render in a browser started for
it, which ends when a code shows or the page settles); headless Chromium --dump-dom with
a search of the dump; and the same render with a fixed 5 s wait after the load instead of
the settle rule. For each it reports the median wall time, the CPU seconds and the peak
PSS of the whole process tree (the browser's included), and whether the code was found.
Then the cost of a watch that checks a script page without the code every 30 s, in CPU
seconds per hour: a browser started for each render, against one browser kept for the
whole watch. With --previous, static pages are also timed with an older brownhorn-check,
for the ratio against it.

usage: bench/render_compare.py BUILD_DIR [--previous OLD_BROWNHORN_CHECK] [--runs N]
                               [--static-only] [--watch-checks N]
"""
import argparse
import ctypes
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from headless_chromium import chromium_binary, dump_dom_command

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "tests", "render", "fixture_server.py")
SCRIPT_PAGES = ["/fetch-list", "/timer-list", "/raf-list", "/slow-api", "/clock", "/frame"]
STATIC_PAGES = ["/static", "/static-large"]
LISTED, ABSENT = "B7", "X9"
PR_SET_CHILD_SUBREAPER = 36
MIB = 1 << 20


def descendants(root, skip):
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
    found, frontier = set(), {root}
    while frontier:
        frontier = {pid for pid, ppid in parents.items() if ppid in frontier} - found - skip
        found |= frontier
    return found


def pss(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


class TreeSampler(threading.Thread):
    """The peak of the summed PSS of this process's descendants, the server left out."""

    def __init__(self, skip):
        super().__init__(daemon=True)
        self.skip, self.peak, self.running = skip, 0, True

    def run(self):
        me = os.getpid()
        while self.running:
            self.peak = max(self.peak, sum(pss(p) for p in descendants(me, self.skip)))
            time.sleep(0.01)


def reap_all(skip):
    """Waits for every descendant but the server, so that their CPU time is counted."""
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            while True:
                pid, _ = os.waitpid(-1, os.WNOHANG)
                if pid == 0:
                    break
        except ChildProcessError:
            pass
        if not descendants(os.getpid(), skip):
            return
        time.sleep(0.02)


def run_once(argv, env, skip):
    """Wall seconds, CPU seconds and peak PSS of the tree, and the output."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    sampler = TreeSampler(skip)
    sampler.start()
    start = time.perf_counter()
    done = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    sampler.running = False
    sampler.join()
    reap_all(skip)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, sampler.peak, done.returncode, done.stdout.decode("utf-8", "replace")


def measure(argv, env, skip, runs, found):
    results = [run_once(argv, env, skip) for _ in range(runs)]
    return {
        "wall": statistics.median(r[0] for r in results),
        "cpu": statistics.median(r[1] for r in results),
        "pss": max(r[2] for r in results),
        "found": all(found(r[3], r[4]) for r in results),
    }


def row(name, page, code, m):
    print(f"{page:14} {code:3} {name:22} {m['wall']:7.3f} s {m['cpu']:6.2f} CPU-s "
          f"{m['pss'] / MIB:7.1f} MiB  {'found' if m['found'] else 'not found'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--previous", help="an older brownhorn-check, for static pages")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--static-only", action="store_true", help="only the static pages")
    parser.add_argument("--watch-checks", type=int, default=4,
                        help="checks of the watch kept in one browser (30 s apart)")
    args = parser.parse_args()
    check = os.path.join(args.build, "app", "check", "brownhorn-check")
    render = os.path.join(args.build, "bench", "brownhorn_render_bench")
    for tool in (check, render):
        if not os.access(tool, os.X_OK):
            sys.exit(f"missing {tool}: build first")
    have_chromium = bool(chromium_binary())
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot become the subreaper of the measured processes")
    env = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
    env.update(BROWNHORN_RENDER_TEST_MODE="1")

    server = subprocess.Popen([sys.executable, SERVER], stdout=subprocess.PIPE)
    skip = {server.pid}
    port = int(server.stdout.readline())
    work = tempfile.mkdtemp(prefix="brownhorn-render-bench-")
    figures = {}
    try:
        for page in [] if args.static_only else SCRIPT_PAGES:
            url = f"http://127.0.0.1:{port}{page}"
            for code in (LISTED, ABSENT):
                tools = {
                    "brownhorn-check": measure([check, url, code], env, skip, args.runs,
                                               lambda rc, out: rc == 1),
                    "fixed 5 s wait": measure([render, "--fixed-wait-ms", "5000", url, code], env,
                                              skip, max(1, args.runs // 2),
                                              lambda rc, out: rc == 1),
                }
                if have_chromium:
                    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
                    tools["chromium --dump-dom"] = measure(
                        dump_dom_command(url, profile), env, skip, max(1, args.runs // 2),
                        lambda rc, out, c=code: c.lower() in out.lower().split("<script")[0] +
                        out.lower().split("</script>")[-1])
                for name, m in tools.items():
                    row(name, page, code, m)
                    figures[(page, code, name)] = m
                print()
        for page in STATIC_PAGES:
            url = f"http://127.0.0.1:{port}{page}"
            m = measure([check, url, ABSENT], env, skip, args.runs * 2, lambda rc, out: rc == 1)
            row("brownhorn-check", page, ABSENT, m)
            if args.previous:
                old = measure([args.previous, url, ABSENT], env, skip, args.runs * 2,
                              lambda rc, out: rc == 1)
                row("previous build", page, ABSENT, old)
                print(f"{'':14} ratio to the previous build: {m['wall'] / old['wall']:.2f}")
        if args.static_only:
            return
        print()
        fetch = figures[("/fetch-list", LISTED, "brownhorn-check")]
        fixed = figures[("/fetch-list", LISTED, "fixed 5 s wait")]
        print(f"fetch-list, code listed: {fetch['wall']:.2f} s to the verdict "
              f"(goal: within 2 s), {fetch['wall'] / fixed['wall']:.2f} of the fixed 5 s wait "
              f"(goal: at most 0.5)")
        renders = [m for (page, code, name), m in figures.items() if name == "brownhorn-check"]
        print(f"per render: {min(m['cpu'] for m in renders):.2f}-{max(m['cpu'] for m in renders):.2f}"
              f" CPU-s, {min(m['pss'] for m in renders) / MIB:.0f}-"
              f"{max(m['pss'] for m in renders) / MIB:.0f} MiB peak PSS of the process tree")
        watch_url = f"http://127.0.0.1:{port}/fetch-list"
        cold = measure([render, watch_url, ABSENT], env, skip, args.runs, lambda rc, out: rc == 0)
        warm = run_once([render, "--checks", str(args.watch_checks), "--every-ms", "30000",
                         watch_url, ABSENT], env, skip)
        per_hour = 3600 / 30
        print(f"a watch every 30 s of fetch-list without the code: a browser per render "
              f"{cold['cpu']:.2f} CPU-s per render, {cold['cpu'] * per_hour:.0f} CPU-s per hour, "
              f"{cold['pss'] / MIB:.0f} MiB peak while it runs, nothing between checks; "
              f"one browser for the watch {warm[1] / warm[0] * 3600:.0f} CPU-s per hour over "
              f"{args.watch_checks} checks, {warm[2] / MIB:.0f} MiB peak, held between checks")
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
