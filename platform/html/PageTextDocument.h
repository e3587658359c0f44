#pragma once
#include <memory>

#include "platform/html/CaseFoldedText.h"
#include "platform/PageEngine.h"

namespace bh::html {

// A loaded HTML or text page: its displayed text, searched without regard to case.
// Ranges share the text, so one outlives a later load.
class PageTextDocument final : public HtmlDocument, public Selection {
 public:
  explicit PageTextDocument(Text text, bool runsScripts = false);

  Selection& selection() override { return *this; }
  std::unique_ptr<TextRange> createRange() override;
  const Text& text() const { return *text_; }
  // The page would run script in a browser, so its text may differ there.
  bool runsScripts() const { return runsScripts_; }

 private:
  std::shared_ptr<const Text> text_;  // the search keeps it too
  bool runsScripts_;
  std::shared_ptr<const CaseFoldedText> folded_;
};

}  // namespace bh::html
