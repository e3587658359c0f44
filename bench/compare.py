#!/usr/bin/env python3
"""Whole-process comparison on outage pages served from 127.0.0.1.

Runs, on the same pages in the same run: brownhorn-check; curl piped to grep (the floor:
fetch and a byte search); urlwatch with an html2text and grep filter; headless Chromium
dumping the DOM piped to grep. Prints the median wall time and the largest process's peak
memory of each, and the ratios that the goals are stated in.

usage: bench/compare.py BUILD_DIR [--runs N] [--chromium-runs N] [--sizes 50000,1000000,10000000]
"""
import argparse
import functools
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from headless_chromium import chromium_binary, dump_dom_command

CODE = "Z1"  # absent from the generated pages, so every tool reads the whole page
MIB = 1 << 20
TIME = "/usr/bin/time"


def run_pipeline(commands, cwd=None):
    """Starts the commands as a pipeline of argument vectors; wall seconds, peak RSS bytes.

    Each command runs under GNU time, whose own small image is what a fork copies: the
    resident size of this interpreter would otherwise count as each child's peak.
    """
    start = time.perf_counter()
    procs = []
    previous = None
    with tempfile.TemporaryDirectory() as reports:
        for i, argv in enumerate(commands):
            last = i == len(commands) - 1
            report = os.path.join(reports, str(i))
            p = subprocess.Popen([TIME, "-f", "%M", "-o", report] + argv,
                                 stdin=previous.stdout if previous else subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL if last else subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, cwd=cwd)
            if previous:
                previous.stdout.close()
            procs.append((p, report))
            previous = p
        for p, _ in procs:
            p.wait()
        wall = time.perf_counter() - start
        peak = 0
        for _, report in procs:
            with open(report) as f:
                # The last line is the figure; a command that failed adds a line before it.
                peak = max(peak, int(f.read().split()[-1]) * 1024)
    return wall, peak


def measure(commands, runs, cwd=None):
    results = [run_pipeline(commands, cwd) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def urlwatch_files(work, url):
    """The command for one urlwatch run, given the path of its cache."""
    urls = os.path.join(work, "urls.yaml")
    with open(urls, "w") as f:
        f.write(f"name: outage\nurl: {url}\nfilter:\n  - html2text\n  - grep: '(?i){CODE}'\n")
    config = os.path.join(work, "urlwatch.yaml")
    with open(config, "w") as f:
        f.write("report:\n  stdout:\n    enabled: true\n    color: false\n"
                "  text:\n    details: false\n")
    return lambda cache: ["urlwatch", "--urls", urls, "--config", config, "--cache", cache]


def fresh_runs(commands_for, runs, work):
    """Each run starts from nothing kept by the one before: with a kept cache the server
    answers 304 and the tool neither downloads nor reads the page."""
    results = []
    for _ in range(runs):
        state = tempfile.mkdtemp(prefix="state-", dir=work)
        results.append(run_pipeline(commands_for(state)))
        shutil.rmtree(state, ignore_errors=True)
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build directory with app/check and bench")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--chromium-runs", type=int, default=3)
    parser.add_argument("--sizes", default="50000,1000000,10000000")
    args = parser.parse_args()
    check = os.path.join(args.build, "app", "check", "brownhorn-check")
    make_page = os.path.join(args.build, "bench", "brownhorn-bench-page")
    for tool in (check, make_page):
        if not os.access(tool, os.X_OK):
            sys.exit(f"missing {tool}: build first")
    for tool in ("curl", "grep", "urlwatch", TIME):
        if not shutil.which(tool):
            sys.exit(f"missing {tool}: scripts/install-deps.sh bench")
    have_chromium = bool(chromium_binary())
    env_proxy = [k for k in os.environ if k.lower().endswith("_proxy")]
    for k in env_proxy:
        del os.environ[k]  # every request stays on 127.0.0.1

    work = tempfile.mkdtemp(prefix="brownhorn-bench-")
    try:
        server = serve(work)
        port = server.server_address[1]
        rows = []
        for size in (int(s) for s in args.sizes.split(",")):
            name = f"outage-{size}.html"
            subprocess.run([make_page, str(size), os.path.join(work, name)], check=True)
            actual = os.path.getsize(os.path.join(work, name))
            url = f"http://127.0.0.1:{port}/{name}"
            tools = {
                # The static pass: the page's script block would otherwise send every
                # check through a render, which bench/render_compare.py measures.
                "brownhorn-check": measure([[check, "--engine", "static", url, CODE]], args.runs),
                "curl | grep": measure([["curl", "-s", url], ["grep", "-ci", CODE]], args.runs),
            }
            watch = urlwatch_files(work, url)
            tools["urlwatch"] = fresh_runs(
                lambda state: [watch(os.path.join(state, "cache.db"))], args.runs, work)
            if have_chromium:
                tools["chromium"] = fresh_runs(
                    lambda state: [dump_dom_command(url, os.path.join(state, "profile")),
                                   ["grep", "-ci", CODE]], args.chromium_runs, work)
            rows.append((actual, tools))
        server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"{'page':>10} {'tool':<16} {'median s':>9} {'peak MiB':>9} {'vs floor':>9}")
    for actual, tools in rows:
        floor = tools["curl | grep"][0]
        for tool, (wall, peak) in tools.items():
            print(f"{actual:>10} {tool:<16} {wall:>9.3f} {peak / MIB:>9.1f} {wall / floor:>8.2f}x")
    print()
    print(f"{'page':>10} {'check/floor':>12} {'urlwatch/check':>15} {'chromium/check':>15} "
          f"{'check MiB':>10} {'bound MiB':>10}")
    for actual, tools in rows:
        wall, peak = tools["brownhorn-check"]
        chromium = tools.get("chromium")
        print(f"{actual:>10} {wall / tools['curl | grep'][0]:>11.2f}x "
              f"{tools['urlwatch'][0] / wall:>14.1f}x "
              f"{(f'{chromium[0] / wall:.1f}x' if chromium else 'n/a'):>15} "
              f"{peak / MIB:>10.1f} {(3 * actual + 20 * MIB) / MIB:>10.1f}")


if __name__ == "__main__":
    main()
