#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/ShadowTree.h"

namespace bh::html {

// Builds a page's displayed text from its parse events, as a browser's innerText of the
// body gives it without style sheets: hidden content left out, white space collapsed,
// blocks and br on lines of their own, table cells apart by a tab, a select showing only
// its selected option and a closed details only its summary, and a declarative shadow
// root in place of its host's children. What the browser's own styles hide is left out
// too: a closed dialog, a popover, an SVG's desc, title and metadata. UTF-8 in and out.
// The parser must report an end for every start, implied ones included.
class InnerTextBuilder final {
 public:
  enum class Kind : uint8_t {
    Inline,
    Skip,
    Block,
    Paragraph,
    Preformatted,
    Row,
    Cell,
    Break,
    Table,
    Select,
    Option,
    ClosedDetails,
    Summary,
    Dialog,  // closed unless open
    Svg,
    SvgMeta,  // hidden inside an svg only
  };
  // What the builder reads off an element's name: a parser that knows its names finds it
  // once for each, not at every tag.
  struct Element {
    Kind kind = Kind::Inline;
    uint8_t marks = 0;
  };
  static Element Describe(std::string_view name);

  // attrs: name, value, name, value, ..., nullptr; may be nullptr.
  void startElement(std::string_view name, const char* const* attrs) {
    startElement(name, attrs, Describe(name));
  }
  // element: Describe(name).
  void startElement(std::string_view name, const char* const* attrs, Element element) {
    startElement(name, attrs, element.kind, element.marks);
  }
  void startElement(std::string_view name, const char* const* attrs, Kind kind, uint8_t marks) {
    if (attrs == nullptr && shadow_ == nullptr && (marks & ~kMayHost) == 0 && IsPlain(kind))
      return startPlain(kind, marks);
    startAny(name, attrs, kind, marks);
  }
  void endElement() {
    if (shadow_ == nullptr && !open_.empty() && IsPlain(open_.back().kind)) return endPlain();
    endAny();
  }
  void characters(std::string_view text);
  // characters of a text that holds no byte at or below a space.
  void word(std::string_view text) {
    if (shadow_ == nullptr && skipDepth_ == 0 && preDepth_ == 0 && !text.empty()) {
      ++texts_;
      flush();
      out_.append(text);
      return;
    }
    characters(text);
  }
  std::string finish();
  // Room for the text of a page of that many bytes, so it never moves as it grows.
  void reserve(size_t bytes) { out_.reserve(bytes); }
  // A script of a type that executes, or a frame, has started; or a shadow root came after
  // displayed content of its host, which only a browser places right, or had too much in
  // it to read aside.
  bool runsScripts() const { return runsScripts_; }
  // A style sheet, a style or class attribute, or a hidden mark came: a browser may hide
  // text that is here. So may an object's document, which takes the place of its fallback.
  bool stylesMayHide() const { return stylesMayHide_; }
  // The first charset a <meta> element declares that a browser knows, as CanonicalCharset
  // gives it; empty when none does.
  const std::string& declaredCharset() const { return declaredCharset_; }

  // Element::marks: what a few names mean beyond their kind.
  static constexpr uint8_t kMayHost = 1, kFrame = 2, kScript = 4, kMeta = 8, kTemplate = 16,
                           kOptionName = 32, kEmbedded = 64;

