#pragma once
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace bh::render {

struct RenderOptions {
  QString url;
  QStringList codes;  // the marked codes; the render ends as soon as the verdict finds one
  std::chrono::milliseconds cap{20000};
  std::chrono::milliseconds quiet{1000};
  // For comparison only: instead of the settle rule, a fixed wait after the load.
  std::chrono::milliseconds fixedWait{0};
  QString userAgent;
  bool testMode = false;  // only 127.0.0.1 may be reached
};

// nullopt after printing the usage to standard error.
std::optional<RenderOptions> ParseRenderArguments(const QStringList& args);

}  // namespace bh::render
