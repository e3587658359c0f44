#!/usr/bin/python3
"""End-to-end test of the program among the user's others: a second start in the same
folder brings the running copy's window to the front and ends, copies in two folders run
side by side, and the end of the session (SIGTERM, SIGHUP) saves what Exit would save.

Usage: one_copy_e2e.py --program BROWNHORN
"""
import argparse
import copy
import os
import signal
import sys
import tempfile

from desktop_e2e import MAIN, Program, settings
from outage_site import OutageSite
from x_session import XSession, wait_until


class OneCopy:
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.bindir = os.path.join(work, "bin")
        os.makedirs(self.bindir)
        self.session = XSession(work).start()
        self.session.runtime_dir = os.path.join(work, "runtime")
        os.makedirs(self.session.runtime_dir, mode=0o700)
        self.site = OutageSite()
        self.programs = []

    def program(self, name):
        p = Program(self.session, self.args.program, os.path.join(self.work, name), self.bindir)
        self.programs.append(p)
        return p

    def windows_of(self, program):
        return self.session.search("--all", "--onlyvisible", "--pid", str(program.proc.pid), "--name", MAIN)

    def second_start_in_one_folder(self):
        s = self.session
        first = self.program("one")
        first.start()
        main = s.wait_window(MAIN)
        s.activate(main)
        s.key("alt+h")  # Hide: the window goes to the tray
        s.wait_gone(MAIN)

        again = copy.copy(first)  # the same executable in the same folder
        self.programs.append(again)
        again.start()
        assert again.wait_exit() == 0, "the second start did not end with status 0"
        wait_until("the running copy's window back", lambda: s.visible_window(MAIN) == main)
        wait_until("the window in front", lambda: s.active_window() == main, timeout=10)
        assert first.proc.poll() is None, "the running copy ended"

        # Shown already, and behind another window: it comes to the front, not hidden.
        other = self.program("other")
        other.start()
        wait_until("the other folder's window", lambda: self.windows_of(other))
        wait_until("the other window in front", lambda: s.active_window() in self.windows_of(other))
        assert first.proc.poll() is None and other.proc.poll() is None, \
            "copies in two folders did not run side by side"
        again.start()
        assert again.wait_exit() == 0
        wait_until("the first window in front again", lambda: s.active_window() == main, timeout=10)
        assert s.visible_window(MAIN) is not None

        for p in (other, first):
            s.activate(self.windows_of(p)[0])
            s.key("alt+x")
            assert p.wait_exit() == 0

    def a_crash_frees_the_folder(self):
        """Killed, the copy leaves its socket behind but holds the folder no more: the
        next start is the running copy, not a hand-over to nobody."""
        s = self.session
        crashed = self.program("crashed")
        crashed.start()
        wait_until("the window", lambda: self.windows_of(crashed))
        crashed.kill()
        again = copy.copy(crashed)
        self.programs.append(again)
        again.start()
        wait_until("the new copy's window", lambda: again.proc.poll() is None and self.windows_of(again))
        s.activate(self.windows_of(again)[0])
        s.key("alt+x")
        assert again.wait_exit() == 0

    def session_end_saves(self):
        """A watch runs and the interval was changed, which alone saves nothing; the
        signal then saves as Exit does."""
        s, site = self.session, self.site
        site.list_circuits("A01")
        for name in ("SIGTERM", "SIGHUP"):
            p = self.program(name.lower())
            with open(p.file("Settings.ini"), "wb") as f:
                f.write(settings(site.url, "30 seconds", "off", []))
            p.start()
            main = s.wait_window(MAIN)
            s.activate(main)
            s.click(main, 9 + 21, 61 + 9 + s.geometry(main)["height"] - 212)  # txtGroup(0)
            s.type("K12")
            s.key("alt+s")
            before = site.count()
            wait_until("a check of the page", lambda: site.count() > before)
            s.key("alt+i", "Up", "Return")  # the last interval, 30 minutes
            wait_until("the settings unchanged by the menu", lambda: True, timeout=0.5)
            assert b"30 minutes" not in open(p.file("Settings.ini"), "rb").read()
            p.proc.send_signal(getattr(signal, name))
            status = p.wait_exit()
            assert status == 0, f"{name}: ended with {status}"
            got = open(p.file("Settings.ini"), "rb").read()
            assert got == settings(site.url, "30 minutes", "off", ["K12"]), f"{name}: {got}"

    def close(self):
        for p in self.programs:
            p.kill()
        self.site.stop()
        self.session.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    steps = ["second_start_in_one_folder", "a_crash_frees_the_folder", "session_end_saves"]
    failed = 0
    with tempfile.TemporaryDirectory(prefix="brownhorn-one-copy-") as work:
        test = OneCopy(args, work)
        try:
            for step in steps:
                try:
                    getattr(test, step)()
                    print("ok   " + step)
                except AssertionError as e:
                    print(f"FAIL {step}: {e}")
                    failed += 1
                    for p in test.programs:
                        log = p.file("program.log")
                        if os.path.exists(log):
                            print(f"--- {log}\n" + open(log, errors="replace").read()[-2000:])
                        p.kill()
        finally:
            test.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
