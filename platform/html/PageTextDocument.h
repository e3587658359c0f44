#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/html/CaseFoldedText.h"
#include "platform/PageEngine.h"

namespace bh::html {

// A loaded HTML or text page: its displayed text, searched without regard to case.
// Ranges share the text, so one outlives a later load.
class PageTextDocument final : public HtmlDocument, public Selection {
 public:
  explicit PageTextDocument(Text text, bool runsScripts = false);
  // A parsed page's text: its UTF-16 form is made only if asked for, as a search seldom
  // needs it.
  static std::unique_ptr<PageTextDocument> FromUtf8(std::string utf8, bool runsScripts);

  Selection& selection() override { return *this; }
  std::unique_ptr<TextRange> createRange() override;
  const Text& text() const;
  // The page would run script in a browser, so its text may differ there.
  bool runsScripts() const { return runsScripts_; }
  // The page has style sheets, style attributes, classes or hidden marks: a browser may
  // hide text that this reading shows.
  bool stylesMayHide() const { return stylesMayHide_; }
  void setStylesMayHide(bool may) { stylesMayHide_ = may; }
  // Which reader made the text, and why the fast one gave up: for a person debugging.
  const std::string& reading() const { return reading_; }
  void setReading(std::string reading) { reading_ = std::move(reading); }

 private:
  PageTextDocument(std::shared_ptr<const std::string> utf8, bool runsScripts);

  mutable std::once_flag textOnce_;
  mutable std::shared_ptr<const Text> text_;  // the search keeps it too
  std::shared_ptr<const std::string> utf8_;   // or this, for a parsed page
  bool runsScripts_;
  bool stylesMayHide_ = false;
  std::string reading_;
  std::shared_ptr<const CaseFoldedText> folded_;
};

}  // namespace bh::html
