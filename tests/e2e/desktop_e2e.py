#!/usr/bin/python3
"""End-to-end test of the desktop program: a first start, a watch that ends in an alert
with the broadcast and the page opened, hiding to the tray and back, Exit with the
settings written, an unattended start from saved codes, and an alert's signs beyond its
box: notification, sound, attention hint and the tray icon.

Usage: desktop_e2e.py --program BROWNHORN --icons ICON_DIR --artifacts DIR --sound-standin LIB
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import screens
from outage_site import OutageSite
from session_bus import NotificationBus
from stories import ABOUT, ALERT, DEFAULT_BROADCAST, DEFAULT_URL, MAIN, TICK_MS, ProgramProcess, Stories, run_steps, settings, wrapped
from x_session import XSession, wait_until

# Stand-ins for the desktop's opener and for wall: each records what it was given.
XDG_OPEN = """#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done >> "$0.log"
printf '\\n' >> "$0.log"
"""
WALL = """#!/bin/sh
n=$(ls "$0".got.* 2>/dev/null | wc -l)
cat > "$0.part" && mv "$0.part" "$0.got.$n"
"""


def command_lines():
    """Every running process's command line, NUL-separated as /proc keeps them."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                found.append(f.read())
        except OSError:
            pass
    return found


def red_share(path):
    """The share of an image's pixels that are about pure red."""
    from PIL import Image
    image = Image.open(path).convert("RGB")
    pixels = list(image.getdata())
    return sum(1 for r, g, b in pixels if r > 200 and g < 60 and b < 60) / len(pixels)


