"""Serves the render tests' pages on 127.0.0.1: outage lists that scripts build in the ways
real pages do. Prints its port, then serves until killed."""
import http.server
import json
import sys
import threading
import time
import urllib.parse

HEAD = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Outages</title>"
LIST_JS = """
function draw(codes) {
  const table = document.getElementById('list');
  for (const code of codes) table.insertRow().insertCell().textContent = code;
}
"""


def page(body, script=""):
    return (HEAD + (f"<script>{LIST_JS}{script}</script>" if script else "") +
            "</head><body><h1>Rotating Outages Information</h1><table id='list'></table>" +
            body + "</body></html>")


def fetch_list(delay_ms):
    return f"fetch('/api/list?delay={delay_ms}').then(r => r.json()).then(draw);"


PAGES = {
    "/static": HEAD + "</head><body><h1>Rotating Outages Information</h1>"
                      "<table><tr><td>A1</td><td>B7</td></tr></table></body></html>",
    "/fetch-list": page("", fetch_list(500)),
    "/timer-list": page("", f"setTimeout(() => {{ {fetch_list(0)} }}, 700);"),
    "/raf-list": page("", "requestAnimationFrame(() => requestAnimationFrame(() => draw(['A1', 'B7'])));"),
    "/slow-api": page("", fetch_list(2000)),
    # The clock changes the text every second for ever; the list is in after 300 ms.
    "/clock": page("<p id='clock'></p>",
                   "setInterval(() => { document.getElementById('clock').textContent = "
                   "new Date().toISOString(); }, 1000);" + fetch_list(300)),
    # A request the server never answers, as a long poll does.
    "/long-poll": page("", "fetch('/api/hold');" + fetch_list(0)),
    # Lookups off this machine must fail at once: a script from an unreachable host and a
    # request to an address outside 127.0.0.1 that would otherwise hang.
    "/unreachable-script": (HEAD + "<script src='http://cdn.fixture.invalid/app.js'></script>"
                            f"<script>{LIST_JS}fetch('http://192.0.2.1/api').catch(() => 0);"
                            + fetch_list(0) + "</script></head><body><h1>Rotating Outages "
                            "Information</h1><table id='list'></table></body></html>"),
    "/renders-nothing": HEAD + "<script>document.addEventListener('DOMContentLoaded', () => "
                               "{ /* an application that fails to start */ });</script>"
                               "</head><body><div id='app'></div></body></html>",
    "/noscript": page("<noscript>Please enable scripts. Rotating Outages Information B7</noscript>",
                      "document.addEventListener('DOMContentLoaded', () => draw(['A1']));"),
    # About 1 MB of table and no script: a page that costs no render.
    "/static-large": HEAD + "</head><body><h1>Rotating Outages Information</h1><table>" +
                     "".join(f"<tr><td>G{i % 997}</td><td>Block {i}</td><td>District {i % 300}"
                             "</td><td>Scheduled</td></tr>" for i in range(16000)) +
                     "</table></body></html>",
    # A tracking pixel that never arrives holds the page's load open for ever.
    "/pixel-list": page("<img src='/api/hold' alt=''>",
                        "document.addEventListener('DOMContentLoaded', () => draw(['A1', 'B7']));"),
    "/frame": (HEAD + "</head><body><h1>Rotating Outages Information</h1>"
               "<iframe src='/frame-list'></iframe></body></html>"),
    "/frame-list": page("", fetch_list(200)).replace("<h1>Rotating Outages Information</h1>", ""),
    # Lists in shadow trees, which innerText leaves out: open, closed, and declarative.
    "/shadow-open": page("<div id='host'></div>",
                         "addEventListener('DOMContentLoaded', () => { document.getElementById"
                         "('host').attachShadow({mode: 'open'}).innerHTML = '<p>A1 B7</p>'; });"),
    "/shadow-closed": page("<div id='host'></div>",
                           "addEventListener('DOMContentLoaded', () => { document.getElementById"
                           "('host').attachShadow({mode: 'closed'}).innerHTML = "
                           "'<p>A1</p><slot></slot><p>B7</p>'; });").replace(
                               "<div id='host'></div>", "<div id='host'><b>slotted</b></div>"),
    "/shadow-declarative": page("<div><template shadowrootmode='closed'><ul><li>A1</li><li>B7"
                                "</li></ul></template></div>", "void 0;"),
    # Declarative shadow roots without script: the list in the shadow tree, in a child no
    # slot takes, in slotted children, and in a slot's own content.
    "/shadow-static": page("<div><template shadowrootmode='open'><p>A1 B7</p></template></div>"),
    "/shadow-unslotted": page("<div><template shadowrootmode='open'><p>A1</p><slot name='x'>"
                              "</slot></template><b>B7</b><i slot='y'>C3</i></div>"),
    "/shadow-slotted": page("<div><template shadowrootmode='closed'><p>A1</p><slot name='x'>"
                            "</slot><slot></slot></template><b slot='x'>B7</b> <i>C3</i></div>"),
    "/shadow-fallback": page("<div><template shadowrootmode='open'><slot name='x'>B7</slot>"
                             "<slot name='y'>C3</slot></template><b slot='x'>A1</b></div>"),
    # White space between the host's tags is a child its default slot takes.
    "/shadow-spaced": page("<div>\n<template shadowrootmode='open'><slot>B7</slot></template>"
                           "\n</div>"),
    # The list is written 1.5 s after the network fell quiet.
    "/timer-after-quiet": page("", "fetch('/api/list?delay=0').then(r => r.json()).then(codes =>"
                                   " setTimeout(() => draw(codes), 1500));"),
    # The same list timer beside a far one (a minute) in another frame, either way round:
    # the render waits for the earlier.
    "/list-timer-far-frame": page("<iframe src='/minute-timer'></iframe>",
                                  "fetch('/api/list?delay=0').then(r => r.json()).then(codes =>"
                                  " setTimeout(() => draw(codes), 1500));"),
    "/far-timer-list-frame": (HEAD + "<script>setTimeout(() => {}, 60000);</script></head><body>"
                              "<iframe src='/timer-after-quiet'></iframe></body></html>"),
    "/minute-timer": (HEAD + "<script>setTimeout(() => {}, 60000);</script></head>"
                      "<body><p>Advertisement</p></body></html>"),
    # The list is fetched only once its place scrolls into view, far below the fold.
    "/lazy-list": page("<div style='height: 4000px'></div><div id='more'>more</div>",
                       "addEventListener('DOMContentLoaded', () => new IntersectionObserver("
                       "(entries, observer) => { if (!entries[0].isIntersecting) return; "
                       "observer.disconnect(); " + fetch_list(0) + " }).observe("
                       "document.getElementById('more')));"),
    # A "find your block" list names every block; only the chosen one is shown.
    "/select": page("<label>Your block <select><option>A1</option><option selected>B7</option>"
                    "<option>C3</option></select></label> <select><option>D4</option>"
                    "<option>E5</option></select>", "void 0;"),
    "/details": page("<details><summary>Blocks A1</summary>B7</details>"
                     "<details open><summary>More</summary>C3</details>", "void 0;"),
    # A page that takes memory as fast as it can, and touches it.
    "/memory-bomb": page("", "const kept = []; setInterval(() => { for (let i = 0; i < 8; i++) "
                             "kept.push(new Uint8Array(32 << 20).fill(7)); }, 20);"),
    # The same from 32 workers at once, each filling 8 MiB arrays as fast as it can.
    "/memory-workers": page("", "const source = 'const kept = []; for (;;) kept.push(new "
                                "Float64Array(1 << 20).fill(7));'; const url = "
                                "URL.createObjectURL(new Blob([source])); for (let i = 0; "
                                "i < 32; i++) new Worker(url);"),
    # What a page may not do: WebRTC, pop-ups, notifications.
    "/powers": page("<p id='powers'></p>",
                    "addEventListener('DOMContentLoaded', () => { const popup = window.open("
                    "'/static'); document.getElementById('powers').textContent = 'webrtc:' + "
                    "typeof RTCPeerConnection + ' popup:' + (popup ? 'opened' : 'refused') + "
                    "' notifications:' + (window.Notification ? Notification.permission : "
                    "'none'); });"),
    # A page that sends its browser to a local file.
    "/goes-local": page("", "addEventListener('DOMContentLoaded', () => draw(['A1'])); "
                            "setTimeout(() => { location.href = "
                            "'file:///etc/passwd'; }, 100);"),
    # A list a timer writes 6 s after the load; a fetch that fails and is tried again 5 s later.
    "/timer-6s": page("", "setTimeout(() => draw(['A1', 'B7']), 6000);"),
    "/retry-5s": page("", "const load = (retry) => fetch('http://127.0.0.1:9/api').then(r => "
                          "r.json()).then(draw).catch(() => { if (retry) setTimeout(() => "
                          "draw(['A1', 'B7']), 5000); }); load(true);"),
    # One slide at a time, every 2 s; the code is on the third.
    "/carousel": HEAD + "<style>.slide { display: none } .slide.on { display: block }</style>"
                 "<script>let at = 0; setInterval(() => { const s = document.querySelectorAll("
                 "'.slide'); s[at].classList.remove('on'); at = (at + 1) % s.length; "
                 "s[at].classList.add('on'); }, 2000);</script></head><body><h1>Rotating Outages "
                 "Information</h1><div class='slide on'>A1</div><div class='slide'>C3</div>"
                 "<div class='slide'>B7</div></body></html>",
    # A 1 s clock and no code: the text changes for ever.
    "/clock-only": page("<p id='clock'></p>",
                        "setInterval(() => { document.getElementById('clock').textContent = "
                        "new Date().toISOString(); }, 1000);"),
    # Moves itself away once its list is up: to a host that cannot be reached.
    "/moves-away": page("", "addEventListener('DOMContentLoaded', () => { draw(['A1', 'B7']); "
                            "setTimeout(() => { location.href = 'http://127.0.0.1:9/'; }, 1500); "
                            "});"),
    "/moves-away-early": page("", "setTimeout(() => { location.href = 'http://127.0.0.1:9/'; "
                                  "}, 100);"),
    # Dialogs of every kind, many of them, before the list comes.
    "/dialog-flood": page("", "addEventListener('DOMContentLoaded', () => { "
                              "for (let i = 0; i < 70; i++) { alert(i); confirm('sure?'); "
                              "prompt('name', 'x'); } print(); "
                              "try { Notification.requestPermission(); } catch (e) {} "
                              "try { navigator.geolocation.getCurrentPosition(() => 0, () => 0); "
                              "} catch (e) {} draw(['A1', 'B7']); }); "
                              "addEventListener('beforeunload', (e) => { e.preventDefault(); "
                              "e.returnValue = ''; });"),
    # The list is the document of an object; its fallback shows only when that fails.
    "/object-list": (HEAD + "</head><body><h1>Rotating Outages Information</h1>"
                     "<object data='/frame-static' type='text/html'>Fallback Z8</object>"
                     "<embed src='/frame-static-2' type='text/html'>"
                     "<object data='http://127.0.0.1:9/gone' type='text/html'>Fallback Q4"
                     "</object></body></html>"),
    "/frame-static": "<!DOCTYPE html><html><body><ul><li>A1</li><li>B7</li></ul></body></html>",
    "/frame-static-2": "<!DOCTYPE html><html><body><p>D4</p></body></html>",
    # Text that styles hide, the browser's own styles too.
    "/css-hidden": HEAD + "<style>.gone { display: none }</style><script>void 0;</script>"
                   "</head><body><h1>Rotating Outages Information</h1><p class='gone'>B7</p>"
                   "<p style='visibility: hidden'>C3</p><dialog>D4</dialog>"
                   "<div popover>E5</div><svg><desc>F6</desc><title>G7</title></svg>"
                   "<section class='old gone'>H8</section><p>A1</p></body></html>",
    # K12 in the HTML at once, B7 written by a timer 2 s later.
    "/listed-then-timer": (HEAD + f"<script>{LIST_JS}setTimeout(() => draw(['B7']), 2000);"
                           "</script></head><body><h1>Rotating Outages Information</h1>"
                           "<table id='list'><tr><td>K12</td></tr></table></body></html>"),
    # No script: B7 only a style sheet's class hides, A1 styled and shown.
    "/styled-list": HEAD + "<style>.gone { display: none } .due { color: red }</style></head>"
                    "<body><h1>Rotating Outages Information</h1><p class='gone'>B7</p>"
                    "<p class='due'>A1</p></body></html>",
    # A frame with no rights at all, beside the page's list.
    "/sandboxed-frame": page("<iframe sandbox src='/frame-static'></iframe>",
                             fetch_list(0)),
    "/busy-loop": page("", "addEventListener('DOMContentLoaded', () => { draw(['A1']); "
                           "for (;;) {} });"),
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="text/html; charset=utf-8"):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path in PAGES:
            return self.send(200, PAGES[url.path])
        if url.path == "/cross-frame":
            # The list in a frame of another origin: the other port of this server.
            other = self.server.other_port
            return self.send(200, HEAD + "</head><body><h1>Rotating Outages Information</h1>"
                             f"<iframe src='http://127.0.0.1:{other}/frame-list'></iframe>"
                             "<p>after</p></body></html>")
        if url.path == "/third-party-stall":
            # An async script and a font sheet from a host that never answers.
            other = self.server.other_port
            return self.send(200, HEAD + f"<script>{LIST_JS}" + fetch_list(0) + "</script>"
                             f"<script async src='http://127.0.0.1:{other}/api/hold'></script>"
                             f"<link rel='stylesheet' href='http://127.0.0.1:{other}/api/hold?"
                             "font'></head><body><h1>Rotating Outages Information</h1><table "
                             "id='list'></table></body></html>")
        if url.path == "/agent":
            return self.send(200, page("<p id='agent'></p>", "fetch('/api/agent').then(r => "
                                       "r.text()).then(t => { document.getElementById('agent')"
                                       ".textContent = navigator.userAgent + '|' + t; });"))
        if url.path == "/api/agent":
            return self.send(200, self.headers.get("User-Agent", ""), "text/plain")
        if url.path == "/other-host":
            # The list from another address of this machine, which test mode must refuse.
            port = self.server.server_address[1]
            return self.send(200, HEAD + f"<script>{LIST_JS}</script></head><body><h1>Rotating "
                             "Outages Information</h1><table id='list'></table><script src='http://"
                             f"127.0.0.2:{port}/api/list.js'></script></body></html>")
        if url.path == "/api/list.js":
            return self.send(200, 'draw(["A1", "B7", "C3"]);', "text/javascript")
        if url.path == "/api/list":
            time.sleep(int(query.get("delay", ["0"])[0]) / 1000)
            return self.send(200, json.dumps(["A1", "B7", "C3"]), "application/json")
        if url.path == "/api/hold":
            time.sleep(120)
            return self.send(200, "[]", "application/json")
        return self.send(404, "<h1>Not Found</h1>")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A render ends when it has what it needs, often with a request still unanswered.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    second = Server(("127.0.0.1", 0), Handler)
    server.other_port = second.server_address[1]
    second.other_port = server.server_address[1]
    threading.Thread(target=second.serve_forever, daemon=True).start()
    try:
        other = Server(("127.0.0.2", server.server_address[1]), Handler)
        other.other_port = second.server_address[1]
        threading.Thread(target=other.serve_forever, daemon=True).start()
    except OSError:
        pass  # then the page that needs it finds nothing either way
    # The port, then the other origin's port.
    print(server.server_address[1], flush=True)
    print(second.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
