// brownhorn-render: renders one page with its scripts for the page engine, which starts
// it per render and reads one JSON result from its standard output.
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cstdio>

#include "app/render/PageRender.h"
#include "app/render/RenderOptions.h"

namespace {

QStringList Arguments(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.push_back(QString::fromLocal8Bit(argv[i]));
  return args;
}

void PrepareEngine(bool testMode) {
  // No window is ever shown, and no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  flags += " --disable-background-networking --disable-gpu --disable-features=Translate";
  if (testMode) flags += " --host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
  // Chromium's sandbox cannot start as root; for everyone else it stays on.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = bh::render::ParseRenderArguments(Arguments(argc, argv));
  if (!options) return 2;
  PrepareEngine(options->testMode);
  // Chromium reads its switches from the environment; the program's own are not its.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  bh::render::PageRender render(*options, [&app](const QJsonObject& result) {
    const QByteArray line = QJsonDocument(result).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
    app.quit();
  });
  render.start();
  return app.exec();
}
