#pragma once
#include <string>
#include <string_view>

#include "platform/html/InnerTextBuilder.h"

namespace bh::html {

// Takes an HTML page in pieces as they arrive and gives its displayed text.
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
  InnerTextBuilder builder_;
  std::string page_;
  void* context_;
};

}  // namespace bh::html
