#!/usr/bin/env bash
# A whole watch without a utility's page: serves a sample outage page on 127.0.0.1 and
# starts a copy of the program that watches it for the circuit K12. The program starts
# in the notification area (click the bolt to see its window; without a notification
# area its window starts minimised) and checks by itself at the first tick, 30 s after
# the start, or at once when you click the bolt. The first check finds no K12; the page
# lists K12 from the second check on, 30 s later, and the alert comes up.
# Usage: scripts/demo.sh [--fast]   (--fast: a 3 s tick, the tests' timer knob)
set -euo pipefail
cd "$(dirname "$0")/.."
tick=()
[ "${1:-}" = "--fast" ] && tick=(BROWNHORN_TEST_TIMER_MS=3000)

if [ ! -x build/app/desktop/brownhorn ]; then
  scripts/install-deps.sh build
  cmake -S . -B build -G Ninja
  cmake --build build -j "$(nproc)" --target brownhorn
fi

demo=$(mktemp -d /tmp/brownhorn-demo-XXXXXX)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$demo"
}
trap cleanup EXIT

python3 -u - "$demo/port" <<'PY' &
import http.server, sys
PAGE = ("<html><head><title>Outage information</title></head><body>"
        "<h1>Rotating Outages Information</h1>"
        "<p>Rotating outages are possible today for the circuits below.</p>"
        "<p>Block 1: A01, A07, B12</p><p>Block 2: {second}</p></body></html>")
served = 0
class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        global served
        served += 1
        body = PAGE.format(second="C03, C09" if served == 1 else "C03, K12, C09").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, fmt, *args):
        print(f"demo page: request {served}: {self.path}")
httpd = http.server.HTTPServer(("127.0.0.1", 0), Page)
open(sys.argv[1], "w").write(str(httpd.server_port))
httpd.serve_forever()
PY
server=$!
for _ in $(seq 100); do [ -s "$demo/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$demo/port")/waterandpower/outageinfo.asp"

cp build/app/desktop/brownhorn "$demo/brownhorn"
printf '"%s"\r\n' "$url" "30 seconds" "off" "K12" >"$demo/Settings.ini"
echo "demo page: $url"
echo "program:   $demo/brownhorn (Exit ends the demo)"
env "${tick[@]}" "$demo/brownhorn"
