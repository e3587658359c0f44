#pragma once
#include "platform/MessageBoxes.h"

namespace bh {

// Modal boxes that come to the front of the desktop, also while the program's
// windows are hidden: an alert must be seen.
class QtMessageBoxes final : public MessageBoxes {
 public:
  MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                   const std::optional<Text>& title) override;
};

}  // namespace bh
