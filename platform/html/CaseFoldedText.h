#pragma once
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace bh::html {

// A text kept in Unicode simple case folding, one code unit for each of the original,
// so that positions agree with the original text.
class CaseFoldedText final {
 public:
  explicit CaseFoldedText(std::u16string_view text) : folded_(Fold(text)) {}

  // Where needle, ignoring case, first occurs at or after from; npos when it does not.
  size_t find(std::u16string_view needle, size_t from) const;
  size_t size() const { return folded_.size(); }

  // Also takes a no-break space for a space, as a browser's find does.
  static Text Fold(std::u16string_view text);

 private:
  Text folded_;
};

}  // namespace bh::html
