#pragma once
#include <memory>

#include "platform/html/CaseFoldedText.h"
#include "platform/PageEngine.h"

namespace bh::html {

// A loaded HTML or text page: its displayed text, searched without regard to case.
// Ranges share the text, so one outlives a later load.
class PageTextDocument final : public HtmlDocument, public Selection {
 public:
  explicit PageTextDocument(Text text);

  Selection& selection() override { return *this; }
  std::unique_ptr<TextRange> createRange() override;
  const Text& text() const { return text_; }

 private:
  Text text_;
  std::shared_ptr<const CaseFoldedText> folded_;
};

}  // namespace bh::html
