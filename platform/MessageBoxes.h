#pragma once
#include <optional>

#include "platform/Text.h"

namespace bh {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Critical };
enum class MsgAnswer { Ok, Yes, No };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box modal to the program and waits for the user; events go on being
  // delivered meanwhile. Without a title the box shows the application's title.
  // A Yes/No box has Yes as its default button. Never fails.
  virtual MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                           const std::optional<Text>& title) = 0;
  // Answers the innermost open box, when it is a Yes/No box, as if the user had chosen
  // answer: its MsgBox then returns answer. False when there is no such box, or where
  // the toolkit cannot answer a box for the user.
  virtual bool AnswerOpenBox(MsgAnswer /*answer*/) { return false; }
  // A box with prompt, a one-line text box holding initial, OK and Cancel, modal to the
  // program. The text entered on OK; nullopt on Cancel, or where the toolkit has no such box.
  virtual std::optional<Text> InputBox(const Text& /*prompt*/, const Text& /*title*/,
                                       const Text& /*initial*/) {
    return std::nullopt;
  }
};

}  // namespace bh
