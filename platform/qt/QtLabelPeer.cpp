#include "platform/qt/QtLabelPeer.h"

#include "platform/Catalogue.h"

#include "platform/qt/QtLinkLabel.h"
#include "platform/qt/QtText.h"

namespace bh {

QtLabelPeer::QtLabelPeer(Label& label, QtLinkLabel* widget)
    : QtControlPeer(label), widget_(widget) {
  widget_->clicked = [this] {
    if (auto* l = model<Label>()) l->userClick();
  };
  refresh();
}

void QtLabelPeer::refresh() {
  const auto* label = model<Label>();
  if (label == nullptr) return;
  widget_->setText(ToQString(Tr(label->caption())));
  widget_->setEnabled(label->enabled());
}

}  // namespace bh
