#!/usr/bin/python3
"""End-to-end test of the program on a box without a display: set up from the command
line, then watching with --headless, its lines on standard output, each alert sent once
through a hook while the watch goes on, and SIGTERM ending it with the settings kept.

Usage: headless_e2e.py --program BROWNHORN [--render BROWSER]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from hook_site import HookSite
from outage_site import OutageSite

STAMP = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d ")


def wait_until(what, condition, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Headless:
    def __init__(self, program, work, wine=None):
        self.folder = os.path.join(work, "box")
        os.makedirs(self.folder)
        self.wine = [wine] if wine else []
        # A name of its own, so that taskkill reaches no other copy in the prefix.
        self.name = f"brownhorn-headless-{os.getpid()}.exe" if wine else "brownhorn"
        self.exe = os.path.join(self.folder, self.name)
        shutil.copy2(program, self.exe)
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "QT_QPA_PLATFORM")}
        self.env.update(XDG_RUNTIME_DIR=runtime, BROWNHORN_TEST_TIMER_MS="150",
                        ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
        self.out = os.path.join(work, "out.txt")
        self.proc = None

    def run(self, *args):
        done = subprocess.run([*self.wine, self.exe, *args], env=self.env, capture_output=True, text=True,
                              timeout=60)
        return done.returncode, done.stdout, done.stderr

    def start(self, *args):
        self.proc = subprocess.Popen([*self.wine, self.exe, "--headless", *args], env=self.env,
                                     stdout=open(self.out, "w"), stderr=subprocess.STDOUT)

    def lines(self):
        with open(self.out, encoding="utf-8") as f:
            return f.read().splitlines()

    def messages(self):
        return [STAMP.sub("", line, count=1) for line in self.lines()]

    def wait_line(self, text, count=1, timeout=30):
        wait_until(f"{count} x {text!r} in {self.out}",
                   lambda: self.messages().count(text) >= count
                   or self.proc.poll() is not None, timeout)
        assert self.proc.poll() is None, f"ended with {self.proc.returncode}: {self.lines()}"

    def end(self):
        """SIGTERM on Linux; on Windows a request to close its windows, as taskkill makes."""
        if not self.wine:
            self.proc.send_signal(signal.SIGTERM)
            return
        done = subprocess.run([*self.wine, "taskkill.exe", "/im", self.name], env=self.env,
                              capture_output=True, text=True, timeout=60)
        assert done.returncode == 0, done.stdout + done.stderr

    def settings(self):
        with open(os.path.join(self.folder, "Settings.ini"), "rb") as f:
            return f.read()


def in_order(got, expected):
    """expected is a subsequence of got."""
    at = 0
    for line in got:
        if at < len(expected) and line == expected[at]:
            at += 1
    return at == len(expected)


def script_written_code(program, render):
    """K12 stays listed in the page's HTML while its script writes B7 2 s after each load: B7
    alerts on the first check after the one that alerted K12."""
    site = OutageSite()
    site.list_circuits("K12")
    work = tempfile.mkdtemp(prefix="brownhorn-headless-")
    box = Headless(program, work)
    box.env.update(BROWNHORN_BROWSER=render, BROWNHORN_RENDER_TEST_MODE="1")
    try:
        status, out, err = box.run("--configure", site.timer_url, "K12", "B7", "--interval",
                                   "30 seconds", "--net-send", "off")
        assert status == 0, (status, out, err)
        box.start("--no-time")
        # A browser started on a loaded machine may take a while.
        box.wait_line("Group B7 alert!", timeout=90)
        got = box.messages()
        between = got[got.index("Group K12 alert!"):got.index("Group B7 alert!")]
        assert between.count("Group K12 still listed") == 1, got
        box.end()
        assert box.proc.wait(timeout=30) == 0, box.lines()
        print("headless: a code written by script alerts while another stays listed")
    finally:
        if box.proc is not None and box.proc.poll() is None:
            box.proc.kill()
        site.server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--render", help="the browser that renders pages built by script")
    args = parser.parse_args()
    if args.render and not args.wine:
        script_written_code(args.program, args.render)
    site, hooks = OutageSite(), HookSite()
    site.list_circuits("none")
    work = tempfile.mkdtemp(prefix="brownhorn-headless-")
    box = Headless(args.program, work, args.wine)
    try:
        # Nothing saved yet: it says so and ends with 2, lines without a time on request.
        status, out, _ = box.run("--headless", "--no-time")
        assert status == 2, (status, out)
        assert out.startswith("No circuit codes are saved in "), out

        status, out, err = box.run("--configure", site.url, "K12", " B7 ", "--interval",
                                   "30 seconds", "--net-send", "off")
        assert status == 0, (status, out, err)
        assert "Code:      K12\nCode:      B7\n" in out, out
        configured = box.settings()
        assert configured == (f'"{site.url}"\r\n"30 seconds"\r\n"off"\r\n"K12"\r\n"B7"\r\n'
                              .encode()), configured
        status, out, _ = box.run("--show-settings")
        assert status == 0 and f"URL:       {site.url}\n" in out, (status, out)
        for refused in (["--configure", site.url], ["--configure", site.url, " "],
                        ["--configure", site.url, "K12", "--interval", "7 minutes"],
                        ["--configure", site.url, *[f"C{i}" for i in range(15)]]):
            status, _, err = box.run(*refused)
            assert status == 2 and err, (refused, status, err)
        assert box.settings() == configured

        with open(os.path.join(box.folder, "Hooks.ini"), "w") as f:
            f.write(f"post {hooks.base}/hook\n")
        box.start()
        box.wait_line("Successful...")
        # Another copy in the folder, windowed or not, changes nothing while this one runs.
        for other in (["--show-settings"], ["--configure", site.url, "Z9"], ["--headless"]):
            status, _, err = box.run(*other)
            assert status == 1 and "already runs in" in err, (other, status, err)

        site.list_circuits("K12")
        box.wait_line("Group K12 alert!")
        wait_until("the alert through the hook", lambda: len(hooks.got()[0]) == 1)
        box.wait_line("Group K12 still listed", 3)
        site.list_circuits("K12, B7")
        box.wait_line("Group B7 alert!")
        site.list_circuits("B7")
        box.wait_line("Group K12 no longer listed")
        # Gone while it runs: only the end's save, as Exit's, brings it back.
        os.remove(os.path.join(box.folder, "Settings.ini"))
        box.end()
        assert box.proc.wait(timeout=30) == 0, box.lines()

        wait_until("both alerts through the hook", lambda: len(hooks.got()[0]) >= 2)
        time.sleep(0.5)
        posts = hooks.got()[0]
        assert [p[2].split(b"\n")[0] for p in posts] == [b"Group K12 alert!", b"Group B7 alert!"], posts
        assert all(STAMP.match(line) for line in box.lines()), box.lines()
        got = box.messages()
        expected = ["Started Checking...", "Accessing HLU Website...", "Successful...",
                    "Group K12 alert!",
                    "[Brownhorn Alert!] Attention! Attention! / Circuit K12 may soon have power "
                    "curtailed! / To automatically access the HLU website, click the Yes button. "
                    "(answered No)",
                    "Group K12 still listed", "Group K12 still listed", "Group K12 still listed",
                    "Group B7 alert!", "Group K12 no longer listed", "Group B7 still listed"]
        assert in_order(got, expected), got
        assert got.count("Group K12 alert!") == 1 and got.count("Group B7 alert!") == 1, got
        assert "Stopped Checking..." not in got[got.index("Started Checking..."):], got
        assert box.settings() == configured, box.settings()
        print("headless: configured, watched, alerted once per new code, ended as asked")
    finally:
        if box.proc is not None and box.proc.poll() is None:
            box.proc.kill()
        site.server.shutdown()
        hooks.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
