#pragma once
#include <string>
#include <string_view>

#include "platform/html/InnerTextBuilder.h"

namespace bh::html {

// Parses an HTML page in pieces as they arrive and keeps only its displayed text, so
// that memory follows the text, not the markup.
class HtmlTextParser final {
 public:
  HtmlTextParser();
  ~HtmlTextParser();
  HtmlTextParser(const HtmlTextParser&) = delete;
  HtmlTextParser& operator=(const HtmlTextParser&) = delete;

  // Valid UTF-8 only.
  void feed(std::string_view utf8);
  // The displayed text, UTF-8.
  std::string finish();
  // Whether a browser would run script on the page: a script to execute, or a frame.
  bool runsScripts() const { return builder_.runsScripts(); }

 private:
  void push(std::string_view utf8);

  InnerTextBuilder builder_;
  std::string pending_;  // after the last '>' fed
  void* context_;
};

}  // namespace bh::html
