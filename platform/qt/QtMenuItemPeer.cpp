#include "platform/qt/QtMenuItemPeer.h"

#include "platform/Catalogue.h"

#include <QAction>

#include "platform/desktop/AccessKeys.h"
#include "platform/qt/QtText.h"

namespace bh {

QtMenuItemPeer::QtMenuItemPeer(MenuItem& item, QAction* action, bool keepAccessKey)
    : QtControlPeer(item), action_(action), keepAccessKey_(keepAccessKey) {
  QObject::connect(action_, &QAction::triggered, action_, [this] {
    if (auto* m = model<MenuItem>()) m->userClick();
    refresh();
  });
  refresh();
}

void QtMenuItemPeer::refresh() {
  const auto* item = model<MenuItem>();
  if (item == nullptr) return;
  const Text caption = Tr(item->caption());
  const QString text = ToQString(keepAccessKey_ ? caption : WithoutAccessKey(caption));
  if (action_->text() != text) action_->setText(text);
  action_->setCheckable(item->checked());
  action_->setChecked(item->checked());
  action_->setEnabled(item->enabled());
}

}  // namespace bh