 private:
  // Kinds that hide nothing and keep no state beyond the open element: most of a page. Their
  // starts and ends without attributes are read here, where the parser's calls inline them.
  static bool IsPlain(Kind kind) {
    constexpr unsigned kPlain =
        1u << static_cast<int>(Kind::Inline) | 1u << static_cast<int>(Kind::Block) |
        1u << static_cast<int>(Kind::Paragraph) | 1u << static_cast<int>(Kind::Row) |
        1u << static_cast<int>(Kind::Cell) | 1u << static_cast<int>(Kind::Table);
    return ((kPlain >> static_cast<int>(kind)) & 1) != 0;
  }
  void startPlain(Kind kind, uint8_t marks) {
    ++starts_;
    const bool mayHost =
        kind != Kind::Row && kind != Kind::Cell && kind != Kind::Table && (marks & kMayHost) != 0;
    if (kind == Kind::Row || kind == Kind::Table) rows_.push_back(open_.size());
    open_.emplace_back(kind, mayHost, 0, starts_, texts_, out_.size());
    if (skipDepth_ > 0) return;
    if (kind == Kind::Cell) {
      separateCell();
    } else if (kind != Kind::Inline) {
      requireBreaks(kind == Kind::Paragraph ? 2 : 1);
    }
  }
  void endPlain() {
    const Kind kind = open_.back().kind;
    open_.pop_back();
    if (kind == Kind::Row || kind == Kind::Table) rows_.pop_back();
    if (skipDepth_ > 0 || kind == Kind::Inline || kind == Kind::Cell) return;
    requireBreaks(kind == Kind::Paragraph ? 2 : 1);
  }
  // A cell just opened: apart from the one before it, also in a table without rows or in
  // no table at all.
  void separateCell() {
    uint32_t& cells = !rows_.empty()      ? open_[rows_.back()].cells
                      : open_.size() >= 2 ? open_[open_.size() - 2].cells
                                          : topCells_;
    if (cells++ > 0) literal('\t');
  }
  void startAny(std::string_view name, const char* const* attrs, Kind kind, uint8_t marks);
  void endAny();

  struct Open {
    Open(Kind k, bool host, int around, uint32_t s, uint32_t t, size_t at)
        : kind(k), mayHost(host), hiddenAround(around), starts(s), texts(t), outAt(at) {}
    Kind kind;
    bool mayHost = false;  // may take a declarative shadow root
    uint32_t cells = 0;    // of a row, a table or a cell's parent: cells started so far
    // Of a shown summary: the skipDepth_ it put aside; of the shown select and the option
    // being read: 1.
    int hiddenAround = 0;
    // starts_, texts_ and the text's length when it started: what came before a shadow root.
    uint32_t starts = 0, texts = 0;
    size_t outAt = 0;
  };
  // The option a closed select shows: the last selected one, else the first.
  struct Select {
    std::string shown;
    bool any = false;
    std::string option;  // the text of the option being read
    bool optionSelected = false;
    bool labelled = false;  // its label is shown instead of its text
    int optionDepth = 0;
  };

  class Replay;
  void open(std::string_view name, const char* const* attrs) {
    const Element element = Describe(name);
    open(attrs, element.kind, element.marks);
  }
  // The kind and the marks apart: a struct of two bytes was stored and read back whole.
  void open(const char* const* attrs, Kind kind, uint8_t marks);
  void close();
  void text(std::string_view text);
  void beginShadow(const char* const* attrs);
  void endShadow();
  void flush() {
    if (pendingBreaks_ > 0 || pendingSpace_) flushPending();
  }
  void flushPending();
  void literal(char c) {
    pendingSpace_ = false;
    flush();
    out_ += c;
  }
  void requireBreaks(int count) {
    if (count > pendingBreaks_) pendingBreaks_ = count;
    pendingSpace_ = false;
  }
  void words(std::string_view text);
  void startSelectChild(Kind kind, const char* const* attrs);
  void endSelect();

  std::string out_;
  std::vector<Open> open_;
  // Where the open rows and tables are in open_, so a cell finds its own at once.
  std::vector<size_t> rows_;
  Select select_;
  int selectDepth_ = 0;                  // 1 inside a select that is displayed
  static constexpr int selectSkip_ = 1;  // skipDepth_ inside it: its own
  uint32_t topCells_ = 0;
  std::string declaredCharset_;
  int pendingBreaks_ = 0;
  bool pendingSpace_ = false;
  int skipDepth_ = 0;
  int preDepth_ = 0;
  bool preStart_ = false;
  bool runsScripts_ = false;
  bool stylesMayHide_ = false;
  int svgDepth_ = 0;
  uint32_t starts_ = 0, texts_ = 0;     // elements and texts so far
  std::unique_ptr<ShadowTree> shadow_;  // a host's content, read aside until it ends
};

}  // namespace bh::html
