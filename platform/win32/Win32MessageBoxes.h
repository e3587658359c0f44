#pragma once
#include "platform/MessageBoxes.h"

namespace bh {

// MessageBoxW, modal to the program's windows and brought to the front: an alert must
// be seen while the main window sits hidden in the tray.
class Win32MessageBoxes final : public MessageBoxes {
 public:
  MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon, const std::optional<Text>& title) override;
  // The style word of MessageBoxW for a box.
  static unsigned Style(MsgButtons buttons, MsgIcon icon);
};

}  // namespace bh
