#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace bh::html {

// A text kept in Unicode simple case folding, searched as a reader's eye takes it: the
// characters no one sees (a soft hyphen, a zero-width space or joiner, a byte-order mark)
// left out, the full-width and half-width forms taken for their plain forms. Positions
// are those of the folded text.
class CaseFoldedText final {
 public:
  explicit CaseFoldedText(std::u16string_view text)
      : CaseFoldedText(std::make_shared<const Text>(text)) {}
  explicit CaseFoldedText(std::shared_ptr<const Text> text);
  // The text as UTF-8, decoded as FromUtf8 decodes it, never whole.
  explicit CaseFoldedText(std::shared_ptr<const std::string> utf8);

  // Where needle, folded alike, first occurs at or after from; npos when it does not, or
  // when nothing of it is seen. portable: without the vector instructions, as for FoldAsciiUtf8.
  size_t find(std::u16string_view needle, size_t from, bool portable = false) const;
  size_t size() const { return ascii_.size(); }
  // The folded code unit at pos, which is below size().
  char16_t unitAt(size_t pos) const;

  // Also takes a no-break space for a space, as a browser's find does. A character keeps
  // its count of code units, or has none.
  static Text Fold(std::u16string_view text);
  // Fold's units that are ASCII, each other one as 0x80: an ASCII needle matches here
  // exactly where it matches the folded text, in half the bytes.
  static std::string FoldAscii(std::u16string_view text, bool portable = false);
  // FoldAscii of FromUtf8(utf8), with no UTF-16 copy made. portable leaves out the vector
  // instructions, so that a machine which has them also tests the path of one without.
  static std::string FoldAsciiUtf8(std::string_view utf8, bool portable = false);

 private:
  std::shared_ptr<const Text> text_;
  std::shared_ptr<const std::string> utf8_;  // in place of text_
  std::string ascii_;
  // The whole folding, made only once a needle that is not ASCII asks for it.
  mutable std::once_flag foldOnce_;
  mutable Text folded_;
};

}  // namespace bh::html
