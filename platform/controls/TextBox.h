#pragma once
#include <cstdint>
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

class TextBox final : public Control {
 public:
  TextBox(std::string name, Text initialText = {}, Text tag = {});

  const Text& text() const { return text_; }
  // A write from code: when the text differs, the change handler runs before this returns.
  void setText(Text text);
  // The user's edit; not delivered while the box is disabled. The caret ends up after
  // the edit, unless the change handler moved it.
  void userReplaceText(Text text, int32_t caretAfter);

  const Text& tag() const { return tag_; }
  void setTag(Text tag) { tag_ = std::move(tag); }

  // Caret position in code units, with nothing selected; clamped to the text.
  int32_t selStart() const { return selStart_; }
  void setSelStart(int32_t position);

  std::function<void()> Change;

 private:
  void replace(Text text, int32_t caret);

  Text text_;
  Text tag_;
  int32_t selStart_ = 0;
};

}  // namespace bh
