#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace bh {

// Notifications through the desktop's notification service on the session bus.
class DesktopNotifications final : public QObject {
  Q_OBJECT

 public:
  explicit DesktopNotifications(QObject* parent = nullptr);

  // False when no notification service runs or can be started on the session bus.
  bool available();
  // A critical notification, kept until dismissed, with the program icon and one
  // action; returns at once.
  void show(const QString& summary, const QString& body, const QString& actionLabel);
  // Closes the latest notification, when it still shows; returns at once.
  void closeLatest();

  // The user chose the action of the latest notification.
  std::function<void()> ActionInvoked;

 private slots:
  void onActionInvoked(uint id, const QString& key);
  void onClosed(uint id, uint reason);

 private:
  bool connectBus();

  bool connected_ = false;
  uint latest_ = 0;
};

}  // namespace bh
