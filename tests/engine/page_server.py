"""Serves the engine tests' pages on 127.0.0.1, over HTTP and over TLS.

Prints the HTTP port, then the TLS port, then the PEM certificate of the throw-away
authority that signed the TLS server's certificate; then serves until killed.
"""
import gzip
import http.server
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time

if sys.platform.startswith("linux"):
    # Ends with the program that started it, however that ends: a test that crashed or was
    # halted by a sanitizer leaves no server holding its output open until the time limit.
    import ctypes
    import signal
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG

OUTAGE = (b"<!DOCTYPE html><html><head><title>Outages</title>"
          b"<script>var hidden = 'Q9';</script></head><body>"
          b"<p>Codes above the heading: Z5</p>"
          b"<h1>Rotating <span>Out</span><b>ages</b>\n Information</h1>"
          b"<table><tr><td>A1</td><td>B7</td></tr><tr><td>C3</td><td>D12</td></tr></table>"
          b"</body></html>")

# Codes only a browser's own styles hide, and codes written as a reader does not see them.
AS_READ = (b"<!DOCTYPE html><html><head><title>Outages</title></head><body>"
           b"<h1>Rotating Outages Information</h1>"
           b"<dialog><p>Stage 3: A1</p></dialog><div popover>C3</div>"
           b"<svg viewBox='0 0 9 9'><title>D4</title><desc>D4 map</desc><circle r='4'/></svg>"
           b"<div><template shadowrootmode=open><slot name=now></slot></template>"
           b"<p slot=now>Groups K&shy;12, &#xFF2D;&#xFF15;&#xFF16;</p><p>E5 last week</p></div>"
           b"</body></html>")

# Every repetition differs from the last, so nothing along the way can shrink it.
LARGE = (b"<h1>Rotating Outages Information</h1><table>"
         + b"".join(b"<tr><td>Circuit %07d</td><td>no outage</td></tr>\n" % i for i in range(80000))
         + b"</table><p>Last: Q9</p>")

state = {"version": 1, "not_modified": 0, "if_modified_since": "", "if_none_match": ""}
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="text/html", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path == "/outage":
            return self.send(200, OUTAGE)
        if path == "/as-read":
            return self.send(200, AS_READ)
        if path == "/missing":
            return self.send(404, b"<h1>Rotating Outages Information</h1>gone")
        if path == "/broken":
            return self.send(500, b"<h1>Rotating Outages Information</h1>B7")
        if path == "/redirect":
            self.send_response(302)
            self.send_header("Location", "/outage")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path == "/large":
            return self.send(200, LARGE)
        if path == "/to-http":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/outage" % server.server_address[1])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path == "/pdf":
            return self.send(200, b"%PDF-1.4\n% Rotating Outages Information B7\n", "application/pdf")
        if path == "/octet":
            return self.send(200, OUTAGE, "application/octet-stream")
        if path == "/cp1252":
            return self.send(200, "<h1>Rotating Outages Information</h1><p>Zürich €</p>"
                             .encode("cp1252"), "text/html; charset=windows-1252")
        if path == "/cp1252-undeclared":
            return self.send(200, "<h1>Rotating Outages Information</h1><p>Zürich</p>"
                             .encode("cp1252"), "text/html")
        if path == "/utf8-meta":
            return self.send(200, "<meta charset='utf-8'><h1>Rotating Outages Information</h1>"
                             "<p>Ωμέγα Жуков</p>".encode("utf-8"), "text/html")
        if path == "/gzip":
            if "gzip" not in self.headers.get("Accept-Encoding", ""):
                return self.send(406, b"gzip only")
            return self.send(200, gzip.compress(OUTAGE), headers=[("Content-Encoding", "gzip")])
        if path == "/agent":
            return self.send(200, self.headers.get("User-Agent", "").encode(), "text/plain")
        if path in ("/etag", "/lastmod", "/etag-twin", "/lastmod-twin"):
            return self.validated(path)
        if path == "/bump":
            with lock:
                state["version"] += 1
            return self.send(200, b"ok", "text/plain")
        if path == "/stats":
            with lock:
                return self.send(200, json.dumps(state).encode(), "text/plain")
        if path == "/hang":
            time.sleep(3600)
            return
        if path == "/trickle":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                return
        if path == "/endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            chunk = b"<tr><td>A1</td><td>B7</td></tr>\n" * 2048
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                return
        return self.send(404, b"no such test page")

    def validated(self, path):
        # A twin is another page whose server gives the same validators: a 304 there
        # says nothing of a page fetched from elsewhere.
        twin = path.endswith("-twin")
        path = path.removesuffix("-twin")
        with lock:
            version = state["version"]
            etag = '"v%d"' % version
            modified = "Wed, 0%d Jan 2020 00:00:00 GMT" % version
            state["if_none_match"] = self.headers.get("If-None-Match", "")
            state["if_modified_since"] = self.headers.get("If-Modified-Since", "")
            if path == "/etag":
                fresh = state["if_none_match"] == etag
                headers = [("ETag", etag)]
            else:
                fresh = state["if_modified_since"] == modified
                headers = [("Last-Modified", modified)]
            if fresh:
                state["not_modified"] += 1
        if fresh:
            self.send_response(304)
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            return
        code = b"twin Q9" if twin else b"B7" if version % 2 == 1 else b"none"
        self.send(200, b"<h1>Rotating Outages Information</h1><p>" + code + b"</p>", headers=headers)


def tls_context():
    """A certificate for 127.0.0.1 from a new authority; the keys live only in memory."""
    with tempfile.TemporaryDirectory(prefix="brownhorn-tls-") as folder:
        def run(*args):
            subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)
        key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        run("req", "-x509", *key, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Brownhorn test authority",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
        run("req", *key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
        with open(os.path.join(folder, "server.ext"), "w") as ext:
            ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                      "extendedKeyUsage=serverAuth\n")
        run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.pem")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
        with open(os.path.join(folder, "ca.pem")) as ca:
            return context, ca.read()


class TlsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context

    # The handshake runs in the request's thread, so a client that never sends one
    # holds up no one else.
    def finish_request(self, request, client_address):
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        super().finish_request(request, client_address)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context, authority = tls_context()
tls = TlsServer(context)
print(server.server_address[1], flush=True)
print(tls.server_address[1], flush=True)
print(authority.strip(), flush=True)
threading.Thread(target=tls.serve_forever, daemon=True).start()
server.serve_forever()
