#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/PageEngine.h"
#include "platform/engines/render/EngineMode.h"

namespace bh {

struct WindowsPageEngine {
  // None when this build cannot serve the mode; problem then says why.
  std::unique_ptr<PageEngine> engine;
  std::string problem;
  // Why the last page was not rendered with its scripts; empty when it was, or need not be.
  std::function<std::string()> renderProblem = [] { return std::string(); };
};

// The page engine of both Windows programs, chosen in this one place.
WindowsPageEngine MakeWindowsPageEngine(EngineMode mode);

}  // namespace bh
