// The notification's action while the alert box waits: it is the box's Yes. The box
// closes, the broadcast goes out and the page opens once, in the order Yes gives them.
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/QtMessageBoxes.h"
#include "tests/desktop/FolderQtToolkit.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

constexpr char kAddress[] = "http://www.hlu.example/waterandpower/outageinfo.asp";

TEST(QtAlertAction, TheNotificationsActionAnswersTheOpenAlertBoxYes) {
  SimHarness h;
  FolderQtToolkit toolkit(FromUtf8(h.folder.path().string()));
  QtMessageBoxes boxes;
  Platform platform{.toolkit = toolkit,
                    .messageBoxes = boxes,
                    .pageEngine = h.engine,
                    .os = h.os,
                    .files = h.files,
                    .clock = h.clock,
                    .regional = h.regional,
                    .alerts = &h.simulated.alerts};
  frmBrownhorn form(platform);
  form.ui.chkNetSend.userClick();
  form.ui.txtGroup(0).userReplaceText(u"B7", 2);
  form.ui.cmdStart.userClick();
  h.takeEvents();

  bool boxOpen = false, closedByGuard = false;
  QTimer::singleShot(50, [&] {
    boxOpen = QApplication::activeModalWidget() != nullptr;
    h.simulated.alerts.chooseAction();
  });
  // A box the action left open is closed with No, so that the test ends.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout,
                   [&] { closedByGuard = boxes.AnswerOpenBox(MsgAnswer::No); });
  guard.start(3000);
  h.deliver(u"Rotating Outages Information B7");
  guard.stop();

  EXPECT_TRUE(boxOpen);
  EXPECT_FALSE(closedByGuard) << "the alert box stayed open after the notification's action";
  const auto shell = h.eventsWith("\"event\":\"shell\"");
  ASSERT_EQ(shell.size(), 2u) << ::testing::PrintToString(shell);
  EXPECT_NE(shell[0].find("Net.exe"), std::string::npos) << shell[0];
  EXPECT_NE(shell[1].find(std::string("\"file\":\"") + kAddress + "\""), std::string::npos)
      << shell[1];

  // Once the box is gone the action opens the page, as a click on the notification asks.
  h.takeEvents();
  h.simulated.alerts.chooseAction();
  EXPECT_EQ(h.eventsWith("\"event\":\"shell\"").size(), 1u);
}

}  // namespace
}  // namespace bh::test
