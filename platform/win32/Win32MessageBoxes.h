#pragma once
#include <vector>

#include "platform/MessageBoxes.h"

struct HWND__;

namespace bh {

// MessageBoxW, modal to the program's windows and brought to the front: an alert must
// be seen while the main window sits hidden in the tray.
class Win32MessageBoxes final : public MessageBoxes {
 public:
  MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                   const std::optional<Text>& title) override;
  bool AnswerOpenBox(MsgAnswer answer) override;
  std::optional<Text> InputBox(const Text& prompt, const Text& title, const Text& initial) override;
  // The style word of MessageBoxW for a box.
  static unsigned Style(MsgButtons buttons, MsgIcon icon);

  struct OpenBox {
    MsgButtons buttons;
    HWND__* window;  // null until the box has come up
  };

 private:
  std::vector<OpenBox> open_;  // innermost last
};

}  // namespace bh
