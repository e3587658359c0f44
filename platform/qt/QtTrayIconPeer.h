#pragma once
#include "platform/qt/QtControlPeer.h"
#include "platform/controls/TrayIcon.h"

class QObject;
class QSystemTrayIcon;

namespace bh {

// The icon in the notification area, with the program icon and the model's tip.
class QtTrayIconPeer final : public QtControlPeer {
 public:
  // The event's button argument; the action argument is 1, a click.
  static constexpr int32_t kLeft = 1, kRight = 2, kMiddle = 4;

  QtTrayIconPeer(TrayIcon& icon, QObject* parent);
  void refresh() override;

 private:
  void detached() override;

  QSystemTrayIcon* tray_;
  bool alerting_ = false;
  int balloons_ = 0;
};

}  // namespace bh
