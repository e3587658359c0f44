#pragma once
#include <QElapsedTimer>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>
#include <cstdint>

namespace bh::render {

// Sees every request the page makes: notes when the network was last used and, in test
// mode, lets nothing leave 127.0.0.1 (the resolver rule does not stop IP literals).
class RequestGate final : public QWebEngineUrlRequestInterceptor {
 public:
  explicit RequestGate(bool localOnly, QObject* parent = nullptr);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  // Milliseconds since the last request began.
  int64_t quietMs() const;

 private:
  bool localOnly_;
  QElapsedTimer clock_;
  std::atomic<int64_t> lastRequest_{0};
};

}  // namespace bh::render
