// The tray story over the Qt tray peer, offscreen: the icon and its tip. Offscreen Qt
// has no notification area and no window manager, so the balloon and the attention hint
// are seen in the desktop end-to-end test instead.
#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/qt/ProgramIcon.h"
#include "tests/desktop/FolderQtToolkit.h"
#include "tests/support/TrayStory.h"

namespace bh::test {
namespace {

QSystemTrayIcon* Tray() {
  QApplication::processEvents();
  QList<QSystemTrayIcon*> icons;
  for (QWidget* top : QApplication::topLevelWidgets())
    icons += top->findChildren<QSystemTrayIcon*>();
  return icons.size() == 1 ? icons.front() : nullptr;
}

TrayShown Shown() {
  QSystemTrayIcon* tray = Tray();
  if (tray == nullptr) return {false, "<no single tray icon>", {}, {}};
  const bool alert = tray->icon().pixmap(32).toImage() == AlertIcon().pixmap(32).toImage();
  return {alert, tray->toolTip().toStdString(), {}, {}};
}

TEST(TrayStory, OnTheQtTrayPeer) {
  SimHarness h;
  FolderQtToolkit toolkit(FromUtf8(h.folder.path().string()));
  Platform platform{.toolkit = toolkit,
                    .messageBoxes = h.boxes,
                    .pageEngine = h.engine,
                    .os = h.os,
                    .files = h.files,
                    .clock = h.clock,
                    .regional = h.regional,
                    .alerts = &h.simulated.alerts};
  frmBrownhorn form(platform);
  for (const TrayRow& row : TrayStory()) {
    PlayTrayStep(row.step, form, h);
    TrayShown want = row.shown;
    want.balloons.reset();
    want.attention.reset();
    EXPECT_EQ(Describe(Shown()), Describe(want)) << row.what;
  }
}

}  // namespace
}  // namespace bh::test
