// The notification as a notification service receives it, on a session bus of the test's
// own with a stand-in for the service.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "platform/qt/DesktopNotifications.h"

namespace bh {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";

// Answers every Notify with the next id, from 7, and keeps the last one's arguments.
class StandInService final : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override {
    return R"(<interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="as" direction="in"/><arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
<arg type="u" direction="out"/></method></interface>)";
  }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QLatin1String("Notify")) return false;
    uint id = 0;
    {
      std::lock_guard lock(mutex_);
      notify_ = message.arguments();
      id = nextId_++;
    }
    connection.send(message.createReply(QVariant::fromValue(id)));
    return true;
  }
  std::optional<QVariantList> notify() {
    std::lock_guard lock(mutex_);
    return notify_;
  }

 private:
  std::mutex mutex_;
  std::optional<QVariantList> notify_;
  uint nextId_ = 7;
};

class NotificationBodyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                  "--address=unix:path=" + folder_.filePath("bus")});
    if (!daemon_.waitForStarted(10000)) GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(daemon_.waitForReadyRead(10000));
    const QByteArray address = daemon_.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    // Read by the program's own connection when it first needs the bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    address_ = address;
    QDBusConnection standIn =
        QDBusConnection::connectToBus(QString::fromLatin1(address), "stand-in");
    ASSERT_TRUE(standIn.isConnected());
    ASSERT_TRUE(standIn.registerVirtualObject(kPath, &service_));
    ASSERT_TRUE(standIn.registerService(kService));
  }
  void TearDown() override {
    QDBusConnection::disconnectFromBus("stand-in");
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }

  // The arguments of the Notify call, once it has arrived.
  std::optional<QVariantList> received() {
    QElapsedTimer clock;
    clock.start();
    while (!service_.notify() && clock.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return service_.notify();
  }

  void emitActionInvoked(const QString& connection, uint id, const QString& key) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, "org.freedesktop.Notifications", "ActionInvoked");
    signal << id << key;
    ASSERT_TRUE(QDBusConnection(connection).send(signal));
  }
  // Runs the event loop for ms, or until done holds.
  static void Spin(
      int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  QTemporaryDir folder_;
  QByteArray address_;
  QProcess daemon_;
  StandInService service_;
};

// A service may read the body as markup: the address's "&" and "<" must reach the user
// as they are, and no markup of the page's address may take effect.
TEST_F(NotificationBodyTest, TheBodyIsEscapedForMarkupAndTheSummaryIsNot) {
  DesktopNotifications notifications;
  ASSERT_TRUE(notifications.available());
  notifications.show("Group B7 alert!", "http://hlu.example/?a=1&b=<i>x</i>\"", "Open the page");
  const auto args = received();
  ASSERT_TRUE(args.has_value());
  ASSERT_EQ(args->size(), 8);
  EXPECT_EQ((*args)[0].toString().toStdString(), "Brownhorn");
  EXPECT_EQ((*args)[3].toString().toStdString(), "Group B7 alert!");
  EXPECT_EQ((*args)[4].toString().toStdString(),
            "http://hlu.example/?a=1&amp;b=&lt;i&gt;x&lt;/i&gt;&quot;");
  EXPECT_EQ((*args)[5].toStringList(), (QStringList{"default", "Open the page"}));
}

// Only our latest alert's notification answers the alert: a click on an older one, on
// another program's, or a signal that another client sends in the service's name, does not.
TEST_F(NotificationBodyTest, OnlyTheLatestAlertsActionIsOurs) {
  DesktopNotifications notifications;
  int invoked = 0;
  notifications.ActionInvoked = [&] { ++invoked; };
  ASSERT_TRUE(notifications.available());
  notifications.show("Group A1 alert!", "http://hlu.example/", "Open the page");
  ASSERT_TRUE(received().has_value());
  Spin(200);
  notifications.show("Group B7 alert!", "http://hlu.example/", "Open the page");
  Spin(5000, [&] { return (*service_.notify())[3].toString() == "Group B7 alert!"; });
  Spin(200);  // the reply with its id, 8
  QDBusConnection other = QDBusConnection::connectToBus(QString::fromLatin1(address_), "other");
  ASSERT_TRUE(other.isConnected());
  emitActionInvoked("stand-in", 7, "default");   // the older alert's
  emitActionInvoked("stand-in", 42, "default");  // another program's
  emitActionInvoked("stand-in", 8, "other");     // another action of ours
  emitActionInvoked("other", 8, "default");      // not from the service
  // Signals of one sender arrive in order: by the time this one is in, the others are.
  emitActionInvoked("stand-in", 8, "default");
  Spin(5000, [&] { return invoked > 0; });
  Spin(200);
  QDBusConnection::disconnectFromBus("other");
  EXPECT_EQ(invoked, 1);
}

}  // namespace
}  // namespace bh
