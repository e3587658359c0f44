"""Runs a Windows test program under wine beside the render fixtures' page server and a
relay on 127.0.0.1 that the stand-in msedge.exe connects to: for each connection, a Linux
chromium of its own, speaking DevTools on its pipe (fds 3 and 4), the bytes passed through
unchanged both ways. So the program's pipe reaches a real browser, and no browser listens.

The program learns the server's port and the relay's from the environment. Its report must
show tests that ran, none failed and none skipped, so a run that could not start the
program cannot pass.
Usage: with_chromium.py FIXTURE_SERVER REPORT.xml WINE PROGRAM [ARGUMENT...]"""
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ET


def chromium_program():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("with_chromium: no chromium on PATH (scripts/install-deps.sh)")


def start_chromium(profile, commands, results, log):
    args = [chromium_program(), "--headless=new", "--remote-debugging-pipe",
            f"--user-data-dir={profile}", "--no-first-run", "--disable-background-networking",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
            "--webrtc-ip-handling-policy=disable_non_proxied_udp", "--js-flags=--jitless",
            # As the render engine's own switches have it: timers at full rate, a desktop
            # window, and numeric addresses other than 127.0.0.1 sent to a proxy that is not there.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows", "--window-size=1366,1024", "--disable-gpu",
            "--disable-3d-apis", "--mute-audio", "--block-new-web-contents",
            "--deny-permission-prompts", "--proxy-server=http://127.0.0.1:9",
            "--proxy-bypass-list=<-loopback>;127.0.0.1", "about:blank"]
    env = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
    env["HOME"] = profile
    user = {}
    # Its sandbox stays on: as root, it runs as an unprivileged user instead.
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(profile, nobody.pw_uid, nobody.pw_gid)
        user = dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[])

    # Python puts the pipe at fds 3 and 4, then becomes chromium; the system's, which nobody
    # may run too.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    helper = [python, "-c", PIPES_AT_3_AND_4, str(commands), str(results)]
    browser = subprocess.Popen(helper + args, env=env, stdin=subprocess.DEVNULL, stdout=log,
                               stderr=log, start_new_session=True, pass_fds=(commands, results),
                               **user)
    browsers.append(browser)
    return browser


PIPES_AT_3_AND_4 = """
import fcntl, os, sys
commands, results = (fcntl.fcntl(int(fd), fcntl.F_DUPFD, 10) for fd in sys.argv[1:3])
os.dup2(commands, 3)
os.dup2(results, 4)
os.execv(sys.argv[3], sys.argv[3:])
"""
browsers = []


def pump(read, write):
    try:
        while True:
            data = read(65536)
            if not data:
                break
            write(data)
    except OSError:
        pass


def serve(connection, work, number, log):
    """One stand-in's pipe, relayed to a chromium started for it, until either side ends."""
    profile = os.path.join(work, f"profile-{number}")
    os.mkdir(profile)
    commands_read, commands_write = os.pipe()
    results_read, results_write = os.pipe()
    browser = start_chromium(profile, commands_read, results_write, log)
    os.close(commands_read)
    os.close(results_write)
    to_browser = threading.Thread(
        target=pump, args=(connection.recv, lambda d: os.write(commands_write, d)), daemon=True)
    to_browser.start()
    pump(lambda n: os.read(results_read, n), connection.sendall)
    connection.close()
    os.killpg(browser.pid, signal.SIGKILL)
    browser.wait()
    to_browser.join(5)
    os.close(commands_write)
    os.close(results_read)
    shutil.rmtree(profile, ignore_errors=True)


def start_relay(work):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    log = open(os.path.join(work, "chromium.log"), "wb")

    def accept():
        number = 0
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            number += 1
            threading.Thread(target=serve, args=(connection, work, number, log), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener


def checked(report, status):
    try:
        suites = ET.parse(report).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"with_chromium: no test report ({e}), exit status {status}")
        return 1
    counts = {k: int(suites.get(k, 0)) for k in ("tests", "failures", "errors", "disabled")}
    skipped = sum(1 for case in suites.iter("testcase") if case.find("skipped") is not None)
    print(f"with_chromium: {counts['tests']} tests, {counts['failures']} failed, {skipped} skipped, "
          f"exit status {status}")
    return 0 if counts["tests"] > 0 and counts["failures"] == counts["errors"] == skipped == 0 and status == 0 else 1


def main():
    server_script, report, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    work = tempfile.mkdtemp(prefix="brownhorn-wine-render-")
    os.chmod(work, 0o755)
    server = subprocess.Popen([sys.executable, server_script], stdout=subprocess.PIPE)
    relay = None
    try:
        port = server.stdout.readline().strip().decode()
        relay = start_relay(work)
        env = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
        env.update(BROWNHORN_FIXTURE_PORT=port,
                   BROWNHORN_STANDIN_PORT=str(relay.getsockname()[1]))
        if os.path.exists(report):
            os.remove(report)
        status = subprocess.call(command + ["--gtest_output=xml:Z:" + os.path.abspath(report).replace("/", "\\")],
                                 env=env)
        return checked(report, status)
    finally:
        server.kill()
        server.wait()
        if relay is not None:
            relay.close()
        for browser in browsers:
            if browser.poll() is None:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
