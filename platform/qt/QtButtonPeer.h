#pragma once
#include "platform/controls/CommandButton.h"
#include "platform/qt/QtControlPeer.h"

class QPushButton;

namespace bh {

// A button with its face colour; the ampersand of its caption is its access key.
class QtButtonPeer final : public QtControlPeer {
 public:
  QtButtonPeer(CommandButton& button, QPushButton* widget, bool hasFaceColor);
  void refresh() override;

 private:
  QPushButton* widget_;
  bool hasFaceColor_;
  uint32_t shownColor_ = 0xFFFFFFFF;
};

}  // namespace bh
