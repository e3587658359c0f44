"""Headless Chromium dumping a page's DOM, kept from every lookup off this machine."""
import os
import shutil


def chromium_binary():
    return shutil.which("chromium") or shutil.which("chromium-browser")


def dump_dom_command(url, profile):
    argv = [chromium_binary(), "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
            "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        argv.append("--no-sandbox")
    return argv + ["--dump-dom", url]
