#include <QCoreApplication>

#include <iostream>

#include "app/check/CheckCommand.h"
#include "monitor/PageVerdict.h"
#include "platform/engines/render/AutoPageEngine.h"
#include "platform/engines/render/linux/ThreadedRenderer.h"
#include "platform/engines/qtnetwork/QtPageEngine.h"
#include "platform/posix/SystemClock.h"

int main(int argc, char** argv) {
  if (const auto answered = bh::check::AnswerInfoOptions({argv + 1, argv + argc}, std::cout))
    return *answered;
  QCoreApplication app(argc, argv);
  const auto options =
      bh::check::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
  if (!options) return bh::check::kError;
  bh::QtPageEngine page;
  bh::linux_render::ThreadedRenderer renderer(bh::RenderSettingsFromEnvironment());
  bh::AutoPageEngine engine(options->engine, page, renderer);
  engine.MarkedCodes = [&options] { return options->codes; };
  engine.ShowsCode = bh::ShowsCodeUnder(options->watch);
  engine.DownloadComplete = [&app] { app.quit(); };
  engine.Navigate(bh::FromUtf8(options->url), bh::PageEngine::kNavNoHistory);
  app.exec();
  bh::SystemClock clock;
  bh::SystemRegionalFormat regional;
  const int status =
      bh::check::Report(*options, engine, clock, regional, std::cout, std::cerr,
                        engine.renderProblem().empty() ? nullptr : engine.StaticDocument());
  if (!engine.renderProblem().empty())
    std::cerr << "brownhorn-check: the page was not rendered with its scripts: "
              << engine.renderProblem() << '\n';
  return status;
}
