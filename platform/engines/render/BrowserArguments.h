#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/engines/render/RenderLimits.h"

namespace bh {

// How renders are made, the same on every platform.
struct RenderSettings {
  std::string browser;  // the browser's program; empty: the platform looks for one
  std::chrono::milliseconds cap = kRenderCap;
  bool testMode = false;                    // nothing but 127.0.0.1 is reached
  std::string userAgent;                    // appended to the browser's own, in each render
  std::vector<std::string> extraArguments;  // for tests: more browser switches
};

// BROWNHORN_BROWSER names the browser, BROWNHORN_RENDER_TEST_MODE=1 turns test mode on,
// BROWNHORN_RENDER_CAP_MS lowers the cap.
RenderSettings RenderSettingsFromEnvironment();

// The switches every render's browser gets, the transport and the profile folder aside.
std::vector<std::string> BrowserArguments(const RenderSettings& settings);

}  // namespace bh
