#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QMenu;

namespace bh {

// One image of the item, ARGB32 in network byte order.
struct SniPixmap {
  int width = 0, height = 0;
  QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;
struct SniToolTip {
  QString iconName;
  SniPixmaps pixmaps;
  QString title, text;
};

// The tray icon as a StatusNotifierItem on the session bus, for trays that host such
// items (most Wayland desktops): its status is NeedsAttention while an alert shows, a
// click or a middle click is the icon event, and where the tray asks the program for a
// menu it gets Show and Exit.
class StatusNotifierItem final : public QObject {
  Q_OBJECT

 public:
  // Whether a tray on the session bus hosts such items.
  static bool HostAvailable();

  StatusNotifierItem(const QIcon& icon, QObject* parent);
  ~StatusNotifierItem() override;

  // False when the item could not be put on the bus.
  bool registered() const { return registered_; }
  void setToolTip(const QString& tip);
  void setAlerting(bool alerting, const QIcon& icon);
  void hide();

  std::function<void()> Activated;
  std::function<void()> MenuShow;
  std::function<void()> MenuExit;

  // For the bus.
  QString status() const {
    return alerting_ ? QStringLiteral("NeedsAttention") : QStringLiteral("Active");
  }
  QString toolTipText() const { return tip_; }
  SniPixmaps iconPixmap() const { return pixmaps_; }
  SniPixmaps attentionPixmap() const { return attention_; }
  void activate(int x, int y);
  void contextMenu(int x, int y);

 signals:
  void NewStatus(const QString& status);
  void NewIcon();
  void NewAttentionIcon();
  void NewToolTip();

 private:
  QString service_;
  bool registered_ = false;
  bool alerting_ = false;
  QString tip_;
  SniPixmaps pixmaps_, attention_;
  QMenu* menu_ = nullptr;
};

// The org.kde.StatusNotifierItem interface of the item.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ category)
  Q_PROPERTY(QString Id READ id)
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(int WindowId READ windowId)
  Q_PROPERTY(QString IconName READ emptyName)
  Q_PROPERTY(bh::SniPixmaps IconPixmap READ iconPixmap)
  Q_PROPERTY(QString OverlayIconName READ emptyName)
  Q_PROPERTY(bh::SniPixmaps OverlayIconPixmap READ noPixmaps)
  Q_PROPERTY(QString AttentionIconName READ emptyName)
  Q_PROPERTY(bh::SniPixmaps AttentionIconPixmap READ attentionPixmap)
  Q_PROPERTY(QString AttentionMovieName READ emptyName)
  Q_PROPERTY(bh::SniToolTip ToolTip READ toolTip)
  Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
  Q_PROPERTY(QDBusObjectPath Menu READ menu)

 public:
  explicit StatusNotifierItemAdaptor(StatusNotifierItem* item);

  QString category() const { return QStringLiteral("ApplicationStatus"); }
  QString id() const { return QStringLiteral("brownhorn"); }
  QString title() const { return QStringLiteral("Brownhorn"); }
  QString status() const { return item_->status(); }
  int windowId() const { return 0; }
  QString emptyName() const { return {}; }
  SniPixmaps iconPixmap() const { return item_->iconPixmap(); }
  SniPixmaps noPixmaps() const { return {}; }
  SniPixmaps attentionPixmap() const { return item_->attentionPixmap(); }
  SniToolTip toolTip() const;
  // A click is the icon's event, never a menu.
  bool itemIsMenu() const { return false; }
  // No exported menu: a tray that wants one calls ContextMenu.
  QDBusObjectPath menu() const { return QDBusObjectPath("/NO_DBUSMENU"); }

 public slots:
  void Activate(int x, int y) { item_->activate(x, y); }
  void SecondaryActivate(int x, int y) { item_->activate(x, y); }
  void ContextMenu(int x, int y) { item_->contextMenu(x, y); }
  void Scroll(int, const QString&) {}

 signals:
  void NewStatus(const QString& status);
  void NewIcon();
  void NewAttentionIcon();
  void NewToolTip();
  void NewTitle();
  void NewOverlayIcon();

 private:
  StatusNotifierItem* item_;
};

QDBusArgument& operator<<(QDBusArgument& out, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& in, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& tip);

}  // namespace bh

Q_DECLARE_METATYPE(bh::SniPixmap)
Q_DECLARE_METATYPE(bh::SniToolTip)
