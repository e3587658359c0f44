// The tray icon on a tray that hosts StatusNotifierItems, on a private session bus with a
// stand-in for the tray's watcher: the item's status follows the alert, a click is the
// icon's event, and the menu the tray asks for offers Show and Exit.
#include <signal.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/controls/TrayIcon.h"
#include "platform/qt/QtTrayIconPeer.h"

namespace bh {
namespace {

constexpr char kWatcher[] = "org.kde.StatusNotifierWatcher";

// The tray's side: it takes registrations and says that a host shows them. It answers
// on a thread of its own, as the tray's own process would: the item's calls block.
class StandInWatcher final : public QDBusVirtualObject {
 public:
  // No interface is described here; handleMessage goes by member names alone.
  QString introspect(const QString&) const override { return {}; }
  // Runs on the answering thread while the test reads items from its own, hence the mutex.
  // Returning false leaves the message unhandled.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "RegisterStatusNotifierItem") {
      std::lock_guard lock(mutex);
      items << message.arguments().value(0).toString();
      connection.send(message.createReply());
      return true;
    }
    // A property Get carries the interface name first and the property name second, so argument 1
    // is the one to compare. Its reply type is a variant, which is why the bool is wrapped in
    // QDBusVariant.
    if (message.member() == "Get" &&
        message.arguments().value(1).toString() == "IsStatusNotifierHostRegistered") {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(true))));
      return true;
    }
    return false;
  }
  QStringList registered() {
    std::lock_guard lock(mutex);
    return items;
  }

 private:
  std::mutex mutex;
  QStringList items;
};

class PrivateBus {
 public:
  // The daemon forks into the background, so pclose can return while the bus keeps running, and
  // the printed pid is the handle left for ending it. The address is read from the first line and
  // the pid from the second. If nothing is printed, address stays empty and pid stays 0, and the
  // test skips.
  PrivateBus() {
    FILE* out =
        popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (out == nullptr) return;
    char line[512];
    if (fgets(line, sizeof line, out) != nullptr) address = QString::fromUtf8(line).trimmed();
    if (fgets(line, sizeof line, out) != nullptr) pid = std::atoi(line);
    pclose(out);
  }
  ~PrivateBus() {
    // With pid 0, kill would signal the test's whole process group.
    if (pid > 0) kill(pid, SIGTERM);
  }
  QString address;
  int pid = 0;
};

QVariant Property(QDBusConnection& bus, const QString& service, const char* name) {
  QDBusMessage get = QDBusMessage::createMethodCall(service, "/StatusNotifierItem",
                                                    "org.freedesktop.DBus.Properties", "Get");
  get << QStringLiteral("org.kde.StatusNotifierItem") << QString(name);
  QDBusPendingCallWatcher call(bus.asyncCall(get));
  QElapsedTimer waited;
  waited.start();
  // The item lives in this same process, so the loop keeps handling events while it waits; a
  // blocking call here would keep the item from answering.
  while (!call.isFinished() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  const QDBusMessage reply = call.reply();
  // An error, an empty reply or a timeout gives an invalid QVariant, which reads as an empty
  // string and so matches no expected Status.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

// Waits for the reply so that the method's effects are in place when the caller looks at its
// counters or the menu. The reply itself is not examined. The two integers are the screen position
// the item's methods take.
void Call(QDBusConnection& bus, const QString& service, const char* method) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, "/StatusNotifierItem",
                                                     "org.kde.StatusNotifierItem", method);
  call << 10 << 10;
  QDBusPendingCallWatcher pending(bus.asyncCall(call));
  QElapsedTimer waited;
  waited.start();
  while (!pending.isFinished() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The menu is found from outside, as the first visible QMenu among the top-level widgets.
QMenu* OpenMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
  return nullptr;
}

TEST(StatusNotifierItem, StatusFollowsTheAlertAndTheTrayGetsItsMenu) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  // Must come before the process first uses its session bus, because Qt opens that connection once
  // and keeps it.
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
  QDBusConnection tray = QDBusConnection::connectToBus(bus.address, "stand-in tray");
  ASSERT_TRUE(tray.isConnected());
  StandInWatcher watcher;
  QThread answering;
  watcher.moveToThread(&answering);
  answering.start();
  // A failed ASSERT leaves the test early, so a destructor stops the thread. Locals are destroyed
  // in reverse order: peer goes while the watcher can still answer, then join ends the thread, and
  // then the QThread, which must not be destroyed while running, and the watcher go.
  struct Join {
    QThread& thread;
    ~Join() {
      thread.quit();
      thread.wait();
    }
  } join{answering};
  // The object is registered before the service name, so whoever sees the name finds something
  // answering behind it. Both must be there before the peer is built.
  ASSERT_TRUE(tray.registerVirtualObject("/StatusNotifierWatcher", &watcher));
  ASSERT_TRUE(tray.registerService(kWatcher));

  QWidget owner;
  TrayIcon model("cSysTray1", u"Brownhorn");
  int clicks = 0, shows = 0, exits = 0;
  model.IconEvent = [&](int32_t, int32_t) { ++clicks; };
  model.MenuShow = [&] { ++shows; };
  model.MenuExit = [&] { ++exits; };
  QtTrayIconPeer peer(model, &owner);
  // Read without handling events first, so the registration has to be complete when the peer's
  // constructor returns.
  const QStringList items = watcher.registered();
  ASSERT_EQ(items.size(), 1) << "the item did not register with the tray";
  const QString item = items.first();

  EXPECT_EQ(Property(tray, item, "Status").toString(), "Active");
  EXPECT_EQ(Property(tray, item, "ItemIsMenu").toBool(), false);
  model.setAlert(u"Group B7 alert!");
  EXPECT_EQ(Property(tray, item, "Status").toString(), "NeedsAttention");
  // A new tip during an alert must not end the call for attention; the status goes back with
  // clearAlert.
  model.setTip(u"Last checked 6/14/2001 3:45:12 PM");
  EXPECT_EQ(Property(tray, item, "Status").toString(), "NeedsAttention");
  model.clearAlert();
  EXPECT_EQ(Property(tray, item, "Status").toString(), "Active");

  // Both kinds of activation count as icon events, which makes two clicks, and neither may touch
  // the menu's handlers.
  Call(tray, item, "Activate");
  Call(tray, item, "SecondaryActivate");
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(shows + exits, 0);

  Call(tray, item, "ContextMenu");
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr) << "no menu for the tray";
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"&Show", "E&xit"}));
  menu->actions().at(0)->trigger();
  menu->actions().at(1)->trigger();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(exits, 1);
  // Still the two clicks from before: opening the menu and choosing from it raise no icon event.
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace bh
