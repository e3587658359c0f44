#!/usr/bin/python3
"""End-to-end test of the Windows program under wine: a first start with the About
window, a watch that ends in an alert with the broadcast and the page opened, hiding to
the tray and back, Exit with the settings written byte for byte as the Linux program
writes them, and an unattended start from saved codes.

Usage: windows_e2e.py --program BROWNHORN.EXE --standin STANDIN.EXE --planted-dll WINHTTP.DLL --artifacts DIR
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from desktop_e2e import XDG_OPEN
from outage_site import OutageSite
from stories import ALERT, MAIN, MAIN_CLIENT, TICK_MS, ProgramProcess, Stories, run_steps, settings
from x_session import XSession, wait_until


class WineProgram(ProgramProcess):
    """brownhorn.exe in a folder of its own, with a WINHTTP.dll planted beside it; the
    stand-ins for msg.exe and Net.exe go into the prefix's System32 (install_standins)."""

    def __init__(self, session, exe, standin, planted_dll, folder, bindir, prefix):
        self.session, self.folder, self.bindir, self.prefix = session, folder, bindir, prefix
        self.standin = standin
        os.makedirs(folder, exist_ok=True)
        self.exe = os.path.join(folder, "brownhorn.exe")
        shutil.copy2(exe, self.exe)
        shutil.copy2(planted_dll, os.path.join(folder, "WINHTTP.dll"))
        self.system32 = os.path.join(prefix, "drive_c", "windows", "system32")
        self.clicker = os.path.join(os.path.dirname(folder), "trayclick.exe")
        shutil.copy2(standin, self.clicker)
        # The shell's message of a click on the balloon, and a reader of the tray's tooltips.
        self.balloon_clicker = os.path.join(os.path.dirname(folder), "balloonclick.exe")
        shutil.copy2(standin, self.balloon_clicker)
        self.tips_reader = os.path.join(os.path.dirname(folder), "traytips.exe")
        shutil.copy2(standin, self.tips_reader)
        self.proc = None

    EXIT_TIMEOUT = 30

    def file(self, name):
        return os.path.join(self.folder, name)

    def install_standins(self):
        """In the prefix's System32, the only folder the program takes them from."""
        for name in ("msg.exe", "Net.exe"):
            shutil.copy2(self.standin, os.path.join(self.system32, name))

    def planted_dll_ran(self):
        return os.path.exists(self.file("WINHTTP.dll.ran"))

    def env(self):
        # A DLL beside the program is preferred to the system's, as Windows does for one
        # that is no known system DLL.
        return self.session.env(
            WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winhttp=n,b",
            PATH=self.bindir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            BROWNHORN_TEST_TIMER_MS=TICK_MS)

    def start(self):
        log = open(self.file("program.log"), "ab")
        self.proc = subprocess.Popen(["wine", self.exe], cwd=self.folder, env=self.env(), stdout=log, stderr=log)

    def kill(self):
        super().kill()
        subprocess.run(["wineserver", "-k"], env=self.env(), check=False)

    def broadcasts(self):
        found = sorted((f for f in os.listdir(self.system32) if re.match(r"msg\.exe\.got\.\d+$", f)),
                       key=lambda f: int(f.rsplit(".", 1)[1]))
        return [open(os.path.join(self.system32, f), "rb").read().decode() for f in found]

    def resident_kib(self):
        """The program's resident memory, read from the process wine runs it in."""
        for pid in os.listdir("/proc"):
            try:
                cmd = open(f"/proc/{pid}/cmdline", "rb").read().split(b"\0")[0]
                if cmd.lower().endswith(b"brownhorn.exe"):
                    for line in open(f"/proc/{pid}/status"):
                        if line.startswith("VmRSS:"):
                            return int(line.split()[1])
            except OSError:
                continue
        return None


