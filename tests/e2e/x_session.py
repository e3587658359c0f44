"""A private X desktop for one test: Xvfb, openbox and trayer, and xdotool to drive it."""
import os
import re
import subprocess
import time


def wait_until(what, probe, timeout=20.0, interval=0.1):
    """Polls probe until it returns a true value; fails with what after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def stop_all(procs):
    """Ends procs, the last started first, killing any that outlast five seconds."""
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def log_file(workdir, name):
    return open(os.path.join(workdir, name + ".log"), "wb")


class XSession:
    def __init__(self, workdir):
        self.workdir = workdir
        self.procs = []
        self.display = None

    def start(self, tray=True):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-dpi", "96",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=self._log("xvfb"))
        os.close(write_fd)
        self.procs.append(xvfb)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise AssertionError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        self.procs.append(subprocess.Popen(["openbox"], env=self.env(), stdout=subprocess.DEVNULL,
                                           stderr=self._log("openbox")))
        wait_until("the window manager",
                   lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(["xprop", "-root"], check=False))
        if not tray:
            return self
        self.procs.append(subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
             "--SetDockType", "true"], env=self.env(), stdout=subprocess.DEVNULL, stderr=self._log("trayer")))
        wait_until("the tray host", lambda: self.search("--class", "trayer"))
        return self

    def stop(self):
        stop_all(self.procs)

    def _log(self, name):
        return log_file(self.workdir, name)

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items() if not k.startswith("DBUS_SESSION")}
        env["DISPLAY"] = self.display
        env.update(extra)
        return env

    def run(self, argv, check=True):
        done = subprocess.run(argv, env=self.env(), capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise AssertionError(f"{argv} failed: {done.stderr}")
        return done.stdout

    # xdotool

    def search(self, *terms):
        out = self.run(["xdotool", "search"] + list(terms), check=False)
        return [int(w) for w in out.split()]

    def visible_window(self, title_regex):
        windows = self.search("--onlyvisible", "--name", title_regex)
        return windows[0] if windows else None

    def wait_window(self, title_regex, timeout=20.0):
        return wait_until(f"window {title_regex!r}", lambda: self.visible_window(title_regex), timeout)

    def wait_gone(self, title_regex, timeout=20.0):
        wait_until(f"window {title_regex!r} to go", lambda: self.visible_window(title_regex) is None, timeout)

    def geometry(self, window):
        info = self.run(["xwininfo", "-id", str(window)])
        field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
        return {"x": field("Absolute upper-left X"), "y": field("Absolute upper-left Y"),
                "width": field("Width"), "height": field("Height"),
                "viewable": "IsViewable" in info}

    def iconic(self, window):
        return "Iconic" in self.run(["xprop", "-id", str(window), "WM_STATE"], check=False)

    def activate(self, window):
        self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
        wait_until("the window to take the focus", lambda: self.active_window() == window, timeout=10)

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out.isdigit() else None

    def click(self, window, x, y):
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"])

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "60"] + list(keys))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "40", text])

    def screenshot(self, window, path):
        self.run(["import", "-window", str(window), path])
        return path
