// The window logic on the real Qt peers, with the rest of the platform simulated: what
// the desktop shows is read back from the widgets.
#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/FolderQtToolkit.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

std::string TrayTip() {
  QApplication::processEvents();
  QList<QSystemTrayIcon*> icons;
  for (QWidget* top : QApplication::topLevelWidgets())
    icons += top->findChildren<QSystemTrayIcon*>();
  if (icons.size() != 1) return "<" + std::to_string(icons.size()) + " tray icons>";
  return icons.front()->toolTip().toStdString();
}

TEST(QtTray, TipShowsTheLastCheckWithoutAlert) {
  SimHarness h;
  FolderQtToolkit toolkit(FromUtf8(h.folder.path().string()));
  Platform platform{.toolkit = toolkit,
                    .messageBoxes = h.boxes,
                    .pageEngine = h.engine,
                    .os = h.os,
                    .files = h.files,
                    .clock = h.clock,
                    .regional = h.regional};
  frmBrownhorn form(platform);
  EXPECT_EQ(TrayTip(), "Brownhorn");

  form.ui.txtGroup(0).userReplaceText(u"B7", 2);
  form.ui.cmdStart.userClick();
  h.deliver(u"Rotating Outages Information\nGroups A1 C3");
  EXPECT_EQ(TrayTip(), "Last checked 6/14/2001 3:45:12 PM");

  // A stopped watch keeps the last tip.
  form.ui.cmdStart.userClick();
  EXPECT_EQ(TrayTip(), "Last checked 6/14/2001 3:45:12 PM");
  EXPECT_TRUE(h.eventsWith("msgbox").empty());
}

}  // namespace
}  // namespace bh::test
