"""The end-to-end stories both desktop programs must tell, written once. Each program's
test (desktop_e2e.py, windows_e2e.py) is an adapter: it starts its program and provides
what differs between the two: how the main window is found and checked, how the tray icon
is clicked, what the broadcast command receives, and the checks only one of them makes
(the hooks for a step of its own).

An adapter provides: program (start, wait_exit, file, proc), session, site, args,
opened(), broadcasts(), main_window(), click_tray_icon(), check_main_window(main),
check_about_window(about), choose_interval(main) -> the interval then saved,
while_watching(main), at_alert(alert), after_alert(main), hidden_start(),
broadcast_received(text) -> what the broadcast command gets for text, START_TIMEOUT;
for the hooks, hook_lines(hooks) -> Hooks.ini's lines, while_hooks_run(), hooks_cut(hooks),
HOOK_TIMEOUT and HOOKS_CUT_AFTER (seconds, the shortest the cut may take).
"""
import os
import subprocess
import time

from hook_site import HookSite
from x_session import wait_until

MAIN = r"^Brownhorn \(Halvessa\) version 1\.0 $"
ABOUT = r"^About Brownhorn \(Halvessa\)$"
ALERT = r"^Brownhorn Alert!$"
TICK_MS = "600"
DEFAULT_URL = "http://www.hlu.example/waterandpower/outageinfo.asp"
DEFAULT_BROADCAST = ("Attention! Attention! A rolling blackout is imminent. Save your\r\n"
                     "work! Please see your system administrator for further details.")
# The main window's client area, below its menu bar.
MAIN_CLIENT = (552, 212)


def settings(url, interval, broadcast, codes):
    return "".join(f'"{v}"\r\n' for v in [url, interval, broadcast] + codes).encode("ascii")


def wrapped(text):
    out, spaces = "", 1
    for c in text:
        if c == " ":
            spaces += 1
        if spaces == 8:
            out += "\r\n"
            spaces = 1
        else:
            out += c
    return out


