#include "app/windows/WindowsPageEngine.h"

#include "platform/win32/WinHttpPageEngine.h"

namespace bh {

WindowsPageEngine MakeWindowsPageEngine(EngineMode mode) {
  WindowsPageEngine made;
  // No render path on Windows yet: a page is judged on its HTML as it arrives, and one
  // that must be rendered cannot be judged at all, never as "No Alerts".
  if (mode == EngineMode::Script) {
    made.problem = "this Windows build cannot run a page's scripts";
    return made;
  }
  made.engine = std::make_unique<WinHttpPageEngine>();
  return made;
}

}  // namespace bh
