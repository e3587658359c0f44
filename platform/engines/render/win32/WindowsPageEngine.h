#pragma once
#include <memory>

#include "platform/engines/render/AutoPageEngine.h"
#include "platform/engines/render/BrowserArguments.h"
#include "platform/engines/render/win32/Win32Renderer.h"
#include "platform/engines/winhttp/WinHttpPageEngine.h"

namespace bh {

// The page engine of the Windows programs: each page read through WinHTTP first and, where
// its scripts may write the list, rendered in Edge or Chrome, looked for anew at each
// render. No browser, or one that fails, gives the unreachable outcome.
class WindowsPageEngine {
 public:
  WindowsPageEngine(EngineMode mode, const RenderSettings& settings);
  AutoPageEngine& engine() { return engine_; }

 private:
  WinHttpPageEngine static_;
  Win32Renderer renderer_;
  AutoPageEngine engine_;
};

// Settings from the environment: BROWNHORN_BROWSER names the browser instead of the search.
std::unique_ptr<WindowsPageEngine> MakeWindowsPageEngine(
    EngineMode mode, const RenderSettings& settings = RenderSettingsFromEnvironment());

}  // namespace bh
