#include "platform/engines/render/PageScripts.h"

namespace bh::render {

const char kPageHooks[] = R"JS(
(() => {
  if (Object.getOwnPropertyDescriptor(window, '__brownhornTimers')) return;
  const clock = performance.now.bind(performance);
  const pending = new Map();    // timeouts: when each is due
  const intervals = new Map();  // intervals: when each is next due, and its runs unreported
  let ran = 0;
  const setT = window.setTimeout, clearT = window.clearTimeout;
  const setI = window.setInterval, clearI = window.clearInterval;
  const due = (delay) => clock() + Math.max(0, Number(delay) || 0);
  window.setTimeout = function (fn, delay, ...rest) {
    if (typeof fn !== 'function') return setT.call(this, fn, delay, ...rest);
    let id = 0;
    const run = function () { pending.delete(id); ran++; return fn.apply(this, arguments); };
    id = setT.call(this, run, delay, ...rest);
    pending.set(id, due(delay));
    return id;
  };
  // An interval holds the page for as long as its runs change the text, which only the
  // reader of the text can tell: each run is reported, not counted as activity.
  window.setInterval = function (fn, delay, ...rest) {
    if (typeof fn !== 'function') return setI.call(this, fn, delay, ...rest);
    let id = 0;
    const run = function () {
      const entry = intervals.get(id);
      if (entry) { entry.runs++; entry.due = due(delay); }
      return fn.apply(this, arguments);
    };
    id = setI.call(this, run, delay, ...rest);
    intervals.set(id, { due: due(delay), runs: 0 });
    return id;
  };
  window.clearTimeout = function (id) {
    pending.delete(id); intervals.delete(id); return clearT.call(this, id);
  };
  window.clearInterval = function (id) {
    pending.delete(id); intervals.delete(id); return clearI.call(this, id);
  };
  // Dialogs are answered at once, as a user pressing OK would; print does nothing.
  const ok = {
    alert: () => undefined,
    confirm: () => true,
    prompt: (message, value) => (value === undefined ? '' : String(value)),
    print: () => undefined,
  };
  for (const [name, answer] of Object.entries(ok))
    try { Object.defineProperty(window, name, { value: answer, writable: true, configurable: true }); } catch (e) {}
  Object.defineProperty(window, '__brownhornTimers', {
    value: () => {
      const now = clock();
      let next = Infinity;
      for (const at of pending.values()) next = Math.min(next, at - now);
      const count = ran;
      ran = 0;
      const live = [];
      for (const [id, entry] of intervals) {
        live.push([id, Math.max(0, Math.round(entry.due - now)), entry.runs]);
        entry.runs = 0;
      }
      return { next: next === Infinity ? -1 : Math.max(0, Math.round(next)), ran: count,
               intervals: live };
    },
  });
  for (const name of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel',
                      'RTCRtpSender', 'RTCRtpReceiver', 'RTCIceCandidate'])
    try { delete window[name]; } catch (e) {}
  try { if (navigator.mediaDevices) delete Navigator.prototype.mediaDevices; } catch (e) {}
})();
)JS";

const char kTimerPoll[] = R"JS(
(() => { const poll = window.__brownhornTimers; return poll ? poll() : { next: -1, ran: 0, intervals: [] }; })()
)JS";

const char kScrollToEnd[] = R"JS(
(() => {
  const root = document.scrollingElement || document.documentElement;
  if (root) window.scrollTo(0, root.scrollHeight);
})()
)JS";

