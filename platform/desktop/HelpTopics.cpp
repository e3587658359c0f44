#include "platform/desktop/HelpTopics.h"

#include "platform/Catalogue.h"

namespace bh {

Text HelpTopicText(int32_t topic) {
  switch (topic) {
    case 1:
      return Tr(
          u"Outage page address: the web page of your utility that lists the circuits of "
          u"the next rolling blackouts. Changing it stops a running check.");
    case 2:
      return Tr(
          u"Connection and check status: one line for every step of the check, newest at "
          u"the bottom. It is emptied after 100 lines.");
    case 3:
      return Tr(
          u"Circuit codes: up to fourteen outage circuit codes that concern you, one per "
          u"box. Start is available as soon as one box holds a code.");
    case 4:
      return Tr(
          u"Start / Stop: starts checking the outage page at the chosen interval (see the "
          u"Interval menu), or stops checking.");
    case 5:
      return Tr(
          u"Hide: hides the window; checking goes on. Click the icon in the notification "
          u"area to bring the window back.");
    case 6:
      return Tr(
          u"Exit: saves your settings and ends the program. Closing the window only hides "
          u"it.");
    case 7:
      return Tr(
          u"Broadcast message: the warning sent to every user logged in to this computer "
          u"when one of your circuits is listed.");
    case 8:
      return Tr(
          u"Enable the broadcast: when one of your circuits is listed, the message above "
          u"is sent to every user logged in to this computer.");
    default:
      return {};
  }
}

}  // namespace bh
