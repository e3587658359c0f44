#pragma once
#include <memory>

#include "platform/PageEngine.h"
#include "platform/engines/PageLoad.h"

namespace bh {

// Loads pages over HTTP and HTTPS on the Qt event loop of the calling thread.
class QtPageEngine final : public PageEngine {
 public:
  using Limits = PageLoadLimits;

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
