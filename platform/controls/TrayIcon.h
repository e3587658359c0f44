#pragma once
#include <cstdint>
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

// The icon in the notification area, present for the life of the main window.
class TrayIcon final : public Control {
 public:
  TrayIcon(std::string name, Text tip) : Control(std::move(name)), tip_(std::move(tip)) {}

  const Text& tip() const { return tip_; }
  void setTip(Text tip) {
    tip_ = std::move(tip);
    changed();
  }

  // An alert shows on the icon, with its own tip over the ordinary one, until cleared.
  bool alerting() const { return alerting_; }
  const Text& alertTip() const { return alertTip_; }
  void setAlert(Text tip) {
    alerting_ = true;
    alertTip_ = std::move(tip);
    changed();
  }
  void clearAlert() {
    if (!alerting_) return;
    alerting_ = false;
    alertTip_.clear();
    changed();
  }

  // A message in a balloon over the icon, where the backend has one; a click on it
  // raises BalloonClick.
  void showBalloon(Text title, Text message) {
    balloonTitle_ = std::move(title);
    balloonMessage_ = std::move(message);
    ++balloonCount_;
    changed();
  }
  const Text& balloonTitle() const { return balloonTitle_; }
  const Text& balloonMessage() const { return balloonMessage_; }
  // How many balloons were asked for, so a peer can tell a new one from a refresh.
  int balloonCount() const { return balloonCount_; }
  void deliverBalloonClick() {
    if (BalloonClick) BalloonClick();
  }
  std::function<void()> BalloonClick;

  // A mouse action of the user on the icon. The two arguments carry the backend's
  // button and action codes; the program reads neither.
  void deliverIconEvent(int32_t button, int32_t action) {
    if (IconEvent) IconEvent(button, action);
  }

  std::function<void(int32_t, int32_t)> IconEvent;

  // The icon's small menu, where the desktop's tray asks the program for one: Show
  // brings the window to the front, Exit ends the program. A click stays IconEvent.
  void deliverMenuShow() {
    if (MenuShow) MenuShow();
  }
  void deliverMenuExit() {
    if (MenuExit) MenuExit();
  }
  std::function<void()> MenuShow;
  std::function<void()> MenuExit;

 private:
  Text tip_;
  bool alerting_ = false;
  Text alertTip_;
  Text balloonTitle_, balloonMessage_;
  int balloonCount_ = 0;
};

}  // namespace bh
