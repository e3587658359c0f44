#pragma once
#include <memory>

#include "platform/engines/LoadingPageEngine.h"

namespace bh {

// Loads pages over HTTP and HTTPS on the Qt event loop of the calling thread.
class QtPageEngine final : public LoadingPageEngine {
 public:
  QtPageEngine();
  ~QtPageEngine() override;
  QtPageEngine(const QtPageEngine&) = delete;
  QtPageEngine& operator=(const QtPageEngine&) = delete;

  void Stop() override;
  void Navigate(const Text& url, int flags) override;

 private:
  class Loader;
  std::unique_ptr<Loader> loader_;
};

}  // namespace bh
