#pragma once
#include <functional>
#include <vector>

#include "platform/Text.h"
#include "platform/engines/render/CodeTest.h"
#include "platform/engines/render/RenderResult.h"

namespace bh {

// Renders a page with its scripts, one render at a time. Every platform implements it over
// the same DevTools core; the page engine that uses it knows nothing of threads or browsers.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Ends any render in progress without a result, then starts one. done comes later, once,
  // on the thread that called start, never from inside start.
  // showsCode ends the render as soon as the page shows a code; null renders to the end.
  virtual void start(const Text& url, CodeTest showsCode,
                     std::function<void(RenderResult)> done) = 0;
  // Ends the render in progress, if any; its done never comes. Returns at once: the
  // processes it started end soon after, and the program waits for them as it ends.
  virtual void stop() = 0;
  // Whether a render is in progress.
  virtual bool running() const = 0;
};

}  // namespace bh
