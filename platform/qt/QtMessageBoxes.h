#pragma once
#include <vector>

#include "platform/MessageBoxes.h"

class QMessageBox;

namespace bh {

// Modal boxes that come to the front of the desktop, also while the program's
// windows are hidden: an alert must be seen.
class QtMessageBoxes final : public MessageBoxes {
 public:
  MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                   const std::optional<Text>& title) override;
  bool AnswerOpenBox(MsgAnswer answer) override;
  std::optional<Text> InputBox(const Text& prompt, const Text& title, const Text& initial) override;

 private:
  struct OpenBox {
    QMessageBox* box;
    MsgButtons buttons;
  };
  // The boxes open now, the innermost last.
  std::vector<OpenBox> open_;
};

}  // namespace bh