class E2E(Stories):
    # A first start of wine in a prefix takes its time.
    START_TIMEOUT = 60

    def __init__(self, args, work):
        self.args, self.work = args, work
        self.bindir = os.path.join(work, "bin")
        os.makedirs(self.bindir)
        path = os.path.join(self.bindir, "xdg-open")
        with open(path, "w") as f:
            f.write(XDG_OPEN)
        os.chmod(path, 0o755)
        self.session = XSession(work).start()
        self.site = OutageSite()
        self.program = WineProgram(self.session, args.program, args.standin, args.planted_dll,
                                   os.path.join(work, "app"), self.bindir, os.path.join(work, "wine"))
        # A prefix of its own: wine processes of one prefix share one desktop and display.
        subprocess.run(["wineboot", "-i"], env=self.program.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=240, check=True)
        self.program.install_standins()

    def shot(self, window, name):
        return self.session.screenshot(window, os.path.join(self.args.artifacts, name))

    def opened(self):
        path = os.path.join(self.bindir, "xdg-open.log")
        return open(path).read().splitlines() if os.path.exists(path) else []

    def tray_icon(self):
        # wine's explorer.exe holds the notification area's icons and docks each in trayer.
        for w in self.session.search("--onlyvisible", "--class", "^explorer.exe$"):
            g = self.session.geometry(w)
            if g["width"] <= 64 and g["height"] <= 64:
                return w
        return None

    def main_window(self):
        main = self.session.wait_window(MAIN, timeout=60)
        g = self.session.geometry(main)
        # The window manager draws the caption; the client area holds the menu bar too.
        width, height = MAIN_CLIENT
        assert g["width"] == width and height + 15 <= g["height"] <= height + 25, g
        return main

    def tray_texts(self):
        """The tray icon's tip and any balloon shown, as wine's tray keeps them in tooltips."""
        out = subprocess.run(["wine", self.program.tips_reader], env=self.program.env(), capture_output=True,
                             timeout=60).stdout.decode(errors="replace")
        return [line.rstrip("\r").replace("\\n", "\n").split("\t") for line in out.splitlines() if "\t" in line]

    def tray_tip(self):
        tips = [t[1] for t in self.tray_texts() if t[0] == "tip"]
        return tips[0] if len(tips) == 1 else f"<{len(tips)} tips>"

    def balloon(self):
        shown = [t[1:] for t in self.tray_texts() if t[0] == "balloon" and len(t) == 3]
        return shown[0] if shown else None

    def click_tray_icon(self):
        """The icon must stand in the tray host; the click itself is the shell's message,
        since X clicks do not reach an icon that wine docks there."""
        wait_until("the tray icon", self.tray_icon)
        subprocess.run(["wine", self.program.clicker], env=self.program.env(), check=True, timeout=60)

    # What the stories ask of this program.
    def check_main_window(self, main):
        self.shot(main, "main-window.png")
        wait_until("the tray icon", self.tray_icon, timeout=20)
        print(f"     idle resident memory: {self.program.resident_kib()} KiB")

    def check_about_window(self, about):
        self.shot(about, "about-window.png")

    def choose_interval(self, main):
        """The Interval menu: its second item is chosen, and shows the check mark."""
        s = self.session
        s.activate(main)
        s.key("alt+i", "Down", "Return")
        s.key("alt+i")
        wait_until("the Interval menu", lambda: s.search("--onlyvisible", "--class", "^brownhorn.exe$") != [main])
        s.run(["import", "-window", "root", os.path.join(self.args.artifacts, "interval-menu.png")])
        s.key("Escape", "Escape")
        return "1 minute"

    def broadcasts(self):
        return self.program.broadcasts()

    def broadcast_received(self, text):
        # msg.exe gets the text after the session it goes to.
        return " * " + text

    def while_watching(self, main):
        self.shot(main, "main-window-watching.png")

    def at_alert(self, alert):
        site = self.site
        self.shot(alert, "alert.png")
        # The alert also stands beside the clock: wine draws the balloon as a window of its own.
        # Its title ("Brownhorn Alert!", checked in the unit tests) wine's tooltips do not give back.
        _, text = wait_until("the balloon", self.balloon, timeout=20)
        assert text.splitlines() == ["Group K12 alert!", site.url], text
        self.session.run(["import", "-window", "root", os.path.join(self.args.artifacts, "alert-balloon.png")])
        assert self.tray_tip() == "Group K12 alert!", self.tray_tip()

    def after_alert(self, main):
        p, s, site = self.program, self.session, self.site
        assert not p.planted_dll_ran(), "the WINHTTP.dll planted beside the program was loaded"
        # A click on the balloon opens the page as Yes did; the tip names the circuit until
        # the next watch, which writes "Last checked" again.
        subprocess.run(["wine", p.balloon_clicker], env=p.env(), check=True, timeout=60)
        wait_until("the page opened from the balloon", lambda: len(self.opened()) == 2)
        assert self.opened() == [f"[{site.url}]"] * 2, self.opened()
        assert self.tray_tip() == "Group K12 alert!", self.tray_tip()
        site.list_circuits("A01, C22")
        s.activate(main)
        s.key("alt+s")
        wait_until("the tip of a check without alert", lambda: self.tray_tip().startswith("Last checked "))

    def hidden_start(self):
        wait_until("the tray icon", self.tray_icon)
        self.session.run(["import", "-window", "root",
                          os.path.join(self.args.artifacts, "desktop-hidden-start.png")])
        # A second start in the folder brings this copy's window back and ends; hidden
        # again, the story goes on.
        p, s = self.program, self.session
        try:
            second = subprocess.run(["wine", p.exe], cwd=p.folder, env=p.env(), capture_output=True,
                                    timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError("a second start in the same folder ran on beside the first")
        assert second.returncode == 0, second
        main = s.wait_window(MAIN)
        s.activate(main)
        s.key("alt+h")
        wait_until("the window hidden again", lambda: s.visible_window(MAIN) is None)

    HOOK_LINE_END = "\r\n"
    HOOK_TIMEOUT = 20
    HOOKS_CUT_AFTER = 10

    def hook_lines(self, hooks):
        return [f"post {hooks.base}/hang", f"post {hooks.base}/hook"]

    def while_hooks_run(self):
        pass

    def hooks_cut(self, hooks):
        return hooks.got()[2]

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--planted-dll", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)
    stale = os.path.join(args.artifacts, "failure.png")
    if os.path.exists(stale):
        os.remove(stale)
    steps = ["first_start", "watch_alert_and_tray", "unattended_start", "alert_through_hooks"]
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="brownhorn-wine-e2e-") as work:
        test = E2E(args, work)

        def on_failure():
            test.session.run(["import", "-window", "root", os.path.join(args.artifacts, "failure.png")], check=False)
            test.program.kill()

        try:
            passed, failed = run_steps(test, steps, on_failure)
        finally:
            test.close()
            log = os.path.join(work, "app", "program.log")
            if failed and os.path.exists(log):
                print("--- program.log\n" + open(log, errors="replace").read()[-4000:])
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
