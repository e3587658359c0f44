"""The utility's outage page, served on 127.0.0.1 from a thread of the test."""
import http.server
import json
import threading

PAGE = """<html><head><title>Outages</title></head><body>
<h1>Rotating Outages Information</h1>
<p>Circuits that may lose power today: {circuits}</p>
</body></html>"""

# The same page as a script application: its HTML names no circuit, the list comes later.
SCRIPT_PAGE = """<html><head><title>Outages</title><script>
fetch('/api/circuits').then(r => r.json()).then(list => {
  document.getElementById('list').textContent = list.join(', ');
});
</script></head><body>
<h1>Rotating Outages Information</h1>
<p>Circuits that may lose power today: <span id="list"></span></p>
</body></html>"""

# The listed circuits in its HTML, and one more that a timer writes 2 s after the load.
TIMER_PAGE = """<html><head><title>Outages</title><script>
setTimeout(() => { document.getElementById('later').textContent = 'B7'; }, 2000);
</script></head><body>
<h1>Rotating Outages Information</h1>
<p>Circuits that may lose power today: {circuits} <span id="later"></span></p>
</body></html>"""


class OutageSite:
    def __init__(self):
        self.circuits = "A01, B07, C22"
        self.requests = 0
        self.lock = threading.Lock()
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with site.lock:
                    site.requests += 1
                    body = PAGE.format(circuits=site.circuits).encode()
                    kind = "text/html; charset=utf-8"
                    if self.path == "/script/outageinfo.asp":
                        body = SCRIPT_PAGE.encode()
                    elif self.path == "/timer/outageinfo.asp":
                        body = TIMER_PAGE.replace("{circuits}", site.circuits).encode()
                    elif self.path == "/api/circuits":
                        body, kind = json.dumps(site.circuits.split(", ")).encode(), "application/json"
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/waterandpower/outageinfo.asp"
        self.script_url = f"http://127.0.0.1:{self.server.server_port}/script/outageinfo.asp"
        self.timer_url = f"http://127.0.0.1:{self.server.server_port}/timer/outageinfo.asp"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def list_circuits(self, circuits):
        with self.lock:
            self.circuits = circuits

    def count(self):
        with self.lock:
            return self.requests

    def stop(self):
        self.server.shutdown()
