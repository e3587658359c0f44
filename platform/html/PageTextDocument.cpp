/*
 * Gives a page's text, and ranges that search a case-folded form of it. A document starts from
 * either UTF-16 or UTF-8; text() makes the UTF-16 form on first use.
 */
#include "platform/html/PageTextDocument.h"

namespace bh::html {

namespace {

class PageTextRange final : public TextRange {
 public:
  explicit PageTextRange(std::shared_ptr<const CaseFoldedText> text) : text_(std::move(text)) {}

  bool findText(const Text& needle) override {
    const size_t at = text_->find(needle, start_);
    if (at == Text::npos) return false;
    // The next search starts at the match itself, not after it; a miss leaves the position as it
    // was.
    start_ = at;
    return true;
  }

 private:
  std::shared_ptr<const CaseFoldedText> text_;
  size_t start_ = 0;
};

}  // namespace

PageTextDocument::PageTextDocument(Text text, bool runsScripts)
    : text_(std::make_shared<const Text>(std::move(text))),
      runsScripts_(runsScripts),
      folded_(std::make_shared<const CaseFoldedText>(text_)) {}

// utf8_ is declared before folded_, so it is already set when the folded form is built from it.
PageTextDocument::PageTextDocument(std::shared_ptr<const std::string> utf8, bool runsScripts)
    : utf8_(std::move(utf8)),
      runsScripts_(runsScripts),
      folded_(std::make_shared<const CaseFoldedText>(utf8_)) {}

std::unique_ptr<PageTextDocument> PageTextDocument::FromUtf8(std::string utf8, bool runsScripts) {
  return std::unique_ptr<PageTextDocument>(
      new PageTextDocument(std::make_shared<const std::string>(std::move(utf8)), runsScripts));
}

const Text& PageTextDocument::text() const {
  std::call_once(textOnce_, [this] {
    // The UTF-16 constructor has already set text_; utf8_ is then null and must not be read.
    if (!text_) text_ = std::make_shared<const Text>(bh::FromUtf8(*utf8_));
  });
  return *text_;
}

std::unique_ptr<TextRange> PageTextDocument::createRange() {
  return std::make_unique<PageTextRange>(folded_);
}

}  // namespace bh::html
