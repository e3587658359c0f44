#pragma once
#include <string>
#include <string_view>

#include "platform/html/InnerTextBuilder.h"
#include "platform/html/WellNestedReader.h"

namespace bh::html {

// Takes an HTML page in pieces as they arrive and gives its displayed text.
class HtmlTextParser final {
 public:
  // wellNested: a plainly nested page is read without libxml2, to the same text; the
  // tests turn it off to compare.
  explicit HtmlTextParser(bool wellNested = true);
  ~HtmlTextParser();
  HtmlTextParser(const HtmlTextParser&) = delete;
  HtmlTextParser& operator=(const HtmlTextParser&) = delete;

  // Valid UTF-8 only.
  void feed(std::string_view utf8);
  // The displayed text, UTF-8.
  std::string finish();
  // The displayed text of a whole page, UTF-8, in place of feed and finish: the caller
  // keeps the page.
  std::string parse(std::string_view utf8);
  // Whether a browser would run script on the page: a script to execute, or a frame.
  bool runsScripts() const { return builder_.runsScripts(); }
  // Whether a browser's styles may hide some of the text: InnerTextBuilder::stylesMayHide.
  bool stylesMayHide() const { return builder_.stylesMayHide(); }
  // The charset the page's first known <meta> declaration names, once parsed.
  const std::string& declaredCharset() const { return builder_.declaredCharset(); }
  // After a parse: whether the fast reader read the page, and if it gave up, why.
  bool readFast() const { return readFast_; }
  const GaveUp& gaveUp() const { return gaveUp_; }

 private:
  InnerTextBuilder builder_;
  std::string page_;
  bool wellNested_;
  bool readFast_ = false;
  GaveUp gaveUp_;
  void* context_;
};

}  // namespace bh::html
