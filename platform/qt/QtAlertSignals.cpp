#include "platform/qt/QtAlertSignals.h"

#include "platform/Catalogue.h"

#include <QApplication>
#include <QWidget>

#include "platform/qt/QtText.h"
#include "platform/linux/SoundLibraryErrors.h"
#include "platform/qt/UrgencyHint.h"

namespace bh {

QtAlertSignals::QtAlertSignals() {
  SilenceSoundLibraryErrors();
  notifications_.ActionInvoked = [this] {
    if (NotificationAction) NotificationAction();
  };
}

bool QtAlertSignals::notify(const Text& summary, const Text& body) {
  if (!notifications_.available()) return false;
  notifications_.show(ToQString(summary), ToQString(body), ToQString(Tr(u"Open the page")));
  return true;
}

void QtAlertSignals::withdrawNotification() { notifications_.closeLatest(); }

void QtAlertSignals::playAlarm() { sound_.play(); }

void QtAlertSignals::stopAlarm() { sound_.cancel(); }

bool QtAlertSignals::isActive(WindowHandle window) {
  const QWidget* w = QWidget::find(static_cast<WId>(window));
  return w != nullptr && w->isVisible() && !w->isMinimized() && w->isActiveWindow();
}

void QtAlertSignals::requestAttention(WindowHandle window) {
  QWidget* w = QWidget::find(static_cast<WId>(window));
  if (w == nullptr) return;
  // Both kept until the user activates the window.
  QApplication::alert(w, 0);
  SetUrgencyHint(*w, true);
}

void QtAlertSignals::cancelAttention(WindowHandle window) {
  QWidget* w = QWidget::find(static_cast<WId>(window));
  if (w != nullptr) SetUrgencyHint(*w, false);
}

}  // namespace bh
