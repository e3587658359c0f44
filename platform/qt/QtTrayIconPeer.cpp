#include "platform/qt/QtTrayIconPeer.h"

#include <QSystemTrayIcon>

#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtText.h"

namespace bh {

QtTrayIconPeer::QtTrayIconPeer(TrayIcon& icon, QObject* parent)
    : QtControlPeer(icon), tray_(new QSystemTrayIcon(ProgramIcon(), parent)) {
  QObject::connect(tray_, &QSystemTrayIcon::activated, tray_, [this](QSystemTrayIcon::ActivationReason why) {
    auto* tray = model<TrayIcon>();
    if (tray == nullptr) return;
    // A double click arrives as a click and then a double click: one toggle, not two.
    switch (why) {
      case QSystemTrayIcon::Trigger: tray->deliverIconEvent(kLeft, 1); break;
      case QSystemTrayIcon::Context: tray->deliverIconEvent(kRight, 1); break;
      case QSystemTrayIcon::MiddleClick: tray->deliverIconEvent(kMiddle, 1); break;
      default: break;
    }
  });
  refresh();
  tray_->show();
}

void QtTrayIconPeer::refresh() {
  const auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  const QString tip = ToQString(icon->tip());
  if (tray_->toolTip() != tip) tray_->setToolTip(tip);
}

void QtTrayIconPeer::detached() { tray_->hide(); }

}  // namespace bh
