#include "app/render/NetworkProbe.h"

namespace bh::render {

const char kNetworkProbe[] = R"JS(
(function () {
  if (window.__brownhornNet) return;
  const net = { inflight: 0, last: Date.now() };
  Object.defineProperty(window, '__brownhornNet', { value: net });
  const begin = () => { net.inflight++; net.last = Date.now(); };
  const end = () => { net.inflight = Math.max(0, net.inflight - 1); net.last = Date.now(); };

  const fetch = window.fetch;
  if (fetch) {
    window.fetch = function (...args) {
      begin();
      let promise;
      try { promise = fetch.apply(this, args); } catch (e) { end(); throw e; }
      promise.then(end, end);
      return promise;
    };
  }
  const send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.send = function (...args) {
    begin();
    this.addEventListener('loadend', end, { once: true });
    try { return send.apply(this, args); } catch (e) { end(); throw e; }
  };

  // Elements added by script that load something which can change the text. Their load
  // and error events do not bubble, so each element is watched on its own.
  const watched = new WeakSet();
  const watch = (node) => {
    if (node.nodeType !== 1 || watched.has(node)) return;
    const tag = node.localName;
    const loads = (tag === 'script' && node.src) || tag === 'iframe' || tag === 'frame' ||
        (tag === 'link' && /stylesheet/i.test(node.rel) && node.href);
    if (!loads) return;
    watched.add(node);
    begin();
    let done = false;
    const finish = () => { if (!done) { done = true; end(); } };
    node.addEventListener('load', finish, { once: true });
    node.addEventListener('error', finish, { once: true });
  };
  new MutationObserver((records) => {
    for (const record of records)
      for (const node of record.addedNodes) {
        watch(node);
        if (node.querySelectorAll) node.querySelectorAll('script,iframe,frame,link').forEach(watch);
      }
  }).observe(document, { childList: true, subtree: true });
})();
)JS";

const char kPagePoll[] = R"JS(
(function () {
  const out = { text: '', inflight: 0, last: 0, answered: false };
  const visit = (win) => {
    let doc;
    try { doc = win.document; } catch (e) { return; }  // another origin
    if (!doc) return;
    const net = win.__brownhornNet;
    if (net) { out.inflight += net.inflight; out.last = Math.max(out.last, net.last); }
    if (doc.documentElement) {
      const text = doc.documentElement.innerText || '';
      if (text) out.text += (out.text ? '\n' : '') + text;
    }
    for (let i = 0; i < win.frames.length; i++) visit(win.frames[i]);
  };
  visit(window);
  // The main document has answered once its response began, though its load may go on.
  try {
    const nav = performance.getEntriesByType('navigation')[0];
    out.answered = /^https?:$/.test(location.protocol) && !!nav && nav.responseStart > 0;
  } catch (e) {}
  return out;
})()
)JS";

}  // namespace bh::render
