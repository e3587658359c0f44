#include "platform/qt/QtCheckBoxPeer.h"

#include <QCheckBox>

namespace bh {

QtCheckBoxPeer::QtCheckBoxPeer(CheckBox& box, QCheckBox* widget)
    : QtControlPeer(box), widget_(widget) {
  QObject::connect(widget_, &QCheckBox::clicked, widget_, [this] {
    // The widget has toggled itself already; the model decides and the widget follows.
    if (auto* b = model<CheckBox>()) b->userClick();
    refresh();
  });
  refresh();
}

void QtCheckBoxPeer::refresh() {
  const auto* box = model<CheckBox>();
  if (box == nullptr) return;
  const bool checked = box->value() == CheckBox::kChecked;
  if (widget_->isChecked() != checked) widget_->setChecked(checked);
  widget_->setEnabled(box->enabled());
}

}  // namespace bh
