#!/usr/bin/python3
"""The program on a Wayland compositor (weston, headless): it starts with its window,
keeps running, and a SIGTERM saves as Exit does.

Usage: wayland_e2e.py --program BROWNHORN
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from desktop_e2e import settings
from x_session import stop_all, wait_until

SKIP = 77


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    if shutil.which("weston") is None:
        print("skip: no weston")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="brownhorn-wayland-") as work:
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(XDG_RUNTIME_DIR=runtime)
        procs = [subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=brownhorn-test",
                                   "--idle-time=0"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=open(os.path.join(work, "weston.log"), "wb"))]
        try:
            wait_until("the compositor", lambda: os.path.exists(os.path.join(runtime, "brownhorn-test")))
            folder = os.path.join(work, "app")
            os.makedirs(folder)
            exe = os.path.join(folder, "brownhorn")
            shutil.copy2(args.program, exe)
            url = "http://127.0.0.1:9/outageinfo.asp"
            with open(os.path.join(folder, "Settings.ini"), "wb") as f:
                f.write(settings(url, "10 minutes", "off", []))
            log = open(os.path.join(folder, "program.log"), "wb")
            # As the X tests run it: the toolkit's plugins keep memory to the end.
            program = subprocess.Popen([exe], env=dict(env, WAYLAND_DISPLAY="brownhorn-test", QT_QPA_PLATFORM="wayland",
                                                       ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"),
                                       stdout=log, stderr=log)
            procs.append(program)
            try:
                program.wait(timeout=3)
                print(f"FAIL the program ended on Wayland: {program.returncode}\n"
                      + open(os.path.join(folder, "program.log"), errors="replace").read()[-2000:])
                return 1
            except subprocess.TimeoutExpired:
                pass
            program.send_signal(signal.SIGTERM)
            status = program.wait(timeout=20)
            got = open(os.path.join(folder, "Settings.ini"), "rb").read()
            if status != 0 or got != settings(url, "10 minutes", "off", []) or \
                    not os.path.exists(os.path.join(folder, "NetSend.ini")):
                print(f"FAIL SIGTERM on Wayland: status {status}, Settings.ini {got!r}\n"
                      + open(os.path.join(folder, "program.log"), errors="replace").read()[-2000:])
                return 1
        finally:
            stop_all(procs)
    print("ok   wayland")
    return 0


if __name__ == "__main__":
    sys.exit(main())
