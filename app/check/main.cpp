#include <QCoreApplication>

#include <iostream>

#include "app/check/CheckCommand.h"
#include "platform/engines/static/QtPageEngine.h"
#include "platform/posix/SystemClock.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const auto options = bh::check::ParseArguments(
      std::vector<std::string>(argv + 1, argv + argc), std::cerr);
  if (!options) return bh::check::kError;
  bh::QtPageEngine engine;
  engine.DownloadComplete = [&app] { app.quit(); };
  engine.Navigate(bh::FromUtf8(options->url), bh::PageEngine::kNavNoHistory);
  app.exec();
  bh::SystemClock clock;
  bh::SystemRegionalFormat regional;
  return bh::check::Report(*options, engine, clock, regional, std::cout, std::cerr);
}
