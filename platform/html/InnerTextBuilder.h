#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bh::html {

// Builds a page's displayed text from its parse events, as a browser's innerText of the
// body gives it without style sheets: hidden content left out, white space collapsed,
// blocks and br on lines of their own, table cells apart by a tab. UTF-8 in and out.
// The parser must report an end for every start, implied ones included.
class InnerTextBuilder final {
 public:
  // attrs: name, value, name, value, ..., nullptr; may be nullptr.
  void startElement(std::string_view name, const char* const* attrs);
  void endElement();
  void characters(std::string_view text);
  std::string finish();
  // A script of a type that executes, or a frame, has started.
  bool runsScripts() const { return runsScripts_; }

 private:
  enum class Kind : uint8_t { Inline, Skip, Block, Paragraph, Preformatted, Row, Cell, Break };
  struct Open {
    Kind kind;
    uint32_t cells = 0;  // of a row: cells started so far
  };

  void flush();
  void literal(char c);
  void requireBreaks(int count);

  std::string out_;
  std::vector<Open> open_;
  std::vector<size_t> rows_;  // where the open rows are in open_, so a cell finds its own at once
  int pendingBreaks_ = 0;
  bool pendingSpace_ = false;
  int skipDepth_ = 0;
  int preDepth_ = 0;
  bool preStart_ = false;
  bool runsScripts_ = false;
};

}  // namespace bh::html
