/*
 * Declares the peer of a clickable label, which holds its widget by plain pointer.
 */
#pragma once
#include "platform/controls/Label.h"
#include "platform/qt/QtControlPeer.h"

namespace bh {

class QtLinkLabel;

class QtLabelPeer final : public QtControlPeer {
 public:
  QtLabelPeer(Label& label, QtLinkLabel* widget);
  void refresh() override;

 private:
  QtLinkLabel* widget_;
};

}  // namespace bh