// The text a browser displays, as innerText gives it, but across shadow roots (the closed
// ones come as arguments: script cannot reach them), with a select's shown option only
// and nothing of a closed details but its summary. The objects and embeds that show a
// document come first among the arguments: they are frames.
const char kDisplayedText[] = R"JS(
function (limit, objects, ...nodes) {
  const framed = new Set(nodes.slice(0, objects));
  const roots = new Map();
  for (const root of nodes.slice(objects)) if (root && root.host) roots.set(root.host, root);
  const shadowOf = (el) => el.shadowRoot || roots.get(el) || null;
  const isFrame = (el) => el.localName === 'iframe' || el.localName === 'frame' ||
                          framed.has(el);

  // Frame elements are numbered in the order the protocol's document lists them: an
  // element's shadow root before its children.
  const frames = new Map();
  const number = (node) => {
    const stack = [node];
    while (stack.length) {
      const n = stack.pop();
      if (n.nodeType === 1 && isFrame(n)) frames.set(n, frames.size);
      const kids = [];
      const root = n.nodeType === 1 ? shadowOf(n) : null;
      if (root) kids.push(root);
      for (let c = n.firstChild; c; c = c.nextSibling) kids.push(c);
      for (let i = kids.length - 1; i >= 0; i--) stack.push(kids[i]);
    }
  };
  number(document);

  const SKIP = new Set(['script', 'style', 'template', 'noscript', 'textarea', 'input',
                        'canvas', 'video', 'audio', 'embed', 'head', 'title']);
  const items = [];
  let size = 0;
  const text = (s) => {
    if (!s || size > limit) return;
    size += s.length;
    items.push(s);
  };
  const breaks = (n) => items.push(n);
  const styleOf = (el) => { try { return getComputedStyle(el); } catch (e) { return null; } };
  const blockLevel = /^(block|list-item|table|flex|grid|flow-root|table-caption|-webkit-box)( |$)/;

  const textNode = (node) => {
    const parent = node.parentElement || (node.parentNode && node.parentNode.host);
    const style = parent ? styleOf(parent) : null;
    if (style && style.visibility !== 'visible') return;
    let s = node.data.replace(/[\uE000\uE001]/g, '');
    const ws = style ? style.whiteSpace : 'normal';
    if (/^pre(-wrap)?$|break-spaces/.test(ws)) s = s.replace(/\r\n?/g, '\n');
    else if (ws === 'pre-line') s = s.replace(/[ \t]+/g, ' ');
    else s = s.replace(/[ \t\n\r\f]+/g, ' ');
    text(s);
  };
  const children = (node) => { for (let c = node.firstChild; c; c = c.nextSibling) walk(c); };
  const walk = (node) => {
    if (size > limit) return;
    if (node.nodeType === 3) return textNode(node);
    if (node.nodeType === 11) return children(node);
    if (node.nodeType !== 1) return;
    const el = node, tag = el.localName;
    if (SKIP.has(tag) && !framed.has(el)) return;
    // What the browser's own styles keep from view in a drawing.
    if (el.namespaceURI === 'http://www.w3.org/2000/svg' &&
        (tag === 'desc' || tag === 'title' || tag === 'metadata')) return;
    const style = styleOf(el);
    if (!style || style.display === 'none') return;
    if (isFrame(el)) {
      breaks(1);
      items.push('\uE000' + frames.get(el) + '\uE001');
      return breaks(1);
    }
    if (tag === 'br') return text('\n');
    if (tag === 'select') {
      const shown = el.selectedOptions[0] || el.options[0];
      if (shown) text(' ' + shown.text.replace(/\s+/g, ' ').trim() + ' ');
      return;
    }
    const display = style.display;
    const block = blockLevel.test(display);
    if (tag === 'p') breaks(2); else if (block) breaks(1);
    if (style.contentVisibility !== 'hidden') {
      const root = shadowOf(el);
      if (tag === 'details' && !el.open) {
        for (let c = el.firstElementChild; c; c = c.nextElementSibling)
          if (c.localName === 'summary') { walk(c); break; }
      } else if (root) {
        children(root);
      } else if (tag === 'slot') {
        const assigned = el.assignedNodes();
        if (assigned.length) for (const n of assigned) walk(n); else children(el);
      } else {
        children(el);
      }
    }
    if (display === 'table-cell' && el.nextElementSibling) text('\t');
    if (display === 'table-row') breaks(1);
    if (tag === 'p') breaks(2); else if (block) breaks(1);
  };
  walk(document.documentElement || document);

  // The required line breaks between pieces, spaces collapsed at line ends as a browser
  // lays them out.
  let out = '', pending = 0;
  for (const item of items) {
    if (typeof item === 'number') { pending = Math.max(pending, item); continue; }
    if (pending && out) out = out.replace(/ +$/, '') + '\n'.repeat(pending);
    pending = 0;
    let s = item;
    if (!out || out.endsWith('\n') || out.endsWith(' ') || out.endsWith('\t'))
      s = s.replace(/^ +/, '');
    out += s;
  }
  out = out.replace(/ +\n/g, '\n').replace(/ +$/, '');
  return out.length > limit ? out.slice(0, limit) : out;
}
)JS";

}  // namespace bh::render
