// What the desktop layer shows of an alert beyond its box, and the idle window's caret.
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/controls/TrayIcon.h"
#include "platform/qt/CaretBlinkTimeout.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtTrayIconPeer.h"

namespace bh {
namespace {

// Drives the model and looks at the real tray icon that the peer created as a child of owner.
TEST(QtTrayAlert, IconAndTipShowTheAlertUntilCleared) {
  QWidget owner;
  TrayIcon model("cSysTray1", u"Brownhorn");
  QtTrayIconPeer peer(model, &owner);
  auto* tray = owner.findChild<QSystemTrayIcon*>();
  ASSERT_NE(tray, nullptr);
  // If both icons looked alike, the checks below could not tell them apart.
  ASSERT_FALSE(AlertIcon().pixmap(32).toImage() == ProgramIcon().pixmap(32).toImage());

  // QIcon has no equality operator, so the icons are compared by their rendered pixels.
  const auto shows = [&](const QIcon& icon) {
    return tray->icon().pixmap(32).toImage() == icon.pixmap(32).toImage();
  };
  model.setAlert(u"Group B7 alert!");
  EXPECT_EQ(tray->toolTip().toStdString(), "Group B7 alert!");
  EXPECT_TRUE(shows(AlertIcon()));
  // A check's tip written meanwhile waits under the alert's.
  model.setTip(u"Last checked 6/14/2001 3:45:12 PM");
  EXPECT_EQ(tray->toolTip().toStdString(), "Group B7 alert!");

  // Clearing brings up the latest tip, the one written during the alert, not whatever stood before
  // it.
  model.clearAlert();
  EXPECT_EQ(tray->toolTip().toStdString(), "Last checked 6/14/2001 3:45:12 PM");
  EXPECT_TRUE(shows(ProgramIcon()));
}

// The flash time is a setting of the whole application, where 0 means a caret that does not blink.
// The test therefore needs a positive value to start from, and puts it back at the end.
TEST(CaretBlink, StopsAfterQuietAndBlinksAgainOnInput) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int flash = hints->cursorFlashTime();
  ASSERT_GT(flash, 0);
  {
    CaretBlinkTimeout caret(50);
    QWidget target;
    // Runs the event loop for 200 ms, four times the quiet span of 50 ms, so that the timeout has
    // time to fire.
    QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(hints->cursorFlashTime(), 0);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // sendEvent delivers at once, so the blinking is checked before the next timeout can stop it.
    QCoreApplication::sendEvent(&target, &key);
    EXPECT_EQ(hints->cursorFlashTime(), flash);
    QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(hints->cursorFlashTime(), 0);
  }
  hints->setCursorFlashTime(flash);
}

TEST(FailureBox, WideEnoughForABoldTitleAndTheTitleButtons) {
  int width = 0;
  // MsgBox blocks until it is answered, so the timer is queued beforehand and fires inside the
  // box's own event loop, where it measures the box and closes it.
  QTimer::singleShot(0, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    width = box->width();
    box->accept();
  });
  QtMessageBoxes().MsgBox(u"--Timer Event--\r\n5 - x", MsgButtons::Ok, MsgIcon::None, std::nullopt);
  // Estimates the font of a title bar from the application's: bold and a quarter larger, so 10
  // points become 12.5.
  QFont bold = QApplication::font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.25);
  const QFontMetrics metrics(bold);
  // The title, a window menu and three buttons, each about a line high and square.
  EXPECT_GE(width, metrics.horizontalAdvance("Brownhorn") + 4 * metrics.height())
      << width << " " << metrics.horizontalAdvance("Brownhorn") << " " << metrics.height();
}

}  // namespace
}  // namespace bh
