#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engines/render/BrowserLink.h"
#include "platform/engines/render/Renderer.h"

namespace bh {

// Renders on a worker thread, a browser started for each render, and hands the result to
// the thread that made it through that thread's message queue, as the WinHTTP engine
// hands over its notifications. Stop only tells the worker: it closes its browser (kill,
// profile removal) itself, after this renderer may be gone (see RenderWorkers).
class Win32Renderer final : public Renderer {
 public:
  using Stopped = std::function<bool()>;
  // Starts the browser for one render; null with problem set.
  using Launcher =
      std::function<std::unique_ptr<BrowserLink>(const Stopped& stopped, std::string& problem)>;
  // One render in that browser, driven from the worker thread.
  using Render = std::function<RenderResult(BrowserLink& link, const std::string& url,
                                            const CodeTest& showsCode, const Stopped& stopped)>;
  // What an address that no browser may load gives instead; nullopt for the others.
  using Refuse = std::function<std::optional<RenderResult>(const std::string& url)>;

  Win32Renderer(Launcher launcher, Render render, Refuse refuse = nullptr);
  ~Win32Renderer() override;
  Win32Renderer(const Win32Renderer&) = delete;
  Win32Renderer& operator=(const Win32Renderer&) = delete;

  void start(const Text& url, CodeTest showsCode, std::function<void(RenderResult)> done) override;
  void stop() override;
  bool running() const override { return job_ != nullptr; }

  struct Job;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void finish();

  Launcher launcher_;
  Render render_;
  Refuse refuse_;
  HWND window_ = nullptr;
  std::shared_ptr<Job> job_;
  std::function<void(RenderResult)> done_;
};

}  // namespace bh
