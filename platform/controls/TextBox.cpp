/*
 * Sends code writes and user edits through one replace step, which stores the text, places the
 * caret and then notifies.
 */
#include "platform/controls/TextBox.h"

#include <algorithm>

namespace bh {

TextBox::TextBox(std::string name, Text initialText, Text tag)
    : Control(std::move(name)), text_(std::move(initialText)), tag_(std::move(tag)) {}

void TextBox::setText(Text text) {
  // The caret stays where it was unless the new text is shorter: caret 8 with 5 units gives 5.
  const auto caret = std::min<int32_t>(selStart_, static_cast<int32_t>(text.size()));
  replace(std::move(text), caret);
}

void TextBox::userReplaceText(Text text, int32_t caretAfter) {
  if (!enabled()) return;
  replace(std::move(text), caretAfter);
}

void TextBox::replace(Text text, int32_t caret) {
  // Equal text stops here, so a Change handler that writes the same text back does not recurse.
  if (text == text_) return;
  text_ = std::move(text);
  selStart_ = std::clamp<int32_t>(caret, 0, static_cast<int32_t>(text_.size()));
  changed();
  if (Change) Change();
}

void TextBox::setSelStart(int32_t position) {
  selStart_ = std::clamp<int32_t>(position, 0, static_cast<int32_t>(text_.size()));
  changed();
}

}  // namespace bh
