#include "platform/html/InnerTextBuilder.h"

#include "platform/html/ByteScan.h"
#include "platform/html/Charset.h"
#include "platform/html/ElementTable.h"
#include "platform/html/MetaCharset.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bh::html {

namespace {

// Tab, newline, form feed, carriage return and space, as bits.
bool IsSpace(char c) {
  const auto u = static_cast<unsigned char>(c);
  // The first test keeps the shift below 64; a vertical tab is not among the bits.
  return u <= ' ' && ((0x100003600ull >> u) & 1) != 0;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// The hidden attribute, a popover (hidden until script shows it), or an inline style that
// takes the element out of the layout.
bool IsHidden(const char* const* attrs) {
  if (attrs == nullptr) return false;
  for (const char* const* a = attrs; a[0] != nullptr; a += 2) {
    const char first = static_cast<char>(a[0][0] | 0x20);  // most attributes fail this
    if (first != 'h' && first != 's' && first != 'p') continue;
    if (SameNoCase(a[0], "hidden") || SameNoCase(a[0], "popover")) return true;
    if (SameNoCase(a[0], "style") && a[1] != nullptr) {
      std::string style;
      for (const char* c = a[1]; *c != '\0'; ++c)
        if (!IsSpace(*c)) style += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
      if (style.find("display:none") != std::string::npos) return true;
    }
  }
  return false;
}

// Absent gives nullptr, present without a value gives "": callers can test for mere presence, as
// with open and selected.
const char* Attribute(const char* const* attrs, std::string_view name) {
  if (attrs == nullptr) return nullptr;
  for (const char* const* a = attrs; a[0] != nullptr; a += 2)
    if (SameNoCase(a[0], name)) return a[1] != nullptr ? a[1] : "";
  return nullptr;
}

// Whether value, a list of words apart by blanks, holds word in any case.
bool HasWord(const char* value, std::string_view word) {
  std::string_view rest(value != nullptr ? value : "");
  while (!rest.empty()) {
    size_t start = 0;
    while (start < rest.size() && IsSpace(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    if (SameNoCase(rest.substr(start, end - start), word)) return true;
    rest.remove_prefix(end);
  }
  return false;
}

// A style sheet, or markup that style sheets commonly select to hide.
bool MayStyle(std::string_view name, const char* const* attrs) {
  if (name.size() == 5 && SameName(name, "style")) return true;
  if (attrs == nullptr) return false;
  if (name.size() == 4 && SameName(name, "link") && HasWord(Attribute(attrs, "rel"), "stylesheet"))
    return true;
  for (const char* const* a = attrs; a[0] != nullptr; a += 2)
    if (SameNoCase(a[0], "style") || SameNoCase(a[0], "class") || SameNoCase(a[0], "hidden"))
      return true;
  return false;
}

// An object or embed that names a document to load in place of its own content.
bool LoadsDocument(std::string_view name, const char* const* attrs) {
  const char* source = Attribute(attrs, name.size() == 5 ? "src" : "data");
  return source != nullptr && *source != '\0';
}

// No type, or a JavaScript or module type, runs; data blocks and templates do not.
bool Executes(const char* type) {
  if (type == nullptr) return true;
  std::string_view t(type);
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
  if (t.empty() || SameNoCase(t, "module")) return true;
  static constexpr std::string_view kTypes[] = {
      "text/javascript",        "application/javascript",   "text/ecmascript",
      "application/ecmascript", "application/x-javascript", "application/x-ecmascript",
      "text/x-javascript",      "text/x-ecmascript",        "text/jscript",
      "text/livescript",        "text/javascript1.0",       "text/javascript1.1",
      "text/javascript1.2",     "text/javascript1.3",       "text/javascript1.4",
      "text/javascript1.5"};
  for (const std::string_view known : kTypes)
    if (SameNoCase(t, known)) return true;
  return false;
}

}  // namespace

// Kinds whose content is not displayed.
static bool Hides(InnerTextBuilder::Kind kind) {
  // open(), startSelectChild() and close() all ask this, so a kind that raises skipDepth_ at its
  // start lowers it again at its end.
  return kind == InnerTextBuilder::Kind::Skip || kind == InnerTextBuilder::Kind::ClosedDetails ||
         kind == InnerTextBuilder::Kind::Select;
}

// Goes to the private methods because startElement() and characters() have already counted these
// events and looked for scripts and charsets when they first came.
class InnerTextBuilder::Replay final : public ShadowTree::Sink {
 public:
  explicit Replay(InnerTextBuilder& builder) : builder_(builder) {}
  void start(std::string_view name, const char* const* attrs) override {
    builder_.open(name, attrs);
  }
  void end() override { builder_.close(); }
  void text(std::string_view text) override { builder_.text(text); }

 private:
  InnerTextBuilder& builder_;
};

InnerTextBuilder::Element InnerTextBuilder::Describe(std::string_view name) {
  const size_t at = elements::FindShown(name);
  Element element;
  if (at != elements::kNone) element = {elements::kTable[at].kind, elements::kTable[at].marks};
  if (ShadowTree::MayHost(name)) element.marks |= kMayHost;
  return element;
}

void InnerTextBuilder::startAny(std::string_view name, const char* const* attrs, Kind kind,
                                uint8_t marks) {
  if (!runsScripts_ &&
      ((marks & kFrame) != 0 || ((marks & kScript) != 0 && Executes(Attribute(attrs, "type")))))
    runsScripts_ = true;
  if ((marks & kMeta) != 0 && declaredCharset_.empty())
    declaredCharset_ = CanonicalCharset(DeclaredCharset(attrs));
  if ((marks & kEmbedded) != 0 && LoadsDocument(name, attrs)) runsScripts_ = stylesMayHide_ = true;
  if (!stylesMayHide_ && (attrs != nullptr || kind == Kind::Skip))
    stylesMayHide_ = MayStyle(name, attrs);
  ++starts_;
  if (shadow_ != nullptr) return shadow_->start(name, attrs);
  // Under hidden content a shadow root shows nothing either: no need to read it aside.
  if ((marks & kTemplate) != 0 && skipDepth_ == 0 && !open_.empty() && open_.back().mayHost &&
      ShadowTree::IsRoot(attrs))
    return beginShadow(attrs);
  open(attrs, kind, marks);
}

void InnerTextBuilder::beginShadow(const char* const* attrs) {
  const Open& host = open_.back();
  // Children before the root are out already, where a browser might slot them elsewhere or
  // not show them.
  if (host.starts + 1 != starts_ || host.outAt != out_.size()) runsScripts_ = true;
  // A text event since the host started counts here even if it was blank and wrote nothing, which
  // the length of out_ would not show.
  shadow_ = std::make_unique<ShadowTree>(host.texts != texts_);
  shadow_->start("template", attrs);
}

void InnerTextBuilder::endShadow() {
  // Taking the tree out of shadow_ first sends later events straight to the builder again; the
  // tree is freed on return.
  const std::unique_ptr<ShadowTree> tree = std::move(shadow_);
  if (tree->cut()) runsScripts_ = true;  // what was left out, a browser shows
  Replay replay(*this);
  tree->replay(replay);
}

void InnerTextBuilder::open(const char* const* attrs, Kind kind, uint8_t marks) {
  if (kind == Kind::Dialog) kind = Attribute(attrs, "open") != nullptr ? Kind::Block : Kind::Skip;
  if (kind == Kind::SvgMeta) kind = svgDepth_ > 0 ? Kind::Skip : Kind::Inline;
  if (attrs != nullptr) {
    if (kind != Kind::Skip && IsHidden(attrs)) kind = Kind::Skip;
    if (kind == Kind::ClosedDetails && Attribute(attrs, "open") != nullptr) kind = Kind::Block;
  }
  if (kind == Kind::Svg) ++svgDepth_;
  Kind stored = kind;
  const bool mayHost = (kind == Kind::Block || kind == Kind::Paragraph || kind == Kind::Inline) &&
                       (marks & kMayHost) != 0;
  int hiddenAround = 0;
  if (kind == Kind::Summary) {
    // Of a closed details, only its first summary is displayed.
    Open* parent = open_.empty() ? nullptr : &open_.back();
    if (parent != nullptr && parent->kind == Kind::ClosedDetails && parent->cells++ == 0 &&
        skipDepth_ == 1) {
      hiddenAround = skipDepth_;
      skipDepth_ = 0;
    } else {
      stored = Kind::Block;
    }
  }
  if (kind == Kind::Option ||
      (selectDepth_ > 0 && kind == Kind::Skip && (marks & kOptionName) != 0))
    return startSelectChild(kind, attrs);
  if (kind == Kind::Select && skipDepth_ == 0) {
    select_ = Select();
    selectDepth_ = 1;
    hiddenAround = 1;
  }
  if (kind == Kind::Row || kind == Kind::Table) rows_.push_back(open_.size());
  // Built in place: a copied temporary was read back before its parts were stored.
  open_.emplace_back(stored, mayHost, hiddenAround, starts_, texts_, out_.size());
  if (Hides(kind)) ++skipDepth_;
  if (skipDepth_ > 0) return;
  switch (kind) {
    case Kind::Block:
    case Kind::Summary:
    case Kind::Table:
    case Kind::Row:
      requireBreaks(1);
      break;
    case Kind::Paragraph:
      requireBreaks(2);
      break;
    case Kind::Preformatted:
      requireBreaks(1);
      ++preDepth_;
      preStart_ = true;
      break;
    case Kind::Cell:
      separateCell();
      break;
    case Kind::Break:
      literal('\n');
      break;
    default:
      break;
  }
}

void InnerTextBuilder::startSelectChild(Kind kind, const char* const* attrs) {
  // An option of the shown select is read aside; any other is a line of its own.
  const bool read = selectDepth_ > 0 && skipDepth_ == selectSkip_ && select_.optionDepth == 0 &&
                    kind == Kind::Option;
  const Kind stored = read ? Kind::Option : kind == Kind::Option ? Kind::Block : kind;
  if (read) {
    select_.optionDepth = 1;
    select_.option.clear();
    select_.optionSelected = Attribute(attrs, "selected") != nullptr;
    const char* label = Attribute(attrs, "label");
    select_.labelled = label != nullptr && *label != '\0';
    if (select_.labelled) select_.option = label;
  }
  open_.emplace_back(stored, false, read ? 1 : 0, starts_, texts_, out_.size());
  if (Hides(stored)) ++skipDepth_;
  if (skipDepth_ == 0 && stored == Kind::Block) requireBreaks(1);
}

void InnerTextBuilder::endAny() {
  if (shadow_ != nullptr) {
    if (shadow_->end()) return;
    endShadow();
  }
  close();
}

void InnerTextBuilder::close() {
  if (open_.empty()) return;
  const Kind kind = open_.back().kind;
  const int hiddenAround = open_.back().hiddenAround;
  open_.pop_back();
  if (kind == Kind::Row || kind == Kind::Table) rows_.pop_back();
  if (kind == Kind::Option && hiddenAround == 1) {
    select_.optionDepth = 0;
    if (!select_.any || select_.optionSelected) {
      select_.shown = select_.option;
      select_.any = true;
    }
    return;
  }
  if (kind == Kind::Svg) --svgDepth_;
  if (Hides(kind)) {
    --skipDepth_;
    if (kind == Kind::Select && hiddenAround == 1) endSelect();
    return;
  }
  if (kind == Kind::Summary) {
    requireBreaks(1);
    skipDepth_ = hiddenAround;
    return;
  }
  if (skipDepth_ > 0) return;
  switch (kind) {
    case Kind::Block:
    case Kind::Table:
    case Kind::Row:
      requireBreaks(1);
      break;
    case Kind::Paragraph:
      requireBreaks(2);
      break;
    case Kind::Preformatted:
      --preDepth_;
      preStart_ = false;
      requireBreaks(1);
      break;
    default:
      break;
  }
}

void InnerTextBuilder::endSelect() {
  selectDepth_ = 0;
  // Without an option read, not even a space is left behind.
  if (skipDepth_ > 0 || !select_.any) return;
  // A closed select is a box in the line, its shown option apart from the words around.
  pendingSpace_ = true;
  words(select_.shown);
  pendingSpace_ = true;
}

void InnerTextBuilder::characters(std::string_view text) {
  ++texts_;
  if (shadow_ != nullptr) return shadow_->text(text);
  // The parameter hides the method of the same name, hence this->.
  this->text(text);
}

void InnerTextBuilder::text(std::string_view text) {
  if (select_.optionDepth > 0 && skipDepth_ == selectSkip_) {
    if (!select_.labelled) select_.option.append(text);
    return;
  }
  if (skipDepth_ > 0 || text.empty()) return;
  if (preDepth_ > 0) {
    // A newline right after the start tag is not content.
    if (preStart_ && text.front() == '\n') text.remove_prefix(1);
    preStart_ = false;
    if (text.empty()) return;
    // Breaks still pending go first; after that the text is copied with its blanks as they are.
    flush();
    out_.append(text);
    return;
  }
  words(text);
}

// Collapses blanks within a piece and, through pendingSpace_, across pieces: "a  b c " is written
// as "a b c" with a space pending. A piece of blanks alone writes nothing and leaves pending
// breaks waiting.
void InnerTextBuilder::words(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsSpace(*p)) {
    pendingSpace_ = true;
    ++p;
  }
  if (p == end) return;
  flush();
  // Past the first word a blank run is one space: stretches whose blanks are lone spaces
  // already read as they are written.
  const char* run = p;
  while (p < end) {
    if constexpr (kWordScan) {
      // Every blank is below '!'.
      while (end - p >= 8) {
        const uint64_t low = BytesBelow(LoadWord(p), '!');
        // Other control bytes are flagged as well, so the byte found still has to pass IsSpace()
        // below.
        if (low != 0) {
          p += FirstFlagged(low);
          break;
        }
        p += 8;
      }
      if (p == end) break;
    }
    if (!IsSpace(*p)) {
      ++p;
      continue;
    }
    // A space at the very end fails this test and becomes pending, as a break or more blanks may
    // follow.
    if (*p == ' ' && p + 1 < end && !IsSpace(p[1])) {
      p += 2;
      continue;
    }
    out_.append(run, static_cast<size_t>(p - run));
    while (p < end && IsSpace(*p)) ++p;
    if (p == end) {
      pendingSpace_ = true;
      return;
    }
    out_ += ' ';
    run = p;
  }
  out_.append(run, static_cast<size_t>(p - run));
}

std::string InnerTextBuilder::finish() {
  // A page can end inside a host; what was read aside is still shown.
  if (shadow_ != nullptr) endShadow();
  open_.clear();
  rows_.clear();
  return std::move(out_);
}

void InnerTextBuilder::flushPending() {
  if (pendingBreaks_ > 0) {
    if (!out_.empty()) out_.append(static_cast<size_t>(pendingBreaks_), '\n');
    pendingBreaks_ = 0;
  } else if (pendingSpace_ && !out_.empty() && out_.back() != '\n' && out_.back() != '\t') {
    out_ += ' ';
  }
  pendingSpace_ = false;
}

}  // namespace bh::html
