#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/PageEngine.h"

namespace bh {

// Loads pages over HTTP and HTTPS on the Qt event loop of the calling thread.
class QtPageEngine final : public PageEngine {
 public:
  // Every load ends within these bounds, whatever the server sends.
  struct Limits {
    std::chrono::milliseconds timeout{30000};
    int64_t maxBodyBytes = int64_t{32} << 20;
    int maxRedirects = 10;
  };

  QtPageEngine();
  ~QtPageEngine() override;
  QtPageEngine(const QtPageEngine&) = delete;
  QtPageEngine& operator=(const QtPageEngine&) = delete;

  void Stop() override;
  void Navigate(const Text& url, int flags) override;
  bool Busy() const override;
  HtmlDocument* Document() override;
  Text LocationURL() const override;

  void setLimits(const Limits& limits);

 private:
  class Loader;
  std::unique_ptr<Loader> loader_;
};

}  // namespace bh
