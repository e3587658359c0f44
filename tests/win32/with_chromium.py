"""Runs a Windows test program under wine beside the render fixtures' page server and a
Linux chromium listening for DevTools on 127.0.0.1, which the stand-in msedge.exe hands to
the program as its own browser.

The program learns the server's port and chromium's endpoint from the environment. Its
report must show tests that ran, none failed and none skipped, so a run that could not
start the program cannot pass.
Usage: with_chromium.py FIXTURE_SERVER REPORT.xml WINE PROGRAM [ARGUMENT...]"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET


def chromium_program():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("with_chromium: no chromium on PATH (scripts/install-deps.sh)")


def start_chromium(profile):
    args = [chromium_program(), "--headless=new", "--remote-debugging-port=0",
            f"--user-data-dir={profile}", "--no-first-run", "--disable-background-networking",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
            "--webrtc-ip-handling-policy=disable_non_proxied_udp", "--js-flags=--jitless",
            # As the render engine's own switches have it: timers at full rate, a desktop
            # window, and numeric addresses other than 127.0.0.1 sent to a proxy that is not there.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows", "--window-size=1366,1024", "--disable-gpu",
            "--mute-audio", "--block-new-web-contents", "--deny-permission-prompts",
            "--proxy-server=http://127.0.0.1:9", "--proxy-bypass-list=<-loopback>;127.0.0.1",
            "about:blank"]
    env = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
    env["HOME"] = profile
    user = {}
    # Its sandbox stays on: as root, it runs as an unprivileged user instead.
    if os.getuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(profile, nobody.pw_uid, nobody.pw_gid)
        user = dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[])
    log = open(os.path.join(os.path.dirname(profile), "chromium.log"), "wb")
    browser = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                               start_new_session=True, **user)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and browser.poll() is None:
        try:
            with open(port_file) as f:
                lines = f.read().split("\n")
            if len(lines) >= 2 and lines[0].isdigit() and lines[1].startswith("/devtools/browser/"):
                return browser, lines[0], lines[1]
        except OSError:
            pass
        time.sleep(0.05)
    browser.kill()
    sys.exit("with_chromium: chromium did not open its DevTools port")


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
    profile = os.path.join(work, "profile")
    os.mkdir(profile)
    os.chmod(work, 0o755)
    server = subprocess.Popen([sys.executable, server_script], stdout=subprocess.PIPE)
    browser = None
    try:
        port = server.stdout.readline().strip().decode()
        browser, devtools_port, devtools_path = start_chromium(profile)
        env = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}
        env.update(BROWNHORN_FIXTURE_PORT=port, BROWNHORN_STANDIN_PORT=devtools_port,
                   BROWNHORN_STANDIN_PATH=devtools_path)
        if os.path.exists(report):
            os.remove(report)
        status = subprocess.call(command + ["--gtest_output=xml:Z:" + os.path.abspath(report).replace("/", "\\")],
                                 env=env)
        return checked(report, status)
    finally:
        server.kill()
        server.wait()
        if browser is not None:
            os.killpg(browser.pid, 9)
            browser.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
