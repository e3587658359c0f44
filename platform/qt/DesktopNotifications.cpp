#include "platform/qt/DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QImage>

#include "platform/AppInfo.h"
#include "platform/qt/ProgramIcon.h"

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr unsigned char kUrgencyCritical = 2;

// The notification's image as raw pixels: a server shows it without an installed icon.
struct ImageData {
  QImage image;
};

}  // namespace

Q_DECLARE_METATYPE(ImageData)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const ImageData& data) {
  const QImage rgba = data.image.convertToFormat(QImage::Format_RGBA8888);
  out.beginStructure();
  out << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8 << 4
      << QByteArray(reinterpret_cast<const char*>(rgba.constBits()),
                    static_cast<qsizetype>(rgba.sizeInBytes()));
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ImageData&) { return in; }

}  // namespace

namespace bh {

namespace {

// Without an address the bus library would start a bus of its own for the display,
// which outlives the program.
bool SessionBusConfigured() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime + "/bus").exists();
}

}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {}

bool DesktopNotifications::connectBus() {
  if (connected_) return true;
  if (!SessionBusConfigured()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  qDBusRegisterMetaType<ImageData>();
  // Only signals from the owner of the service name arrive here.
  bus.connect(kService, kPath, kInterface, "ActionInvoked", this,
              SLOT(onActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(onClosed(uint, uint)));
  connected_ = true;
  return true;
}

bool DesktopNotifications::available() {
  // Made at the first alert, so an idle program keeps no bus connection of its own.
  if (!connectBus()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.interface() == nullptr) return false;
  if (bus.interface()->isServiceRegistered(kService).value()) return true;
  return bus.interface()->activatableServiceNames().value().contains(kService);
}

void DesktopNotifications::show(const QString& summary, const QString& body,
                                const QString& actionLabel) {
  QVariantMap hints;
  hints.insert("urgency", QVariant::fromValue(kUrgencyCritical));
  hints.insert("desktop-entry", QStringLiteral("brownhorn"));
  hints.insert("image-data",
               QVariant::fromValue(ImageData{ProgramIcon().pixmap(32, 32).toImage()}));
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  // The body may be read as markup.
  call << QString(app::kName) << 0u << QString() << summary << body.toHtmlEscaped()
       << QStringList{QStringLiteral("default"), actionLabel} << hints << 0;
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<uint> reply = *w;
    if (reply.isValid()) latest_ = reply.value();
    w->deleteLater();
  });
}

void DesktopNotifications::closeLatest() {
  if (latest_ == 0 || !connected_) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
  call << latest_;
  latest_ = 0;
  QDBusConnection::sessionBus().asyncCall(call);
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key) {
  if (id != latest_ || latest_ == 0 || key != QLatin1String("default")) return;
  if (ActionInvoked) ActionInvoked();
}

void DesktopNotifications::onClosed(uint id, uint) {
  if (id == latest_) latest_ = 0;
}

}  // namespace bh
