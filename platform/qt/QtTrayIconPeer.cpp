/*
 * Shows a tray icon by one of two routes, chosen once in the constructor: a StatusNotifierItem if
 * a host is there and registration succeeds, else a QSystemTrayIcon. From then on just one of
 * item_ and tray_ is set, and refresh and detached go by which it is. Clicks travel to the model;
 * tip and alert state travel back. alerting_ and balloons_ remember what was last taken from the
 * model, so that a refresh without news leaves the icon alone and repeats no balloon.
 */
#include "platform/qt/QtTrayIconPeer.h"

#include <QSystemTrayIcon>

#include "platform/qt/ProgramIcon.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StatusNotifierItem.h"

namespace bh {

QtTrayIconPeer::QtTrayIconPeer(TrayIcon& icon, QObject* parent) : QtControlPeer(icon) {
  if (StatusNotifierItem::HostAvailable()) {
    item_ = new StatusNotifierItem(ProgramIcon(), parent);
    if (item_->registered()) {
      item_->Activated = [this] {
        if (auto* tray = model<TrayIcon>()) tray->deliverIconEvent(kLeft, 1);
      };
      item_->MenuShow = [this] {
        if (auto* tray = model<TrayIcon>()) tray->deliverMenuShow();
      };
      item_->MenuExit = [this] {
        if (auto* tray = model<TrayIcon>()) tray->deliverMenuExit();
      };
      balloons_ = icon.balloonCount();
      refresh();
      return;
    }
    // A host can be present and registration still fail. Nothing is wired to the item yet, so it
    // can be dropped for the other route.
    delete item_;
    item_ = nullptr;
  }
  tray_ = new QSystemTrayIcon(ProgramIcon(), parent);
  QObject::connect(tray_, &QSystemTrayIcon::activated, tray_,
                   [this](QSystemTrayIcon::ActivationReason why) {
                     auto* tray = model<TrayIcon>();
                     if (tray == nullptr) return;
                     // A double click arrives as a click and then a double click: one toggle, not
                     // two.
                     switch (why) {
                       case QSystemTrayIcon::Trigger:
                         tray->deliverIconEvent(kLeft, 1);
                         break;
                       case QSystemTrayIcon::Context:
                         // The item route has separate callbacks for show and exit; here the model
                         // gets a plain right click.
                         tray->deliverIconEvent(kRight, 1);
                         break;
                       case QSystemTrayIcon::MiddleClick:
                         tray->deliverIconEvent(kMiddle, 1);
                         break;
                       default:
                         break;
                     }
                   });
  QObject::connect(tray_, &QSystemTrayIcon::messageClicked, tray_, [this] {
    if (auto* tray = model<TrayIcon>()) tray->deliverBalloonClick();
  });
  // Only balloons asked for from now on.
  balloons_ = icon.balloonCount();
  // Before show, so that the icon appears with its tip, and with the alert icon if the model is
  // already alerting.
  refresh();
  tray_->show();
}

void QtTrayIconPeer::refreshItem(const TrayIcon& icon) {
  item_->setToolTip(ToQString(icon.alerting() ? icon.alertTip() : icon.tip()));
  // alerting_ starts false, matching the ProgramIcon the item was made with, so the first refresh
  // swaps the icon only for a model already alerting.
  if (icon.alerting() != alerting_) {
    alerting_ = icon.alerting();
    item_->setAlerting(alerting_, alerting_ ? AlertIcon() : ProgramIcon());
  }
  // Such trays show no balloons; the notification service stands for them.
  balloons_ = icon.balloonCount();
}

void QtTrayIconPeer::refresh() {
  const auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  if (item_ != nullptr) {
    refreshItem(*icon);
    return;
  }
  const QString tip = ToQString(icon->alerting() ? icon->alertTip() : icon->tip());
  if (tray_->toolTip() != tip) tray_->setToolTip(tip);
  if (icon->alerting() != alerting_) {
    alerting_ = icon->alerting();
    tray_->setIcon(alerting_ ? AlertIcon() : ProgramIcon());
  }
  // A count lets the same message be shown again. If it went from 3 to 5 since the last refresh,
  // one balloon appears, with the current text.
  if (icon->balloonCount() != balloons_) {
    // Taken before the tray is checked, so a balloon that cannot be shown now is dropped, not kept
    // for later.
    balloons_ = icon->balloonCount();
    // Where there is no notification area there is no balloon either.
    if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages())
      tray_->showMessage(ToQString(icon->balloonTitle()), ToQString(icon->balloonMessage()),
                         QSystemTrayIcon::Critical, 0);
  }
}

void QtTrayIconPeer::detached() {
  if (item_ != nullptr) item_->hide();
  if (tray_ != nullptr) tray_->hide();
}

}  // namespace bh
