#pragma once
#include <memory>

#include "platform/engines/LoadingPageEngine.h"

namespace bh {

// Loads pages over HTTP and HTTPS with WinHTTP's asynchronous API. Its notifications
// come on WinHTTP's threads and are handed to the thread that made the engine through
// its message queue, so DownloadComplete is raised on that thread alone.
class WinHttpPageEngine final : public LoadingPageEngine {
 public:
  WinHttpPageEngine();
  ~WinHttpPageEngine() override;
  WinHttpPageEngine(const WinHttpPageEngine&) = delete;
  WinHttpPageEngine& operator=(const WinHttpPageEngine&) = delete;

  void Stop() override;
  void Navigate(const Text& url, int flags) override;
  // Whether this system's WinHTTP unpacks compressed bodies (Windows 8.1 on); without
  // it no compression is asked for.
  static bool Decompresses();

 private:
  class Loader;
  std::unique_ptr<Loader> loader_;
};

}  // namespace bh