class Program(ProgramProcess):
    """The program copied into a folder of its own, where its settings files live."""

    def __init__(self, session, source, folder, bindir):
        self.session, self.folder = session, folder
        os.makedirs(folder, exist_ok=True)
        self.exe = os.path.join(folder, "brownhorn")
        shutil.copy2(source, self.exe)
        self.bindir = bindir
        self.proc = None
        self.extra_env = {}

    def file(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        env = self.session.env(
            PATH=self.bindir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            BROWNHORN_TEST_TIMER_MS=TICK_MS, QT_QPA_PLATFORM="xcb",
            XDG_RUNTIME_DIR=self.session.runtime_dir,
            ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
        env.update(self.extra_env)
        log = open(self.file("program.log"), "ab")
        self.proc = subprocess.Popen([self.exe], cwd="/", env=env, stdout=log, stderr=log)



class E2E(Stories):
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.bindir = os.path.join(work, "bin")
        os.makedirs(self.bindir)
        for name, body in (("xdg-open", XDG_OPEN), ("wall", WALL)):
            path = os.path.join(self.bindir, name)
            with open(path, "w") as f:
                f.write(body)
            os.chmod(path, 0o755)
        self.session = XSession(work).start()
        self.session.runtime_dir = os.path.join(work, "runtime")
        os.makedirs(self.session.runtime_dir, mode=0o700)
        self.site = OutageSite()
        self.program = Program(self.session, args.program, os.path.join(work, "app"), self.bindir)

    def opened(self):
        path = os.path.join(self.bindir, "xdg-open.log")
        return open(path).read().splitlines() if os.path.exists(path) else []

    def broadcasts(self):
        found = sorted(f for f in os.listdir(self.bindir) if f.startswith("wall.got."))
        return [open(os.path.join(self.bindir, f), "rb").read().decode() for f in found]

    def tray_icon(self):
        for w in self.session.search("--onlyvisible", "--class", "brownhorn"):
            g = self.session.geometry(w)
            if g["width"] <= 64 and g["height"] <= 64:
                return w
        return None

    # What the stories ask of this program.
    def main_window(self):
        main = self.session.wait_window(MAIN)
        g = self.session.geometry(main)
        assert g["width"] == 552, g
        return main

    def check_main_window(self, main):
        shot = self.session.screenshot(main, os.path.join(self.args.artifacts, "main-window.png"))
        problems = screens.check_main_window(shot)
        assert not problems, "main window geometry:\n  " + "\n  ".join(problems)

    def check_about_window(self, about):
        shot = self.session.screenshot(about, os.path.join(self.args.artifacts, "about-window.png"))
        problems = screens.check_about_window(shot)
        assert not problems, "About window geometry:\n  " + "\n  ".join(problems)

    def choose_interval(self, main):
        return "30 seconds"

    def click_tray_icon(self):
        tray = wait_until("the tray icon", self.tray_icon)
        self.session.click(tray, 11, 11)

    def broadcast_received(self, text):
        # wall gets the text with plain line ends.
        return text.replace("\r", "")

    def while_watching(self, main):
        pass

    def at_alert(self, alert):
        pass

    def after_alert(self, main):
        pass

    def hidden_start(self):
        pass

    def start_without_tray(self):
        """Without a notification area a hidden start would leave no way to the window:
        it starts minimised instead, and closing it minimises it again."""
        bare = XSession(os.path.join(self.work, "bare"))
        os.makedirs(bare.workdir)
        bare.start(tray=False)
        bare.runtime_dir = self.session.runtime_dir
        program = Program(bare, self.args.program, os.path.join(self.work, "bare", "app"), self.bindir)
        try:
            shutil.copy2(self.program.file("Settings.ini"), program.file("Settings.ini"))
            self.site.list_circuits("A01")
            before = self.site.count()
            program.start()
            wait_until("checks started by themselves", lambda: self.site.count() >= before + 1)
            main = wait_until("the main window", lambda: bare.search("--name", MAIN))[0]
            wait_until("the window minimised", lambda: bare.iconic(main))
            bare.run(["xdotool", "windowactivate", "--sync", str(main)], check=False)
            wait_until("the window restored", lambda: not bare.iconic(main))
            bare.activate(main)
            bare.key("alt+F4")
            wait_until("the window minimised by its close box", lambda: bare.iconic(main))
            assert program.proc.poll() is None
        finally:
            program.kill()
            bare.stop()

    def script_built_alert(self):
        """A page whose list only its script writes: the browser renders it and the alert comes."""
        if not self.args.render:
            print("skip script_built_alert: no render engine in this build")
            return
        p, s, site = self.program, self.session, self.site
        site.list_circuits("A01, K12, C22")
        with open(p.file("Settings.ini"), "wb") as f:
            f.write(settings(site.script_url, "30 seconds", "off", ["K12"]))
        p.start()
        alert = s.wait_window(ALERT)
        s.activate(alert)
        s.key("Escape")  # No
        s.wait_gone(ALERT)
        self.back_from_tray_and_exit()

    def alert_beyond_the_box(self):
        """With the window minimised, an alert puts a critical notification on the session
        bus, asks for the alarm sound, marks the window urgent and shows the alert icon with
        its tip in the tray; the notification's action opens the page; one tray click
        brings the window back and the icon returns to normal. With the alarm set to repeat,
        it sounds again at each tick of its timer while the box waits, and no more once the
        box is answered."""
        s, site, art = self.session, self.site, self.args.artifacts
        bus = NotificationBus(s, os.path.join(self.work, "bus"))
        program = Program(s, self.args.program, os.path.join(self.work, "signs"), self.bindir)
        sounds = program.file("sounds.log")
        try:
            bus.start()
            program.extra_env = {
                "DBUS_SESSION_BUS_ADDRESS": bus.address, "LD_PRELOAD": self.args.sound_standin,
                "BROWNHORN_SOUND_LOG": sounds, "BROWNHORN_SOUND_MISSING": "alarm-clock-elapsed",
                "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1:verify_asan_link_order=0"}
            site.list_circuits("A01")
            with open(program.file("Settings.ini"), "wb") as f:
                f.write(settings(site.url, "30 seconds", "off", []))
            with open(program.file("Options.ini"), "wb") as f:
                f.write(b"[alert]\r\nrepeat alarm = on\r\n")
            opened = len(self.opened())
            program.start()
            main = s.wait_window(MAIN)
            tray = wait_until("the tray icon", lambda: self.tray_icon_of(program))
            s.activate(main)
            s.click(main, *self.client_point(main, 9 + 21, 61 + 9))  # txtGroup(0)
            s.type("K12")
            s.key("alt+s")
            before = site.count()
            wait_until("two checks of the page", lambda: site.count() >= before + 2)
            assert red_share(s.screenshot(tray, os.path.join(self.work, "tray-before.png"))) < 0.05
            plain_tip = self.tip_width(tray, "tray-tip.png")

            s.run(["xdotool", "windowminimize", "--sync", str(main)])
            wait_until("the window minimised", lambda: s.iconic(main))
            site.list_circuits("A01, K12")
            alert = s.wait_window(ALERT)

            notes = wait_until("the notification on the bus", bus.notifications)
            assert len(notes) == 1, notes
            note = notes[0]
            assert (note["app"], note["summary"], note["body"]) == ("Brownhorn", "Group K12 alert!", site.url), note
            assert note["urgency"] == 2 and note["image"], note
            assert note["actions"] == ["default", "Open the page"], note
            wait_until("the sound asked for", lambda: os.path.exists(sounds))
            wait_until("the bell after a missing alarm",
                       lambda: open(sounds).read().startswith("alarm-clock-elapsed missing\nbell\n"))
            wait_until("the alarm again while the box waits",
                       lambda: open(sounds).read().count("bell\n") >= 3)
            hints = s.run(["xprop", "-id", str(main)])
            assert "The urgency hint bit is set" in hints, hints
            assert "_NET_WM_STATE_DEMANDS_ATTENTION" in hints, hints

            s.activate(alert)
            s.key("Escape")  # No: the box opens nothing
            s.wait_gone(ALERT)
            # Long enough for any last play asked for to be logged, then for two ticks more.
            time.sleep(1.0)
            rung = open(sounds).read().count("bell\n")
            time.sleep(2 * int(TICK_MS) / 1000 + 0.5)
            assert open(sounds).read().count("bell\n") == rung, "the alarm went on after the answer"
            window = wait_until("the notification on screen", bus.notification_window)
            s.screenshot(window, os.path.join(art, "notification.png"))
            g = s.geometry(window)
            s.click(window, g["width"] // 4, g["height"] // 3)
            wait_until("the page opened by the notification", lambda: len(self.opened()) > opened)
            assert self.opened()[opened:] == [f"[{site.url}]"], self.opened()
            assert bus.actions_invoked() == ["default"], bus.actions_invoked()

            # The notification stood over the tray; once it is gone the icon shows.
            wait_until("the notification gone", lambda: bus.notification_window() is None, timeout=10)
            shot = os.path.join(art, "tray-alert-icon.png")
            wait_until("the alert icon in the tray", lambda: red_share(s.screenshot(tray, shot)) > 0.3, timeout=5)
            alert_tip = self.tip_width(tray, "tray-alert-tip.png")
            assert alert_tip and plain_tip and alert_tip < plain_tip, \
                f"the tip did not change to the alert's line: {plain_tip} -> {alert_tip}"

            # Minimised, not hidden: one click brings it back, raised and in front.
            assert s.iconic(main)
            s.click(tray, 11, 11)
            wait_until("the window back on screen", lambda: not s.iconic(main) and s.geometry(main)["viewable"])
            wait_until("the window in front", lambda: s.active_window() == main, timeout=10)
            assert "urgency hint" not in s.run(["xprop", "-id", str(main), "WM_HINTS"])
            wait_until("the plain tray icon again",
                       lambda: red_share(s.screenshot(tray, os.path.join(self.work, "tray-after.png"))) < 0.05,
                       timeout=5)
            s.key("alt+x")
            assert program.wait_exit() == 0
        finally:
            program.kill()
            bus.stop()

    def balloon_without_notification_service(self):
        """Without a session bus the alert's line and the address come in a balloon over the
        tray icon; a click on it opens the page."""
        s, site = self.session, self.site
        program = Program(s, self.args.program, os.path.join(self.work, "balloon"), self.bindir)
        try:
            site.list_circuits("A01, K12")
            with open(program.file("Settings.ini"), "wb") as f:
                f.write(settings(site.url, "30 seconds", "off", ["K12"]))
            opened = len(self.opened())
            program.start()
            alert = s.wait_window(ALERT)
            balloon = wait_until("the balloon", lambda: [
                w for w in s.search("--onlyvisible", "--pid", str(program.proc.pid))
                if w != alert and s.geometry(w)["width"] > 64], timeout=10)[0]
            s.screenshot(balloon, os.path.join(self.args.artifacts, "tray-balloon.png"))
            s.activate(alert)
            s.key("Escape")  # No
            s.wait_gone(ALERT)
            g = s.geometry(balloon)
            s.click(balloon, g["width"] // 2, g["height"] // 2)
            wait_until("the page opened by the balloon", lambda: len(self.opened()) > opened)
            assert self.opened()[opened:] == [f"[{site.url}]"], self.opened()
        finally:
            program.kill()

    def tray_icon_of(self, program):
        for w in self.session.search("--onlyvisible", "--pid", str(program.proc.pid)):
            g = self.session.geometry(w)
            if g["width"] <= 64 and g["height"] <= 64:
                return w
        return None

    def tip_width(self, tray, name):
        """Hovers over the tray icon; the width of the tip that appears, kept as a picture."""
        s = self.session
        known = set(s.search("--onlyvisible", "--class", "brownhorn"))
        def new_tips():
            return [w for w in s.search("--onlyvisible", "--class", "brownhorn") if w not in known]
        # A loaded machine can drop a hover: the pointer comes once more before giving up.
        for attempt in range(2):
            s.run(["xdotool", "mousemove", "--window", str(tray), "11", "11"])
            s.run(["xdotool", "mousemove_relative", "--", "1", "0"])
            try:
                tips = wait_until("the tray tip", new_tips, timeout=10)
                break
            except AssertionError:
                if attempt == 1:
                    raise
                s.run(["xdotool", "mousemove", "500", "700"])
        s.screenshot(tips[0], os.path.join(self.args.artifacts, name))
        width = s.geometry(tips[0])["width"]
        s.run(["xdotool", "mousemove", "500", "700"])
        wait_until("the tip gone", lambda: tips[0] not in s.search("--onlyvisible", "--class", "brownhorn"),
                   timeout=10)
        return width

    HOOK_LINE_END = "\n"

    def hook_lines(self, hooks):
        self.naptime = f"613.{os.getpid()}"  # names this run's hanging program alone
        self.recorder = os.path.join(self.bindir, "hook-recorder")
        with open(self.recorder, "w") as f:
            f.write('#!/bin/sh\nprintf "%s|%s|%s\\n" "$1" "$BROWNHORN_CODE" "$BROWNHORN_URL" > "$0.got"\n')
        os.chmod(self.recorder, 0o755)
        self.hooks = hooks
        return [f"post {hooks.base}/hang", f"run /bin/sleep {self.naptime}", f"post {hooks.base}/hook",
                "run hook-recorder first"]

    def sleeping(self):
        return f"/bin/sleep\0{self.naptime}\0".encode() in command_lines()

    def while_hooks_run(self):
        wait_until("the program hook", lambda: os.path.exists(self.recorder + ".got"), timeout=10)
        assert open(self.recorder + ".got").read() == f"first|K12|{self.site.url}\n"
        assert self.hooks.got()[1], "the hanging hook was not sent"
        assert self.sleeping(), "the hanging program did not start"

    def hooks_cut(self, hooks):
        return hooks.got()[2] and not self.sleeping()

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--icons", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--render", help="the browser that renders pages built by script")
    parser.add_argument("--sound-standin", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)
    if args.render:
        os.environ.update(BROWNHORN_BROWSER=args.render, BROWNHORN_RENDER_TEST_MODE="1")
    steps = ["icons", "first_start", "watch_alert_and_tray", "unattended_start", "start_without_tray",
             "script_built_alert", "alert_beyond_the_box", "balloon_without_notification_service",
             "alert_through_hooks"]
    with tempfile.TemporaryDirectory(prefix="brownhorn-e2e-") as work:
        problems = screens.check_icons(args.icons)
        print(("ok   " if not problems else "FAIL ") + "icons", *problems, sep="\n  ")
        passed, failed = (1, 0) if not problems else (0, 1)
        test = E2E(args, work)
        try:
            more_passed, more_failed = run_steps(test, steps[1:], test.program.kill)
            passed, failed = passed + more_passed, failed + more_failed
        finally:
            test.close()
            for log in ("app/program.log", "openbox.log", "signs/program.log", "bus/notification-daemon.log"):
                path = os.path.join(work, log)
                if failed and os.path.exists(path):
                    print(f"--- {log}\n" + open(path, errors="replace").read()[-4000:])
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
