#pragma once
#include "platform/controls/MenuItem.h"
#include "platform/qt/QtControlPeer.h"

class QAction;

namespace bh {

// A menu title or item. A check mark shows only on an item that is checked, so an
// unchecked item has no empty indicator.
class QtMenuItemPeer final : public QtControlPeer {
 public:
  // keepAccessKey false: a button of the window owns this Alt key.
  QtMenuItemPeer(MenuItem& item, QAction* action, bool keepAccessKey);
  void refresh() override;

 private:
  QAction* action_;
  bool keepAccessKey_;
};

}  // namespace bh
