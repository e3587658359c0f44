#include "platform/qt/StatusNotifierItem.h"

#include "platform/Catalogue.h"
#include "platform/qt/QtText.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QtEndian>

namespace bh {

namespace {

constexpr char kWatcher[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr int kTimeoutMs = 2000;

// Without an address the bus library would start a bus of its own for the display.
bool SessionBusConfigured() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime + "/bus").exists();
}

SniPixmaps Pixmaps(const QIcon& icon) {
  SniPixmaps out;
  for (const int size : {16, 22, 32, 48}) {
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    SniPixmap p{image.width(), image.height(), QByteArray()};
    p.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
    auto* to = reinterpret_cast<quint32*>(p.argb.data());
    for (int y = 0; y < image.height(); ++y) {
      const auto* from = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) *to++ = qToBigEndian(from[x]);
    }
    out.append(p);
  }
  return out;
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& out, const SniPixmap& pixmap) {
  out.beginStructure();
  out << pixmap.width << pixmap.height << pixmap.argb;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniPixmap& pixmap) {
  in.beginStructure();
  in >> pixmap.width >> pixmap.height >> pixmap.argb;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& tip) {
  out.beginStructure();
  out << tip.iconName << tip.pixmaps << tip.title << tip.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& tip) {
  in.beginStructure();
  in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
  in.endStructure();
  return in;
}

bool StatusNotifierItem::HostAvailable() {
  if (!SessionBusConfigured()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr ||
      !bus.interface()->isServiceRegistered(kWatcher).value())
    return false;
  QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, kWatcherPath,
                                                    "org.freedesktop.DBus.Properties", "Get");
  get << QString(kWatcher) << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, QObject* parent)
    : QObject(parent), pixmaps_(Pixmaps(icon)) {
  qDBusRegisterMetaType<SniPixmap>();
  qDBusRegisterMetaType<SniPixmaps>();
  qDBusRegisterMetaType<SniToolTip>();
  new StatusNotifierItemAdaptor(this);
  QDBusConnection bus = QDBusConnection::sessionBus();
  service_ =
      QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
  if (!bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors)) return;
  if (!bus.registerService(service_)) service_ = bus.baseService();
  QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, kWatcher,
                                                     "RegisterStatusNotifierItem");
  call << service_;
  registered_ = bus.call(call, QDBus::Block, kTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

StatusNotifierItem::~StatusNotifierItem() { hide(); }

void StatusNotifierItem::hide() {
  if (!registered_) return;
  registered_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(kItemPath);
  if (service_ != bus.baseService()) bus.unregisterService(service_);
}

void StatusNotifierItem::setToolTip(const QString& tip) {
  if (tip == tip_) return;
  tip_ = tip;
  emit NewToolTip();
}

void StatusNotifierItem::setAlerting(bool alerting, const QIcon& icon) {
  pixmaps_ = Pixmaps(icon);
  if (alerting) attention_ = pixmaps_;
  emit NewIcon();
  if (alerting) emit NewAttentionIcon();
  if (alerting == alerting_) return;
  alerting_ = alerting;
  emit NewStatus(status());
}

void StatusNotifierItem::activate(int, int) {
  if (Activated) Activated();
}

void StatusNotifierItem::contextMenu(int x, int y) {
  if (menu_ == nullptr) {
    menu_ = new QMenu();
    connect(this, &QObject::destroyed, menu_, &QObject::deleteLater);
    menu_->addAction(ToQString(Tr(u"&Show")), this, [this] {
      if (MenuShow) MenuShow();
    });
    menu_->addAction(ToQString(Tr(u"E&xit")), this, [this] {
      if (MenuExit) MenuExit();
    });
  }
  // Where the tray gives no place, beside the pointer.
  menu_->popup(x > 0 || y > 0 ? QPoint(x, y) : QCursor::pos());
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item), item_(item) {
  setAutoRelaySignals(false);
  connect(item, &StatusNotifierItem::NewStatus, this, &StatusNotifierItemAdaptor::NewStatus);
  connect(item, &StatusNotifierItem::NewIcon, this, &StatusNotifierItemAdaptor::NewIcon);
  connect(item, &StatusNotifierItem::NewAttentionIcon, this,
          &StatusNotifierItemAdaptor::NewAttentionIcon);
  connect(item, &StatusNotifierItem::NewToolTip, this, &StatusNotifierItemAdaptor::NewToolTip);
}

SniToolTip StatusNotifierItemAdaptor::toolTip() const {
  return SniToolTip{QString(), {}, item_->toolTipText(), QString()};
}

}  // namespace bh
