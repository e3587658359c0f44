#!/usr/bin/python3
"""The window as a screen reader walks it, over the accessibility bus (AT-SPI): every
control that takes the focus has a name of its own and the right role, the log is
read-only, Tab runs through the URL, the codes in order and the buttons, Enter in a
code box starts the watch with the focus kept, and the alert box is an alert a screen
reader reads, naming the circuit.

Usage: accessibility_e2e.py --program BROWNHORN
Runs itself again inside a session bus of its own (dbus-run-session).
"""
import argparse
import importlib.util
import os
import subprocess
import sys
import tempfile

from desktop_e2e import MAIN, Program, settings
from outage_site import OutageSite
from x_session import XSession, stop_all, wait_until

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

CODES = [f"Circuit code {i}" for i in range(1, 15)]
URL_BOX = "URL of HLU blackout information web page"
TAB_ORDER = [URL_BOX] + CODES + [
    "Start", "Hide", "Exit", "Net Send message",
    "Enable Net Send message--Sent to all users current Domain.", "Connection and Check status"]
ROLES = {name: "text" for name in [URL_BOX, "Net Send message", "Connection and Check status"] + CODES}
ROLES.update({"Start": "push button", "Hide": "push button", "Exit": "push button",
              "Enable Net Send message--Sent to all users current Domain.": "check box"})


class Tree:
    """The program's main window on the accessibility bus."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi

    def window(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for child in app:
                if child is not None and (child.name or "").startswith("Brownhorn (Halvessa)"):
                    return child
        return None

    def nodes(self, node=None):
        node = node or self.window()
        out = []
        for child in node:
            if child is None:
                continue
            out.append(child)
            out.extend(self.nodes(child))
        return out

    def focusable(self):
        S = self.pyatspi
        found = []
        for n in self.nodes():
            states = n.getState()
            if states.contains(S.STATE_FOCUSABLE) and states.contains(S.STATE_SHOWING) \
                    and n.getRoleName() not in ("menu", "menu item", "menu bar"):
                found.append(n)
        return found

    def focused(self):
        for n in self.nodes():
            if n.getState().contains(self.pyatspi.STATE_FOCUSED):
                return n.name
        return None


def walk(args, work):
    session = XSession(work).start()
    procs = []
    try:
        bus = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        env = session.env(DBUS_SESSION_BUS_ADDRESS=bus)
        procs.append(subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.environ["DISPLAY"] = session.display
        site = OutageSite()
        program = Program(session, args.program, os.path.join(work, "program"), work)
        with open(program.file("Settings.ini"), "wb") as f:
            f.write(settings(site.url, "30 seconds", "off", []))
        program.session.runtime_dir = os.path.join(work, "runtime")
        os.makedirs(program.session.runtime_dir, mode=0o700)
        program.extra_env = {"DBUS_SESSION_BUS_ADDRESS": bus, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        program.start()
        try:
            main = session.wait_window(MAIN)
            session.activate(main)
            import pyatspi  # after the bus and the display are known
            tree = Tree(pyatspi)
            wait_until("the window on the accessibility bus", tree.window, timeout=30)
            check_names_and_roles(tree, pyatspi)
            check_tab_order(session, tree)
            check_enter_starts(session, tree, site)
            check_alert_heard(session, tree, pyatspi, site)
            session.key("alt+x")
            assert program.wait_exit() == 0
        finally:
            program.kill()
    finally:
        stop_all(procs)
        session.stop()


def check_names_and_roles(tree, pyatspi):
    controls = tree.focusable()
    names = [n.name for n in controls]
    assert all(names), f"a control without a name: {names}"
    assert len(set(names)) == len(names), f"two controls share a name: {names}"
    assert sorted(names) == sorted(TAB_ORDER), f"the focusable controls are {names}"
    for n in controls:
        role = n.getRoleName()
        assert role == ROLES[n.name], f"{n.name!r} is a {role!r}, not a {ROLES[n.name]!r}"
        editable = n.getState().contains(pyatspi.STATE_EDITABLE)
        if role == "text":
            want = n.name != "Connection and Check status"
            assert editable == want, f"{n.name!r} editable: {editable}"


def check_tab_order(session, tree):
    wait_until("the focus in the URL box", lambda: tree.focused() == URL_BOX)
    # Start takes the focus once it is enabled, by a code.
    moves = TAB_ORDER[1:] + TAB_ORDER[:2]
    for i, expected in enumerate(moves):
        session.key("Tab")
        try:
            wait_until(expected, lambda: tree.focused() == expected, timeout=5)
        except AssertionError:
            raise AssertionError(f"Tab went to {tree.focused()!r}, not {expected!r}") from None
        if i == 0:
            session.type("Z99")


def check_enter_starts(session, tree, site):
    assert tree.focused() == "Circuit code 1"
    session.key("Return")
    # Start turned into Stop, and the check it ran leaves the focus where it was.
    names = lambda: [n.name for n in tree.focusable()]
    wait_until("Stop in place of Start", lambda: "Stop" in names(), timeout=10)
    wait_until("a check", lambda: site.requests > 0, timeout=10)
    log = [n for n in tree.focusable() if n.name == "Connection and Check status"][0]
    wait_until("the check logged", lambda: "No Alerts" in log.queryText().getText(0, -1), timeout=10)
    assert tree.focused() == "Circuit code 1", f"the focus moved to {tree.focused()!r}"


def alerts(pyatspi):
    """Every alert on the bus: a message box of the critical kind is one."""
    found = []
    for app in pyatspi.Registry.getDesktop(0):
        for child in app or []:
            if child is not None and child.getRoleName() == "alert":
                found.append(child)
    return found


def check_alert_heard(session, tree, pyatspi, site):
    site.circuits = "A01, Z99"
    box = wait_until("the alert box on the accessibility bus", lambda: alerts(pyatspi), timeout=20)[0]
    said = " ".join(filter(None, [box.name] + [n.name for n in Tree(pyatspi).nodes(box)]))
    assert "Z99" in said, f"the alert box says {said!r}"
    log = [n for n in tree.focusable() if n.name == "Connection and Check status"][0]
    assert "Group Z99 alert!" in log.queryText().getText(0, -1)
    session.key("Escape")  # No: the page is not opened
    wait_until("the alert box gone", lambda: not alerts(pyatspi), timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--inside-bus", action="store_true")
    args = parser.parse_args()
    if not os.path.exists(LAUNCHER):
        print("at-spi2-core is not installed: skipped")
        return 77
    if importlib.util.find_spec("pyatspi") is None:
        print("python3-pyatspi is not installed: skipped")
        return 77
    if not args.inside_bus:
        return subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                "--program", args.program, "--inside-bus"])
    with tempfile.TemporaryDirectory(prefix="brownhorn-a11y-") as work:
        walk(args, work)
    print("every control named, with its role; tab order and Enter as designed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
