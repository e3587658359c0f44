#pragma once
#include "platform/qt/QtControlPeer.h"
#include "platform/controls/TrayIcon.h"

class QObject;
class QSystemTrayIcon;

namespace bh {

class StatusNotifierItem;

// The icon in the notification area, with the program icon and the model's tip: a
// StatusNotifierItem where a tray on the session bus hosts them, else the toolkit's
// tray icon.
class QtTrayIconPeer final : public QtControlPeer {
 public:
  // The event's button argument; the action argument is 1, a click.
  static constexpr int32_t kLeft = 1, kRight = 2, kMiddle = 4;

  QtTrayIconPeer(TrayIcon& icon, QObject* parent);
  void refresh() override;

 private:
  void detached() override;
  void refreshItem(const TrayIcon& icon);

  QSystemTrayIcon* tray_ = nullptr;
  StatusNotifierItem* item_ = nullptr;
  bool alerting_ = false;
  int balloons_ = 0;
};

}  // namespace bh
