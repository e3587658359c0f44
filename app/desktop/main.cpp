// brownhorn: the desktop program. Its settings files live beside this executable, or in
// the user's own folder where the user may not write beside it.
#include <QApplication>
#include <QGuiApplication>
#include <ctime>
#include <iostream>

#include <cstdlib>

#include "app/desktop/DesktopStart.h"
#include "app/headless/HeadlessCommands.h"
#include "platform/headless/HeadlessLog.h"
#include "platform/linux/ExecutableFolder.h"
#include "platform/linux/SettingsFolder.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/headless/HeadlessToolkit.h"
#include "platform/qt/HeadlessAlertSignals.h"
#include "platform/qt/QtTimerPeer.h"

#include "platform/Catalogue.h"
#include "platform/desktop/TestTimerPeriod.h"
#include "platform/qt/CaretBlinkTimeout.h"
#include "platform/qt/DesignColours.h"
#include "platform/qt/DesignFonts.h"
#include "platform/qt/HighContrast.h"
#include "platform/qt/LinuxOsCalls.h"
#include "platform/qt/QtAlertSignals.h"
#include "platform/hooks/AlertHookSender.h"
#include "platform/qt/QtHookTransport.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtMessageBoxes.h"
#include "monitor/PageVerdict.h"
#include "platform/engines/render/AutoPageEngine.h"
#include "platform/engines/render/linux/ThreadedRenderer.h"
#include "platform/engines/qtnetwork/QtPageEngine.h"
#include "platform/qt/QtToolkit.h"
#include "platform/posix/SystemClock.h"
#include "shell/frmBrownhorn.h"

namespace {

std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const bh::LocalTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec};
  return bh::Iso8601(t, static_cast<int>(local.tm_gmtoff / 60));
}

// The same watch on a toolkit that shows nothing, and needs no display: the offscreen
// platform still draws the notification's icon.
int RunHeadless(bh::desktop::DesktopStart& start, int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (const auto refused = start.toolkitStarted(argc, argv)) return *refused;
  QGuiApplication::setApplicationName(QStringLiteral("Brownhorn"));
  QGuiApplication::setQuitOnLastWindowClosed(false);

  bh::HeadlessLog log(std::cout,
                      start.options().noTime ? std::function<std::string()>() : LocalTimeNow);
  const auto line = [&log](const bh::Text& text) { log.line(text); };
  const auto period = bh::TestTimerPeriod();
  bh::HeadlessToolkit toolkit(
      bh::ExecutableFolder(),
      [&app, period](bh::Timer& timer) {
        return std::make_unique<bh::QtTimerPeer>(timer, &app, period);
      },
      bh::SettingsFolder(bh::ExecutableFolder(), [](const char* variable) -> const char* {
        return std::getenv(variable);
      }));
  bh::HeadlessMessageBoxes boxes(line);
  bh::QtPageEngine page;
  bh::linux_render::ThreadedRenderer renderer(bh::RenderSettingsFromEnvironment());
  bh::AutoPageEngine engine(bh::EngineMode::Auto, page, renderer);
  bh::LinuxOsCalls os;
  bh::PosixFileSystem files;
  bh::SystemClock clock;
  bh::SystemRegionalFormat regional;
  bh::HeadlessAlertSignals alerts;
  bh::Platform platform{toolkit, boxes, engine, os, files, clock, regional, &alerts};
  bh::QtHookTransport hookTransport;
  bh::AlertHookSender hooks(bh::ToUtf8(toolkit.settingsFolder()) + "/" + bh::kHookFileName, files,
                            hookTransport);
  platform.hooks = &hooks;

  bh::headless::HeadlessWatch watch(platform, line);
  if (const auto status = watch.load()) return *status;
  bh::frmBrownhorn& window = watch.window();
  engine.MarkedCodes = [&window] { return bh::MarkedCodes(window.ui); };
  engine.ShowsCode = bh::ShowsCodeUnder(window.state.options);
  // A code still listed must not end the render before one that script writes later.
  engine.AlertingCodes = [&window] { return window.monitor.CodesThatAlert(); };
  window.Unloaded = [] { QCoreApplication::quit(); };
  start.attach(window, [&line] {
    line(bh::Tr(u"Another start in this folder asked for the window; this copy runs without one."));
  });
  if (const auto status = watch.start()) return *status;
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  bh::SetLanguage(bh::LanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                              std::getenv("LANG")));
  bh::desktop::DesktopStart start(argc, argv);
  if (start.exitStatus()) return *start.exitStatus();
  if (start.options().headless) return RunHeadless(start, argc, argv);
  QApplication app(argc, argv);
  if (const auto refused = start.toolkitStarted(argc, argv)) return *refused;
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationName(QStringLiteral("Brownhorn"));
  QApplication::setWindowIcon(bh::ProgramIcon());
  QApplication::setFont(bh::DefaultDialogFont());
  bh::UseDesktopColours(bh::DesktopAsksHighContrast());
  // Closing the window only hides it; the program ends through Exit alone.
  app.setQuitOnLastWindowClosed(false);
  bh::CaretBlinkTimeout caret;

  bh::QtToolkit toolkit(bh::TestTimerPeriod());
  bh::QtMessageBoxes boxes;
  bh::QtPageEngine page;
  bh::linux_render::ThreadedRenderer renderer(bh::RenderSettingsFromEnvironment());
  bh::AutoPageEngine engine(bh::EngineMode::Auto, page, renderer);
  bh::LinuxOsCalls os;
  bh::PosixFileSystem files;
  bh::SystemClock clock;
  bh::SystemRegionalFormat regional;
  bh::QtAlertSignals alerts;
  bh::Platform platform{toolkit, boxes, engine, os, files, clock, regional, &alerts};
  bh::QtHookTransport hookTransport;
  bh::AlertHookSender hooks(bh::ToUtf8(toolkit.settingsFolder()) + "/" + bh::kHookFileName, files,
                            hookTransport);
  platform.hooks = &hooks;

  bh::frmBrownhorn window(platform);
  if (!window.ui.window.loaded()) return 0;
  engine.MarkedCodes = [&window] { return bh::MarkedCodes(window.ui); };
  engine.ShowsCode = bh::ShowsCodeUnder(window.state.options);
  window.Unloaded = [] { QCoreApplication::quit(); };
  start.attach(window);
  return app.exec();
}
