#include "platform/qt/HeadlessAlertSignals.h"

#include "platform/Catalogue.h"
#include "platform/qt/QtText.h"

namespace bh {

HeadlessAlertSignals::HeadlessAlertSignals() {
  notifications_.ActionInvoked = [this] {
    if (NotificationAction) NotificationAction();
  };
}

bool HeadlessAlertSignals::notify(const Text& summary, const Text& body) {
  if (!notifications_.available()) return false;
  notifications_.show(ToQString(summary), ToQString(body), ToQString(Tr(u"Open the page")));
  return true;
}

}  // namespace bh