class ProgramProcess:
    """What both tests do with their program's process, once started into self.proc."""
    EXIT_TIMEOUT = 20

    def wait_exit(self, timeout=None):
        try:
            return self.proc.wait(timeout=timeout or self.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end")

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Stories:
    START_TIMEOUT = 20
    HOOK_TIMEOUT = 10
    HOOKS_CUT_AFTER = 12

    def client_point(self, window, x, y):
        """A point of the main window's client area, below its menu bar."""
        menu = self.session.geometry(window)["height"] - MAIN_CLIENT[1]
        return x, y + menu

    def back_from_tray_and_exit(self):
        """A click on the tray icon brings the window back; Exit then ends the program."""
        s = self.session
        self.click_tray_icon()
        s.activate(s.wait_window(MAIN))
        s.key("alt+x")
        assert self.program.wait_exit() == 0

    def first_start(self):
        p, s = self.program, self.session
        p.start()
        main = self.main_window()
        self.check_main_window(main)

        # Help > About through the keyboard: Alt+H belongs to the Hide button; Options
        # stands between Interval and Help.
        s.activate(main)
        s.key("alt+o", "Right", "a")
        about = s.wait_window(ABOUT)
        self.check_about_window(about)
        s.click(about, 309 + 39, 155 + 18)  # OK
        s.wait_gone(ABOUT)
        assert s.visible_window(MAIN), "OK closed more than the About window"
        interval = self.choose_interval(main)

        s.activate(main)
        s.key("alt+x")
        assert p.wait_exit() == 0
        got = open(p.file("Settings.ini"), "rb").read()
        assert got == settings(DEFAULT_URL, interval, "off", []), got
        assert open(p.file("NetSend.ini"), "rb").read() == DEFAULT_BROADCAST.encode("utf-16-le")
        assert not self.opened() and not self.broadcasts()

    def watch_alert_and_tray(self):
        p, s, site = self.program, self.session, self.site
        with open(p.file("Settings.ini"), "wb") as f:
            f.write(settings(site.url, "30 seconds", "off", []))
        p.start()
        main = self.main_window()
        s.activate(main)
        s.click(main, *self.client_point(main, 9 + 21, 61 + 9))  # txtGroup(0)
        s.type("K12")
        s.click(main, *self.client_point(main, 17 + 7, 159 + 10))  # chkNetSend
        s.key("alt+s")
        before = site.count()
        wait_until("two checks of the page", lambda: site.count() >= before + 2)
        assert s.visible_window(ALERT) is None, "alert for a page without the code"
        self.while_watching(main)

        site.list_circuits("A01, K12, C22")
        alert = s.wait_window(ALERT)
        self.at_alert(alert)
        s.activate(alert)
        s.key("Return")  # Yes, the default
        s.wait_gone(ALERT)
        wait_until("the page opened", lambda: self.opened())
        assert self.opened() == [f"[{site.url}]"], self.opened()
        wait_until("the broadcast", lambda: self.broadcasts())
        assert self.broadcasts()[0] == self.broadcast_received(wrapped(DEFAULT_BROADCAST)), self.broadcasts()
        # The alert stopped the watch.
        settled = site.count()
        time.sleep(1.5)  # a few ticks
        assert site.count() == settled, "the watch went on after the alert"
        self.after_alert(main)

        # The close box only hides; the tray icon brings the window back.
        s.activate(main)
        s.key("alt+F4")
        s.wait_gone(MAIN)
        assert p.proc.poll() is None, "closing the window ended the program"
        self.back_from_tray_and_exit()
        got = open(p.file("Settings.ini"), "rb").read()
        assert got == settings(site.url, "30 seconds", "on", ["K12"]), got

    def unattended_start(self):
        p, s, site = self.program, self.session, self.site
        site.list_circuits("A01, B07, C22")
        before, opened = site.count(), len(self.opened())
        p.start()
        wait_until("checks started by themselves", lambda: site.count() >= before + 2, timeout=self.START_TIMEOUT)
        assert s.visible_window(MAIN) is None, "the window appeared at an unattended start"
        self.hidden_start()

        site.list_circuits("K12")
        alert = s.wait_window(ALERT)
        wait_until("the alert in front", lambda: s.active_window() == alert, timeout=10)
        s.key("Escape")  # No
        s.wait_gone(ALERT)
        wait_until("the second broadcast", lambda: len(self.broadcasts()) == 2)
        assert len(self.opened()) == opened, "No opened the page"
        self.back_from_tray_and_exit()

    def alert_through_hooks(self):
        """An unattended alert with a Hooks.ini: the hooks are sent while the modal box is
        up, one that hangs holds up nothing, and it is cut after 15 seconds."""
        p, s, site = self.program, self.session, self.site
        hooks = HookSite()
        with open(p.file("Settings.ini"), "wb") as f:
            f.write(settings(site.url, "30 seconds", "off", ["K12"]))
        with open(p.file("Hooks.ini"), "w", newline="") as f:
            f.write("".join(line + self.HOOK_LINE_END for line in self.hook_lines(hooks)))
        try:
            site.list_circuits("K12")
            p.start()
            alert = s.wait_window(ALERT)
            shown = time.monotonic()
            wait_until("the post hook", lambda: hooks.got()[0], timeout=self.HOOK_TIMEOUT)
            self.while_hooks_run()
            assert s.visible_window(ALERT) == alert, "the hooks waited for the box"
            _, headers, body = hooks.got()[0][0]
            assert body == b"Group K12 alert!\n" + site.url.encode(), body
            assert headers.get("title") == "Brownhorn Alert!" and headers.get("priority") == "urgent", headers
            wait_until("the hanging hooks cut", lambda: self.hooks_cut(hooks), timeout=30)
            took = time.monotonic() - shown
            assert self.HOOKS_CUT_AFTER < took < 20, f"cut after {took:.1f} s"
            wait_until("the alert in front", lambda: s.active_window() == alert, timeout=10)
            s.key("Escape")
            s.wait_gone(ALERT)
            self.back_from_tray_and_exit()
        finally:
            os.remove(p.file("Hooks.ini"))
            hooks.stop()

    def close(self):
        self.program.kill()
        self.site.stop()
        self.session.stop()


def run_steps(test, steps, on_failure):
    """Runs the steps in order until one fails; (passed, failed)."""
    passed = failed = 0
    for step in steps:
        try:
            getattr(test, step)()
            print("ok   " + step)
            passed += 1
        except AssertionError as e:
            print(f"FAIL {step}: {e}")
            failed += 1
            on_failure()
            break
    return passed, failed
