/*
 * Stamps each intercepted request on a clock started at construction, from which quietMs()
 * measures, and with localOnly blocks requests to other hosts.
 */
#include "app/render/RequestGate.h"

#include <QUrl>

namespace bh::render {

RequestGate::RequestGate(bool localOnly, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), localOnly_(localOnly) {
  clock_.start();
}

void RequestGate::interceptRequest(QWebEngineUrlRequestInfo& info) {
  lastRequest_ = clock_.elapsed();
  const QUrl url = info.requestUrl();
  const QString scheme = url.scheme();
  // These addresses carry no host, so the test below would block them.
  if (scheme == "data" || scheme == "blob" || scheme == "about") return;
  if (localOnly_ && url.host() != "127.0.0.1") info.block(true);
}

int64_t RequestGate::quietMs() const { return clock_.elapsed() - lastRequest_; }

}  // namespace bh::render
