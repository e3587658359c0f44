#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/engines/render/BrowserLink.h"
#include "platform/engines/render/CodeTest.h"
#include "platform/engines/render/RenderJob.h"
#include "platform/engines/render/RenderLimits.h"
#include "platform/engines/render/RenderResult.h"

namespace bh {

struct RenderRequest {
  std::string url;
  CodeTest showsCode;  // the render ends as soon as it holds; null: no code is marked
  std::chrono::milliseconds cap = kRenderCap;
  std::uint64_t memoryLimit = kRenderMemoryLimit;
  std::size_t textLimit = kRenderTextLimit;
  // Appended to the browser's own user agent; empty leaves it as it is.
  std::string product;
  // For comparisons only: instead of the settle rule, this long after the load, whatever
  // shows meanwhile (ended Waited).
  std::chrono::milliseconds fixedWait{0};
};

// One render of one page in the browser behind link, which it drives over the DevTools
// protocol from the calling thread until the render ends; the caller closes the link
// afterwards; the page's target is closed, so that the browser can serve another render.
// stopped is asked at least every 250 ms; once it answers true the render
// ends without a result.
RenderResult RenderPage(BrowserLink& link, const RenderRequest& request,
                        const std::function<bool()>& stopped);

}  // namespace bh
