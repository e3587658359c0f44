"""Runs a command beside the engine tests' page server on 127.0.0.1.

The Windows tests run under wine and cannot start the server themselves, so it is
started here and its ports (HTTP, then TLS), and a port with nobody listening, go to them in the
environment. Usage: with_page_server.py PAGE_SERVER COMMAND..."""
import os
import socket
import subprocess
import sys


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    server = subprocess.Popen([sys.executable, sys.argv[1]], stdout=subprocess.PIPE)
    try:
        port = server.stdout.readline().strip().decode()
        tls_port = server.stdout.readline().strip().decode()
        env = dict(os.environ, BROWNHORN_PAGE_SERVER_PORT=port,
                   BROWNHORN_PAGE_SERVER_TLS_PORT=tls_port,
                   BROWNHORN_CLOSED_PORT=str(closed_port()))
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)
        return subprocess.call(sys.argv[2:], env=env)
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
