"""A private session bus (dbus-run-session) with Debian's notification server on it, and
dbus-monitor recording what is said to that server."""
import os
import re
import subprocess

from x_session import log_file, stop_all, wait_until

SERVER = "/usr/lib/notification-daemon/notification-daemon"


class NotificationBus:
    def __init__(self, session, workdir):
        self.session, self.workdir = session, workdir
        self.procs = []
        self.address = None
        self._keeper = None

    def start(self):
        os.makedirs(self.workdir, exist_ok=True)
        address_file = os.path.join(self.workdir, "bus-address")
        pid_file = os.path.join(self.workdir, "bus-keeper.pid")
        # The bus lives as long as its child, a sleep whose pid is kept so it can end it.
        script = (f'echo "$DBUS_SESSION_BUS_ADDRESS" > {address_file}.part && '
                  f'mv {address_file}.part {address_file} && echo $$ > {pid_file} && exec sleep 3600')
        self.procs.append(subprocess.Popen(["dbus-run-session", "--", "sh", "-c", script],
                                           env=self.session.env(), stdout=subprocess.DEVNULL,
                                           stderr=self._log("dbus")))
        wait_until("the session bus", lambda: os.path.exists(address_file) and os.path.exists(pid_file))
        self.address = open(address_file).read().strip()
        self._keeper = int(wait_until("the bus keeper", lambda: open(pid_file).read().strip()))
        self.monitor_log = os.path.join(self.workdir, "monitor.log")
        self.procs.append(subprocess.Popen(
            ["dbus-monitor", "--address", self.address, "interface='org.freedesktop.Notifications'"],
            stdout=open(self.monitor_log, "wb"), stderr=subprocess.STDOUT))
        self.procs.append(subprocess.Popen(
            [SERVER, "--replace"], env=self.env(NO_AT_BRIDGE="1", GTK_A11Y="none"),
            stdout=subprocess.DEVNULL, stderr=self._log("notification-daemon")))
        wait_until("the notification server on the bus", self._server_running)
        return self

    def env(self, **extra):
        return self.session.env(DBUS_SESSION_BUS_ADDRESS=self.address, **extra)

    def _server_running(self):
        done = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply",
                               "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"],
                              capture_output=True, text=True, timeout=10)
        return "boolean true" in done.stdout

    def _log(self, name):
        return log_file(self.workdir, name)

    def _blocks(self):
        text = open(self.monitor_log, errors="replace").read()
        return re.split(r"\n(?=\S)", text)

    def notifications(self):
        """Each Notify call: app, summary, body, actions and urgency."""
        found = []
        for block in self._blocks():
            if "member=Notify" not in block.splitlines()[0]:
                continue
            top = [line[3:] for line in block.splitlines()[1:] if re.match(r"^   \S", line)]
            strings = [re.match(r'string "(.*)"$', t).group(1) for t in top if t.startswith("string ")]
            actions_part = block.split("array [", 1)[1].split("]", 1)[0]
            urgency = re.search(r'string "urgency"\s*\n\s*variant\s+byte (\d+)', block)
            found.append({"app": strings[0], "summary": strings[2], "body": strings[3],
                          "actions": re.findall(r'string "(.*)"', actions_part),
                          "urgency": int(urgency.group(1)) if urgency else None,
                          "image": "string \"image-data\"" in block})
        return found

    def actions_invoked(self):
        return [re.findall(r'string "(.*)"', b)[0] for b in self._blocks()
                if "member=ActionInvoked" in b.splitlines()[0]]

    def notification_window(self):
        windows = self.session.search("--onlyvisible", "--class", "notification-daemon")
        big = [w for w in windows if self.session.geometry(w)["width"] > 100]
        return big[0] if big else None

    def stop(self):
        if self._keeper:
            try:
                os.kill(self._keeper, 15)
            except ProcessLookupError:
                pass
        stop_all(self.procs)
