"""Renders a 127.0.0.1 page in a network namespace of its own, under strace, and fails on
any DNS query, and any TCP connection or datagram sent, that the page did not cause: the
browser's own services must ask nobody. Without the test mode's resolver rules, which would
hide those lookups; the namespace holds nothing but its loopback, so nothing can leave.
Usage: network_silence.py CHECK_PROGRAM FIXTURE_SERVER"""
import os
import re
import subprocess
import sys
import tempfile

SKIP = 77
LOCAL = ("127.0.0.1", "::1", "::ffff:127.0.0.1")


def skip(why):
    print("skipped:", why)
    return SKIP


def outside(argv):
    for tool in ("unshare", "strace", "ip"):
        if subprocess.run(["which", tool], capture_output=True).returncode != 0:
            return skip(f"no {tool}: scripts/install-deps.sh installs it")
    if subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode != 0:
        return skip("no network namespace may be made here")
    env = dict(os.environ, BROWNHORN_NETNS_INSIDE="1")
    return subprocess.run(["unshare", "-n", sys.executable, __file__] + argv, env=env).returncode


# A connect or a send, with the socket strace names and the address it names, if any.
CALL = re.compile(r"^\d+\s+(connect|sendto|sendmsg|sendmmsg)\((\d+)<([^>]*)>(.*)$")
ADDRESS = re.compile(r'sin6?_port=htons\((\d+)\).*?(?:inet_addr\("([^"]+)"\)|'
                     r'inet_pton\(AF_INET6, "([^"]+)")')


def offences(trace, ports):
    found = []
    for line in trace.splitlines():
        call = CALL.match(line)
        if not call:
            continue
        name, _, socket, rest = call.groups()
        if socket.startswith("UNIX") or socket.startswith("NETLINK"):
            continue
        address = ADDRESS.search(rest)
        port = int(address.group(1)) if address else None
        host = (address.group(2) or address.group(3)) if address else None
        if port == 53:
            found.append("a DNS query: " + line)
        elif name == "connect" and socket.startswith("TCP"):
            if host not in LOCAL or port not in ports:
                found.append("a connection the page did not ask for: " + line)
        elif name != "connect" and host is not None and host not in LOCAL:
            # A datagram's connect alone sends nothing (a route probe); its send does.
            found.append("a datagram off this machine: " + line)
    return found


def inside(check, server):
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    fixture = subprocess.Popen([sys.executable, server], stdout=subprocess.PIPE, text=True)
    try:
        main_port = int(fixture.stdout.readline())
        ports = {main_port, int(fixture.stdout.readline())}
        with tempfile.TemporaryDirectory(prefix="brownhorn-netns-") as folder:
            trace_file = os.path.join(folder, "trace")
            env = {k: v for k, v in os.environ.items()
                   if k not in ("BROWNHORN_RENDER_TEST_MODE", "BROWNHORN_NETNS_INSIDE")}
            env["BROWNHORN_RENDER_CAP_MS"] = "5000"
            # The leak checker cannot run under ptrace: in a sanitized build it would end
            # the program before it is judged.
            env["ASAN_OPTIONS"] = ":".join(
                filter(None, [env.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
            failures = 0
            # A page that loads nothing else, and one whose clock holds it to the cap: the
            # longer the browser runs, the more of its services would wake.
            for path in ("/static", "/clock-only"):
                run = subprocess.run(
                    ["strace", "-f", "-qq", "-yy", "-s", "64", "-o", trace_file,
                     "-e", "trace=connect,sendto,sendmsg,sendmmsg",
                     check, "--engine", "script", f"http://127.0.0.1:{main_port}{path}",
                     "X9"], env=env, capture_output=True, text=True, timeout=120)
                print(path, "exit", run.returncode, run.stdout.strip().replace("\n", " "))
                if run.returncode != 0 or "No Alerts" not in run.stdout:
                    print(run.stderr)
                    failures += 1
                    continue
                with open(trace_file, errors="replace") as f:
                    found = offences(f.read(), ports)
                for offence in found[:20]:
                    print(path, offence)
                failures += len(found) > 0
            return 1 if failures else 0
    finally:
        fixture.kill()
        fixture.wait()


def main():
    check, server = sys.argv[1], sys.argv[2]
    if os.environ.get("BROWNHORN_NETNS_INSIDE") != "1":
        return outside(sys.argv[1:])
    return inside(check, server)


if __name__ == "__main__":
    sys.exit(main())
