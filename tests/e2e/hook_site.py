"""A web hook's server on 127.0.0.1, from a thread of the test: /hook records each
alert posted to it; /hang reads the alert and never answers, noting when the client
lets go."""
import http.server
import threading
import time


class HookSite:
    def __init__(self):
        self.posts, self.hung, self.cut = [], [], []
        self.lock = threading.Lock()
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                headers = {k.lower(): v for k, v in self.headers.items()}
                if self.path == "/hang":
                    with site.lock:
                        site.hung.append(time.monotonic())
                    self.rfile.read(1)  # ends when the client closes the connection
                    with site.lock:
                        site.cut.append(time.monotonic())
                    return
                with site.lock:
                    site.posts.append((time.monotonic(), headers, body))
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.base = f"http://127.0.0.1:{self.server.server_port}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def got(self):
        with self.lock:
            return list(self.posts), list(self.hung), list(self.cut)

    def stop(self):
        self.server.shutdown()
