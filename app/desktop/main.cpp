// brownhorn: the desktop program. Its settings files live beside this executable, or in
// the user's own folder where the user may not write beside it.
#include <QApplication>

#include "app/desktop/DesktopStart.h"

#include "platform/desktop/TestTimerPeriod.h"
#include "platform/qt/CaretBlinkTimeout.h"
#include "platform/qt/DesignFonts.h"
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

int main(int argc, char** argv) {
  bh::desktop::DesktopStart start(argc, argv);
  if (start.exitStatus()) return *start.exitStatus();
  QApplication app(argc, argv);
  if (const auto refused = start.toolkitStarted(argc, argv)) return *refused;
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationName(QStringLiteral("Brownhorn"));
  QApplication::setWindowIcon(bh::ProgramIcon());
  QApplication::setFont(bh::DefaultDialogFont());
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
