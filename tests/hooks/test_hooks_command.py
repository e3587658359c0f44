"""The program's --test-hooks end to end: a copy of the program in a folder of its own
with a Hooks.ini and a Settings.ini, a web hook server on 127.0.0.1 and the stand-in
program; the lines it prints, its exit status, and what each hook received. The other options that answer and end,
and an unknown one, alike on both platforms: a line, a status, and never a start.

Usage: test_hooks_command.py [--wine[=WINE]] PROGRAM STANDIN
  --wine   PROGRAM and STANDIN are .exe files, run under wine (paths as Z: paths);
           WINE: the wine to run them with (the Windows build's runs in its own prefix)"""
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading

received = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        received.append((self.path, dict((k.lower(), v) for k, v in self.headers.items()), body))
        status = 200 if self.path == "/ok" else 500
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()


def flooding_hook(folder, exe, env):
    """A hook that writes 30 MB: the program's own output stays a few KB, the hook sent."""
    with open(os.path.join(folder, "Hooks.ini"), "w", encoding="utf-8") as f:
        f.write('run /bin/sh -c "yes flood | head -c 30000000"\n')
    done = subprocess.run([exe, "--test-hooks"], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    lines = done.stdout.decode("utf-8").splitlines()
    size = len(done.stdout) + len(done.stderr)
    if size > 8192 or lines[:2] != ["line 1: run /bin/sh: sent", "    flood"] or done.returncode != 0:
        return [f"a flooding hook: {size} bytes of output, status {done.returncode}, "
                f"began {lines[:2]}"]
    return []


def main():
    args = sys.argv[1:]
    wine = None
    if args and (args[0] == "--wine" or args[0].startswith("--wine=")):
        wine = args.pop(0).partition("=")[2] or "wine"
    program, standin = args
    as_seen = (lambda p: "Z:" + p.replace("/", "\\")) if wine else (lambda p: p)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    with tempfile.TemporaryDirectory(prefix="brownhorn-test-hooks-") as folder:
        exe = os.path.join(folder, os.path.basename(program))
        shutil.copy(program, exe)
        shutil.copy(standin, os.path.join(folder, os.path.basename(standin)))
        runner = as_seen(os.path.join(folder, os.path.basename(standin)))
        record = as_seen(os.path.join(folder, "got"))
        with open(os.path.join(folder, "Settings.ini"), "wb") as f:
            f.write(b'"http://www.hlu.example/saved"\r\n"30 seconds"\r\n"off"\r\n"K12"\r\n')
        with open(os.path.join(folder, "Hooks.ini"), "w", encoding="utf-8") as f:
            f.write("# phone, chat and a program\n"
                    f"post {base}/ok\n"
                    f"json {base}/broken\n"
                    "post\n"
                    f'run "{runner}" "{record}" one\n'
                    f'run "{runner}" "{record}.2" --exit=3\n')
        env = dict(os.environ)
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                     "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        command = ([wine, exe] if wine else [exe]) + ["--test-hooks"]
        done = subprocess.run(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, timeout=120)
        lines = done.stdout.decode("utf-8").replace("\r\n", "\n").splitlines()
        # The URLs without their paths, where a chat's hook carries its token.
        expected = [f"line 2: post {base}/...: sent",
                    f"line 3: json {base}/...: not sent (HTTP status 500)",
                    "line 4: skipped: post takes one URL",
                    f"line 5: run {runner}: sent",
                    f"line 6: run {runner}: not sent (exit status 3)"]
        failures = []
        if lines != expected:
            failures.append("printed:\n  " + "\n  ".join(lines) + "\nexpected:\n  " + "\n  ".join(expected))
        if done.returncode != 1:
            failures.append(f"exit status {done.returncode}, expected 1")
        message = b"Group TEST alert!\nhttp://www.hlu.example/saved"
        posts = {path: (headers, body) for path, headers, body in received}
        if posts.get("/ok", ({}, b""))[1] != message or posts["/ok"][0].get("title") != "Brownhorn Alert!":
            failures.append(f"the post hook received {posts.get('/ok')}")
        if b'"code":"TEST"' not in posts.get("/broken", ({}, b""))[1]:
            failures.append(f"the json hook received {posts.get('/broken')}")
        with open(os.path.join(folder, "got"), encoding="utf-8") as f:
            got = f.read()
        if "arg one\nenv BROWNHORN_CODE=TEST\n" not in got or "stdin 0 bytes" not in got:
            failures.append("the program recorded:\n" + got)
        if not wine:
            failures += flooding_hook(folder, exe, env)
        # A start would stay in the tray, watching for the saved K12, until the timeout.
        for option, status, stream, start in (
                ("--help", 0, "stdout", "usage: brownhorn"),
                ("--version", 0, "stdout", "brownhorn 1.0 ("),
                ("--bogus", 2, "stderr", "brownhorn: unknown option or argument '--bogus'")):
            command = ([wine, exe] if wine else [exe]) + [option]
            try:
                done = subprocess.run(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=60)
            except subprocess.TimeoutExpired:
                failures.append(f"{option}: the program started instead of answering")
                continue
            text = getattr(done, stream).decode("utf-8").replace("\r\n", "\n")
            if done.returncode != status or not text.startswith(start):
                failures.append(f"{option}: status {done.returncode}, {stream} {text!r}; "
                                f"expected {status} and {start!r}")
    server.shutdown()
    for failure in failures:
        print(failure)
    if not failures:
        print("--test-hooks: every hook reported as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
