#pragma once
#include "platform/controls/CheckBox.h"
#include "platform/qt/QtControlPeer.h"

class QCheckBox;

namespace bh {

class QtCheckBoxPeer final : public QtControlPeer {
 public:
  QtCheckBoxPeer(CheckBox& box, QCheckBox* widget);
  void refresh() override;

 private:
  QCheckBox* widget_;
};

}  // namespace bh
