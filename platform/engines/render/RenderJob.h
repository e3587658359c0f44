#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engines/render/BrowserLink.h"
#include "platform/engines/render/RenderResult.h"

namespace bh {

// Whether the address is one a render may load: http and https only.
bool RenderableAddress(const std::string& url);
// What a render of any other address gives, without a browser: a failed load.
RenderResult RefusedAddress(const std::string& url);
// What an address that no browser may load gives instead (a failed load); nullopt for the
// others.
std::optional<RenderResult> RefuseUnrenderable(const std::string& url);

// One render as a renderer's worker thread runs it, the same on every platform: an address
// that no browser may load is refused without one; otherwise the browser is started, the
// page rendered in it, and the browser closed before the result is handed on.
struct RenderJob {
  std::string url;
  // Null refuses nothing.
  std::function<std::optional<RenderResult>(const std::string& url)> refuse = RefuseUnrenderable;
  // Starts the browser; null with problem set.
  std::function<std::unique_ptr<BrowserLink>(std::string& problem)> launch;
  std::function<RenderResult(BrowserLink& link)> render;
  // Told of the browser once it runs, and with null before it is closed.
  std::function<void(BrowserLink* link)> running;
  // May say better why a render was not done, while its browser is still there.
  std::function<void(BrowserLink& link, RenderResult& result)> explain;
};

RenderResult RunRenderJob(const RenderJob& job);

}  // namespace bh
