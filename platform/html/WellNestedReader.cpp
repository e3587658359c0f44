#include "platform/html/WellNestedReader.h"

#include "platform/html/ByteScan.h"
#include "platform/html/ElementTable.h"
#include "platform/html/MarkupFixups.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace bh::html {

namespace {

using namespace elements;  // NOLINT: the flags read as the table's own words

constexpr size_t kKnown = elements::kCount;
constexpr uint16_t kUnknown = UINT16_MAX;

// The reader's own hash of the names libxml2 knows: a tag costs a hash of a few bytes.
constexpr size_t kSlots = 512;  // the top nine bits of a product

// A name's first eight bytes, as one number.
constexpr uint64_t KeyOf(std::string_view name) {
  uint64_t key = 0;
  for (size_t k = 0; k < name.size() && k < 8; ++k)
    key |= static_cast<uint64_t>(static_cast<uint8_t>(name[k])) << (8 * k);
  return key;
}
constexpr size_t SlotOf(uint64_t key, size_t size) {
  return static_cast<size_t>(((key + size) * 0x94bea5567201b17dull) >> 55);
}
constexpr size_t SlotOf(std::string_view name) { return SlotOf(KeyOf(name), name.size()); }

// A multiplier under which no two known names share a slot: a known tag costs one probe.
constexpr bool OneProbeEach() {
  std::array<bool, kSlots> taken{};
  for (const Facts& f : kTable) {
    if (!f.parsed) continue;
    if (taken[SlotOf(f.name)]) return false;
    taken[SlotOf(f.name)] = true;
  }
  return true;
}
static_assert(OneProbeEach(), "two known names share a slot: choose another multiplier");

// What the reading loop asks of an element at every tag, three bytes to a row: the table's
// rows are wide, and reading them there cost a few percent of the reading.
struct Packed {
  uint8_t flags, level, size;
};
constexpr auto kPacked = [] {
  std::array<Packed, kKnown> packed{};
  for (size_t i = 0; i < kKnown; ++i)
    packed[i] = {kTable[i].flags, kTable[i].level, static_cast<uint8_t>(kTable[i].name.size())};
  return packed;
}();

// The known names in their slots, and what is computed once of each.
class Elements {
 public:
  Elements() {
    slots_.fill(kUnknown);
    for (size_t i = 0; i < kKnown; ++i) {
      if (!kTable[i].parsed) continue;
      const size_t slot = SlotOf(kTable[i].name);
      slots_[slot] = static_cast<uint16_t>(i);
      keys_[slot] = KeyOf(kTable[i].name);
    }
    for (size_t open = 0; open < kKnown; ++open) {
      const std::string_view line = kTable[open].endedBy;
      for (size_t at = 0; at < line.size();) {
        const size_t space = std::min(line.find(' ', at), line.size());
        endedBy_[open].set(find(line.substr(at, space - at)));
        at = space + 1;
      }
    }
    for (size_t i = 0; i < kKnown; ++i) described_[i] = InnerTextBuilder::Describe(kTable[i].name);
    html = find("html");
    head = find("head");
    body = find("body");
    br = find("br");
  }

  uint16_t find(std::string_view name) const {
    const uint64_t key = KeyOf(name);
    for (size_t slot = SlotOf(key, name.size());; slot = (slot + 1) % kSlots) {
      const uint16_t id = slots_[slot];
      if (id == kUnknown) return id;
      // Most names are whole in their key: one comparison, no walk through the name.
      if (keys_[slot] == key && kPacked[id].size == name.size() &&
          (name.size() <= 8 || SameName(kTable[id].name.substr(8), name.substr(8))))
        return id;
    }
  }
  // What the builder makes of the element of that id and name.
  InnerTextBuilder::Element described(uint16_t id, std::string_view name) const {
    return id == kUnknown ? InnerTextBuilder::Describe(name) : described_[id];
  }
  bool ends(uint16_t open, uint16_t tag) const {
    return open != kUnknown && tag != kUnknown && endedBy_[open].test(tag);
  }

  uint16_t html, head, body, br;

 private:
  std::array<uint16_t, kSlots> slots_;
  std::array<uint64_t, kSlots> keys_{};
  std::array<std::bitset<kKnown>, kKnown> endedBy_{};
  std::array<InnerTextBuilder::Element, kKnown> described_{};
};

const Elements& Known() {
  static const Elements elements;
  return elements;
}

uint8_t FlagsOf(uint16_t id) { return id == kUnknown ? 0 : kPacked[id].flags; }
uint8_t LevelOf(uint16_t id) { return id == kUnknown ? 0 : kPacked[id].level; }

bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }
bool IsHexDigit(char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
// Tag and attribute names take the same bytes; a table is one load where the tests were a
// chain of branches.
constexpr auto kNameChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c)
    chars[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' ||
                                    c == '.';
  return chars;
}();
bool IsNameChar(char c) { return kNameChars[static_cast<uint8_t>(c)]; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
// Inside a tag the nesting cap does not take a form feed for a blank.
bool IsTagBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsAttributeStart(char c) { return IsLetter(c) || c == '_' || c == ':'; }
bool IsAttributeChar(char c) { return IsNameChar(c); }

// Names the parser cuts at this length are rare enough to give up on.
constexpr size_t kMaxName = 90;
// Well within the parser's limits on a doctype's name and on a comment.
constexpr size_t kMaxDeclaration = 1000;
constexpr size_t kMaxComment = 1'000'000;
// Below the depth where the nesting cap starts leaving end tags out.
constexpr size_t kMaxDepth = 60;
// Below the count where the nesting cap starts leaving attributes out.
constexpr size_t kMaxAttributes = 200;

struct NamedReference {
  std::string_view name;
  std::string_view utf8;
};

// References a page commonly writes, with their semicolon; any other named one gives up.
constexpr NamedReference kReferences[] = {
    {"amp", "&"},        {"lt", "<"},         {"gt", ">"},          {"quot", "\""},
    {"apos", "'"},       {"nbsp", "\u00A0"},  {"copy", "\u00A9"},   {"reg", "\u00AE"},
    {"trade", "\u2122"}, {"mdash", "\u2014"}, {"ndash", "\u2013"},  {"hellip", "\u2026"},
    {"laquo", "\u00AB"}, {"raquo", "\u00BB"}, {"middot", "\u00B7"}, {"bull", "\u2022"},
    {"deg", "\u00B0"},   {"lsquo", "\u2018"}, {"rsquo", "\u2019"},  {"ldquo", "\u201C"},
    {"rdquo", "\u201D"}, {"times", "\u00D7"}, {"euro", "\u20AC"},
};

const std::string_view* ReferenceText(std::string_view name) {
  for (const NamedReference& r : kReferences)
    if (r.name == name) return &r.utf8;
  return nullptr;
}

// A numeric reference's character, as the parser maps it.
size_t CodePointUtf8(uint32_t c, char* out) {
  static constexpr uint16_t kC1[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) c = kC1[c - 0x80];
  else if (c == 0 || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace

class WellNestedReading::Reader {
 public:
  explicit Reader(InnerTextBuilder& builder) : builder_(builder), known_(Known()) {}

  // Reads on from where the last call stopped. Short of the whole page, a construct that
  // runs into the end of what has come is left whole for the next call, and so is the
  // text before it: what is read never depends on where the page was cut.
  GaveUp gaveUp() const { return {why_, at_}; }

  Outcome readOn(std::string_view s, bool whole) {
    s_ = s;
    final_ = whole;
    suspended_ = false;
    lastTag_ = s_.rfind('<');
    size_t i = pos_;
    if (mode_ == Mode::Prolog) {
      if (s_.size() < 3 && !final_) return Outcome::Waiting;
      if (s_.substr(0, 3) == "\xEF\xBB\xBF") return giveUp(Reason::ByteOrderMark), stop(0);
      // Blanks, comments and doctypes before the first element leave no text.
      i = SkipSpaces(i);
      while (i + 1 < s_.size() && s_[i] == '<' && (s_[i + 1] == '!' || s_[i + 1] == '?')) {
        const size_t start = i;
        if (!markupDeclaration(i)) return stop(start);
        i = SkipSpaces(i);
      }
      if (!final_ && i + 1 >= s_.size()) return pos_ = i, Outcome::Waiting;
      mode_ = Mode::BeforeHead;
    }
    while (i < s_.size()) {
      const size_t start = i;
      if (s_[i] != '<') {
        if (!text(i)) return stop(start);
        continue;
      }
      if (i + 1 >= s_.size()) return (eof(), stop(start));
      const char next = s_[i + 1];
      bool ok;
      if (next == '/') ok = endTag(i);
      else if (next == '!' || next == '?') ok = markupDeclaration(i);
      else if (IsLetter(next)) ok = startTag(i);
      // The nesting cap takes these for the start of a tag.
      else if (next == '_' || next == ':' || next == '.') ok = giveUp(Reason::OddTagStart);
      else ok = characters("<") && (++i, true);
      if (!ok) return stop(start);
    }
    if (!final_) return pos_ = i, Outcome::Waiting;
    while (!open_.empty()) pop();
    return Outcome::Read;
  }

 private:
  // Where in the page the reader is, as far as what the parser implies depends on it. In
  // this order: a later one never goes back to an earlier.
  enum class Mode : uint8_t {
    Prolog,      // before the first element: blanks, comments and doctypes leave no text
    BeforeHead,  // no head has started
    InHead,      // a head has started, no body
    InBody,      // a body has started
  };

  struct Open {
    // Built in place: a pushed temporary was read back before its parts were stored.
    Open(std::string_view n, uint16_t i, bool imp) : name(n), id(i), implied(imp) {}
    std::string_view name;
    uint16_t id;
    bool implied;
  };

  // The construct being read runs into the end of what has come: short of the whole page it
  // waits for more, else the page is not plain.
  bool eof() {
    if (!final_) suspended_ = true;
    else why_ = Reason::CutShort;
    return false;
  }

  // Where a reason for giving up is found: the construct's own test, so that each reason
  // names what the page holds, not what it led to.
  [[gnu::cold]] bool giveUp(Reason why) {
    why_ = why;
    return false;
  }

  Outcome stop(size_t start) {
    if (!suspended_) {
      at_ = start;
      return Outcome::GaveUp;
    }
    pos_ = start;
    return Outcome::Waiting;
  }

  size_t SkipSpaces(size_t i) const {
    while (i < s_.size() && IsSpace(s_[i])) ++i;
    return i;
  }

  bool topIsOutsideBody() const {
    if (open_.empty()) return true;
    const uint16_t top = open_.back().id;
    return top == known_.html || top == known_.head;
  }

  // As the parser hands text on: above the body only blanks, for anything else implies
  // elements. Without blank, chunk holds no byte at or below a space.
  [[gnu::always_inline]] bool characters(std::string_view chunk, bool blank = true) {
    if (!blank) {
      if (topIsOutsideBody() && !chunk.empty()) return giveUp(Reason::TextAboveBody);
      builder_.word(chunk);
      return true;
    }
    if (topIsOutsideBody()) {
      size_t blanks = 0;
      while (blanks < chunk.size() && IsSpace(chunk[blanks])) ++blanks;
      if (blanks < chunk.size()) return giveUp(Reason::TextAboveBody);
    }
    builder_.characters(chunk);
    return true;
  }

  // Text up to the next tag, or in a title or textarea up to end, with its references, at
  // i; i moves past it. It and the tags are built into the loop that reads the page, where
  // the position stays in a register: called, they cost a tenth of the reading.
  [[gnu::always_inline]] bool text(size_t& i, size_t end = std::string_view::npos) {
    const bool rcData = end != std::string_view::npos;
    // Text is handed on once its end has come: a reference cut short would read otherwise.
    if (!rcData && !final_ && (lastTag_ == std::string_view::npos || lastTag_ < i)) return eof();
    if (!rcData) end = s_.size();
    size_t run = i;
    bool blank = false;  // in [run, i)
    while (i < end) {
      i = NextTextStop(s_.data(), i, end, blank);
      if (i >= end) break;
      const char c = s_[i];
      if (c == '<') {
        if (!rcData) break;
        ++i;
        continue;
      }
      if (c != '&') return giveUp(Reason::ControlByte);
      std::string_view replacement;
      char utf8[4];
      size_t after = 0;
      const Reference found = reference(i, false, replacement, utf8, after);
      if (found == Reference::Unsure) return giveUp(Reason::UnsureReference);
      if (found == Reference::IsText) {
        ++i;
        continue;
      }
      if (i > run && !characters(s_.substr(run, i - run), blank)) return false;
      bool replacedBlank = false;
      for (const char r : replacement) replacedBlank |= static_cast<uint8_t>(r) <= ' ';
      if (!characters(replacement, replacedBlank)) return false;
      run = i = after;
      blank = false;
    }
    return i == run || characters(s_.substr(run, i - run), blank);
  }

  enum class Reference : uint8_t {
    Read,    // replacement and end are set
    IsText,  // the '&' is text
    Unsure,  // the parser may read it otherwise than this reader can tell
  };
  // A reference at i.
  Reference reference(size_t i, bool inAttribute, std::string_view& replacement, char* utf8,
                      size_t& end) const {
    size_t k = i + 1;
    if (k >= s_.size()) return Reference::IsText;
    if (s_[k] == '#') {
      ++k;
      bool hex = false;
      if (k < s_.size() && (s_[k] | 0x20) == 'x') {
        hex = true;
        ++k;
        if (k >= s_.size() || !IsHexDigit(s_[k])) return Reference::IsText;
      } else if (k >= s_.size() || !IsDigit(s_[k])) {
        return Reference::IsText;
      }
      uint32_t c = 0;
      for (; k < s_.size(); ++k) {
        const char d = s_[k];
        uint32_t digit;
        if (IsDigit(d)) digit = static_cast<uint32_t>(d - '0');
        else if (hex && IsHexDigit(d)) digit = static_cast<uint32_t>((d | 0x20) - 'a' + 10);
        else break;
        c = c * (hex ? 16 : 10) + digit;
        if (c >= 0x110000) c = 0x110000;
      }
      if (k < s_.size() && s_[k] == ';') ++k;
      replacement = std::string_view(utf8, CodePointUtf8(c, utf8));
      end = k;
      return Reference::Read;
    }
    if (!IsLetter(s_[k])) return Reference::IsText;
    size_t e = k;
    while (e < s_.size() && IsAlnum(s_[e])) ++e;
    if (e >= s_.size()) return Reference::Unsure;
    // In a value, a name and then '=' is never a reference.
    if (inAttribute && s_[e] == '=') return Reference::IsText;
    if (s_[e] != ';') return Reference::Unsure;
    const std::string_view* known = ReferenceText(s_.substr(k, e - k));
    if (known == nullptr) return Reference::Unsure;
    replacement = *known;
    end = e + 1;
    return Reference::Read;
  }

  // A tag's name at i, lower case; i moves past it.
  std::string_view name(size_t& i) {
    const size_t start = i;
    bool upper = false;
    while (i < s_.size() && IsNameChar(s_[i])) {
      upper |= s_[i] >= 'A' && s_[i] <= 'Z';
      ++i;
    }
    std::string_view n = s_.substr(start, i - start);
    if (!upper) return n;
    std::string& lower = names_.emplace_back(n);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower;
  }

  bool markupDeclaration(size_t& i) {
    if (s_.compare(i, 4, "<!--") == 0) {
      // The short and the --!> forms end otherwise for the nesting cap.
      if (i + 4 < s_.size() && (s_[i + 4] == '>' || s_.compare(i + 4, 2, "->") == 0))
        return giveUp(Reason::OddComment);
      const size_t close = s_.find("-->", i + 4);
      if (close == std::string_view::npos) return eof();
      if (close - i > kMaxComment) return giveUp(Reason::Long);
      if (s_.substr(i + 4, close + 3 - (i + 4)).find("--!>") != std::string_view::npos)
        return giveUp(Reason::OddComment);
      if (anyStrayBr(i + 4, close)) return giveUp(Reason::BrInside);
      i = close + 3;
      return true;
    }
    // A doctype, a bogus comment or a processing instruction: up to the first '>'.
    const size_t close = s_.find('>', i + 2);
    if (close == std::string_view::npos) return eof();
    if (close - i > kMaxDeclaration) return giveUp(Reason::Long);
    if (anyStrayBr(i + 2, close)) return giveUp(Reason::BrInside);
    i = close + 1;
    return true;
  }

  void push(std::string_view n, uint16_t id, bool implied, const char* const* attrs) {
    open_.emplace_back(n, id, implied);
    if (id == known_.head && mode_ < Mode::InHead) mode_ = Mode::InHead;
    if (id == known_.body) {
      mode_ = Mode::InBody;
      ++bodies_;
    }
    builder_.startElement(n, attrs, known_.described(id, n));
  }

  [[gnu::always_inline]] void pop() {
    if (open_.back().id == known_.body) --bodies_;
    open_.pop_back();
    builder_.endElement();
  }

  bool anyOpen(uint16_t id) const {
    for (const Open& o : open_)
      if (o.id == id) return true;
    return false;
  }

  // The elements the parser implies before a start tag.
  void implyFor(uint16_t id) {
    if (id == known_.html) return;
    if (open_.empty()) push("html", known_.html, true, nullptr);
    if (id == known_.body || id == known_.head) return;
    if (open_.size() <= 1 && (FlagsOf(id) & kHeadish) != 0) {
      if (mode_ >= Mode::InHead) return;
      push("head", known_.head, true, nullptr);
    } else if ((FlagsOf(id) & kNoBody) == 0) {
      if (mode_ == Mode::InBody || bodies_ > 0 || anyOpen(known_.head)) return;
      push("body", known_.body, true, nullptr);
    }
  }

  // An attribute value from i to end, its references replaced, into attributes_.
  bool value(size_t i, size_t end) {
    while (i < end) {
      bool blank = false;
      const size_t stop = NextTextStop(s_.data(), i, end, blank);
      attributes_.append(s_.data() + i, stop - i);
      i = stop;
      if (i >= end) break;
      const char c = s_[i];
      if (c == '\0' || c == '\r') return giveUp(Reason::ControlByte);
      if (c == '<' && strayBr(i)) return giveUp(Reason::BrInside);
      if (c != '&') {
        attributes_ += c;
        ++i;
        continue;
      }
      std::string_view replacement;
      char utf8[4];
      size_t after = 0;
      const Reference found = reference(i, true, replacement, utf8, after);
      if (found == Reference::Unsure || (found == Reference::Read && after > end))
        return giveUp(Reason::UnsureReference);
      if (found == Reference::IsText) {
        attributes_ += c;
        ++i;
        continue;
      }
      attributes_.append(replacement);
      i = after;
    }
    return true;
  }

  [[gnu::always_inline]] bool startTag(size_t& i) {
    size_t k = i + 1;
    const std::string_view n = name(k);
    if (k >= s_.size()) return eof();
    if (n.size() > kMaxName) return giveUp(Reason::LongName);
    if (!IsTagBlank(s_[k]) && s_[k] != '>' && s_[k] != '/') return giveUp(Reason::OddTag);
    const uint16_t id = known_.find(n);
    const uint8_t flags = FlagsOf(id);
    if ((flags & kGiveUp) != 0) return giveUp(Reason::OtherElement);
    // Mostly an element of no special kind inside the body, without attributes: the parser
    // implies nothing before it and reads nothing with it.
    if (s_[k] == '>' && flags == 0 && mode_ == Mode::InBody && !open_.empty() &&
        id != known_.html && id != known_.head && id != known_.body) {
      if (known_.ends(open_.back().id, id)) return giveUp(Reason::EndsOpenElement);
      if (open_.size() >= kMaxDepth) return giveUp(Reason::Deep);
      i = k + 1;
      // push() without its head and body cases, which cannot be this one: called, it cost
      // a twentieth of the reading.
      open_.emplace_back(n, id, false);
      builder_.startElement(n, nullptr, known_.described(id, n));
      return true;
    }

    attributes_.clear();
    offsets_.clear();
    bool selfClosing = false;
    for (;;) {
      while (k < s_.size() && IsTagBlank(s_[k])) ++k;
      if (k >= s_.size()) return eof();
      const char c = s_[k];
      if (c == '>') {
        ++k;
        break;
      }
      if (c == '/') {
        if (k + 1 >= s_.size()) return eof();
        if (s_[k + 1] != '>') return giveUp(Reason::OddTag);
        selfClosing = true;
        k += 2;
        break;
      }
      if (!IsAttributeStart(c)) return giveUp(Reason::OddTag);
      const size_t nameStart = k;
      while (k < s_.size() && IsAttributeChar(s_[k])) ++k;
      if (k >= s_.size()) return eof();
      if (k - nameStart > kMaxName) return giveUp(Reason::LongName);
      if (!IsTagBlank(s_[k]) && s_[k] != '=' && s_[k] != '>' && s_[k] != '/')
        return giveUp(Reason::OddTag);
      const size_t nameAt = attributes_.size();
      attributes_.append(s_.data() + nameStart, k - nameStart);
      for (size_t a = nameAt; a < attributes_.size(); ++a)
        if (attributes_[a] >= 'A' && attributes_[a] <= 'Z') attributes_[a] += 32;
      attributes_ += '\0';
      while (k < s_.size() && IsTagBlank(s_[k])) ++k;
      size_t valueAt = SIZE_MAX;
      if (k < s_.size() && s_[k] == '=') {
        ++k;
        while (k < s_.size() && IsTagBlank(s_[k])) ++k;
        if (k >= s_.size()) return eof();
        valueAt = attributes_.size();
        if (s_[k] == '"' || s_[k] == '\'') {
          const size_t close = s_.find(s_[k], k + 1);
          if (close == std::string_view::npos) return eof();
          if (!value(k + 1, close)) return false;
          k = close + 1;
        } else {
          const size_t start = k;
          while (k < s_.size() && !IsSpace(s_[k]) && s_[k] != '>') ++k;
          if (k >= s_.size()) return eof();
          if (s_[k] == '\f' || s_[k] == '\r') return giveUp(Reason::OddTag);
          if (!value(start, k)) return false;
        }
        attributes_ += '\0';
      }
      offsets_.push_back(nameAt);
      offsets_.push_back(valueAt);
      if (offsets_.size() / 2 > kMaxAttributes) return giveUp(Reason::ManyAttributes);
    }

    i = k;
    return startElement(i, n, id, selfClosing);
  }

  // A stray </br> is read as the <br> it is rewritten to before libxml2 reads the page.
  bool strayBr(size_t at) const {
    return at + 1 < s_.size() && s_[at + 1] == '/' && BrEndTagAt(s_, at) != 0;
  }

  bool anyStrayBr(size_t from, size_t end) const {
    for (size_t at = s_.find("</", from); at < end; at = s_.find("</", at + 1))
      if (BrEndTagAt(s_, at) != 0) return true;
    return false;
  }

  bool breakTag(size_t& i, size_t length) {
    attributes_.clear();
    offsets_.clear();
    i += length;
    return startElement(i, "br", known_.br, false);
  }

  // The tag's attributes are in offsets_; i is past the tag.
  bool startElement(size_t& i, std::string_view n, uint16_t id, bool selfClosing) {
    const uint8_t flags = FlagsOf(id);
    const bool raw = !selfClosing && (flags & (kScript | kRawText | kRcData)) != 0;
    bool brInside = false;
    // Its content is read with it, so its end must have come before anything is handed on.
    if (raw && !final_ && rawEnd(i, n, brInside) == std::string_view::npos) return eof();
    // What the parser does at the tag, before it starts the element.
    if (!open_.empty() && known_.ends(open_.back().id, id)) return giveUp(Reason::EndsOpenElement);
    implyFor(id);
    if ((id == known_.html && !open_.empty()) || (id == known_.head && open_.size() != 1) ||
        (id == known_.body && bodies_ > 0))
      return giveUp(Reason::MisplacedTop);
    if (open_.size() >= kMaxDepth) return giveUp(Reason::Deep);

    if (offsets_.empty()) return pushElement(i, n, id, flags, selfClosing, nullptr);
    // The first of attributes of the same name counts.
    pointers_.clear();
    for (size_t a = 0; a < offsets_.size(); a += 2) {
      const char* attributeName = attributes_.data() + offsets_[a];
      bool repeated = false;
      for (size_t b = 0; b < a && !repeated; b += 2)
        repeated = std::strcmp(attributes_.data() + offsets_[b], attributeName) == 0;
      if (repeated) continue;
      pointers_.push_back(attributeName);
      pointers_.push_back(offsets_[a + 1] == SIZE_MAX ? nullptr
                                                      : attributes_.data() + offsets_[a + 1]);
    }
    pointers_.push_back(nullptr);
    pointers_.push_back(nullptr);
    return pushElement(i, n, id, flags, selfClosing,
                       pointers_.size() > 2 ? pointers_.data() : nullptr);
  }

  bool pushElement(size_t& i, std::string_view n, uint16_t id, uint8_t flags, bool selfClosing,
                   const char* const* attrs) {
    const bool raw = !selfClosing && (flags & (kScript | kRawText | kRcData)) != 0;
    push(n, id, false, attrs);
    if (selfClosing || (flags & kEmpty) != 0) {
      pop();
      return true;
    }
    if (raw) return rawText(i, n, flags);
    return true;
  }

  // Where the content of a script, style, title or textarea from i ends at its own end
  // tag, or npos.
  size_t rawEnd(size_t i, std::string_view n, bool& brInside) const {
    size_t end = i;
    for (;;) {
      end = s_.find("</", end);
      if (end == std::string_view::npos) return end;
      brInside = brInside || BrEndTagAt(s_, end) != 0;
      const size_t after = end + 2 + n.size();
      if (after < s_.size()) {
        bool same = true;
        for (size_t k = 0; k < n.size() && same; ++k) same = (s_[end + 2 + k] | 0x20) == n[k];
        if (same && (IsSpace(s_[after]) || s_[after] == '/' || s_[after] == '>')) return end;
      }
      end += 2;
    }
  }

  // The content of a script, style, title or textarea, up to its own end tag.
  bool rawText(size_t& i, std::string_view n, uint8_t flags) {
    bool brInside = false;
    const size_t end = rawEnd(i, n, brInside);
    if (end == std::string_view::npos) return eof();
    const std::string_view content = s_.substr(i, end - i);
    if (content.find('\0') != std::string_view::npos ||
        content.find('\r') != std::string_view::npos)
      return giveUp(Reason::ControlByte);
    // A comment start in a script lets the script hold its own end tag.
    if ((flags & kScript) != 0 && content.find("<!--") != std::string_view::npos)
      return giveUp(Reason::CommentInScript);
    if ((flags & kRcData) != 0) {
      if (brInside) return giveUp(Reason::BrInside);
      size_t k = i;
      if (!text(k, end)) return false;
    } else if (brInside) {
      std::string fixed;
      RewriteBrowserQuirks(content, fixed);
      builder_.characters(fixed);
    } else if (!content.empty()) {
      builder_.characters(content);
    }
    i = end;
    return true;
  }

  [[gnu::always_inline]] bool endTag(size_t& i) {
    bool cut = false;
    // Only a b can start a </br>.
    if (i + 2 >= s_.size() || (s_[i + 2] | 0x20) == 'b')
      if (const size_t br = BrEndTagAt(s_, i, &cut)) return breakTag(i, br);
    if (cut && !final_) return eof();
    size_t k = i + 2;
    if (k >= s_.size()) return eof();
    if (s_[k] == '>') {
      i = k + 1;
      return true;
    }
    if (!IsLetter(s_[k])) return giveUp(Reason::OddEndTag);
    // Mostly the end tag of the element on top, written as its start tag was.
    if (!open_.empty() && !open_.back().implied) {
      const std::string_view top = open_.back().name;
      const size_t close = k + top.size();
      if (close < s_.size() && s_[close] == '>' && SameName(s_.substr(k, top.size()), top)) {
        i = close + 1;
        pop();
        return true;
      }
    }
    const std::string_view n = name(k);
    while (k < s_.size() && IsTagBlank(s_[k])) ++k;
    if (k >= s_.size()) return eof();
    if (n.size() > kMaxName) return giveUp(Reason::LongName);
    if (s_[k] != '>') return giveUp(Reason::OddEndTag);
    i = k + 1;
    const uint16_t id = known_.find(n);
    if (id == known_.br) return giveUp(Reason::OddEndTag);
    size_t at = open_.size();
    if (id != kUnknown) {
      while (at > 0 && open_[at - 1].id != id) --at;
    } else {
      while (at > 0 && !(open_[at - 1].id == kUnknown && open_[at - 1].name == n)) --at;
    }
    if (at == 0) return true;  // nothing of that name is open: ignored
    if (open_[at - 1].implied) return giveUp(Reason::EndOfImplied);
    const uint8_t level = LevelOf(id);
    for (size_t k2 = at; k2 < open_.size(); ++k2)
      if (LevelOf(open_[k2].id) > level) return true;  // ignored
    while (open_.size() >= at) pop();
    return true;
  }

  std::string_view s_;
  bool final_ = true;       // s_ is the whole page
  bool suspended_ = false;  // the last construct ran into the end of s_
  size_t pos_ = 0;          // where the next call reads on
  size_t lastTag_ = 0;      // the last '<' of s_: text before it has ended
  InnerTextBuilder& builder_;
  const Elements& known_;
  std::vector<Open> open_;
  std::deque<std::string> names_;  // names written in upper case, lowered; stable
  std::string attributes_;
  std::vector<size_t> offsets_;
  std::vector<const char*> pointers_;
  Mode mode_ = Mode::Prolog;
  Reason why_ = Reason::None;  // once it gave up
  size_t at_ = 0;              // where the construct it gave up on starts
  int bodies_ = 0;
};

WellNestedReading::WellNestedReading(InnerTextBuilder& builder)
    : reader_(std::make_unique<Reader>(builder)) {}

WellNestedReading::~WellNestedReading() = default;

WellNestedReading::Outcome WellNestedReading::readOn(std::string_view page, bool whole) {
  return reader_->readOn(page, whole);
}

GaveUp WellNestedReading::gaveUp() const { return reader_->gaveUp(); }

bool ReadWellNested(std::string_view utf8, InnerTextBuilder& builder, GaveUp* why) {
  WellNestedReading reading(builder);
  const bool read = reading.readOn(utf8, true) == WellNestedReading::Outcome::Read;
  if (why != nullptr) *why = reading.gaveUp();
  return read;
}

std::string_view Describe(Reason reason) {
  switch (reason) {
    case Reason::None:
      return "nothing";
    case Reason::ByteOrderMark:
      return "a byte-order mark";
    case Reason::CutShort:
      return "a construct the page ends inside";
    case Reason::TextAboveBody:
      return "text before the body, where the parser moves it";
    case Reason::ControlByte:
      return "a NUL or carriage return";
    case Reason::UnsureReference:
      return "a reference outside the short list, or without its ';'";
    case Reason::OddComment:
      return "a comment of a form the nesting cap ends otherwise";
    case Reason::Long:
      return "a very long comment or declaration";
    case Reason::BrInside:
      return "a </br> inside a comment, declaration, value or title";
    case Reason::OddTagStart:
      return "a '<' before '_', ':' or '.'";
    case Reason::LongName:
      return "a tag or attribute name the parser cuts";
    case Reason::OddTag:
      return "a byte inside a tag the reader does not follow";
    case Reason::OtherElement:
      return "an element the parser reads otherwise (frames, template...)";
    case Reason::EndsOpenElement:
      return "a start tag that ends the open element before it";
    case Reason::Deep:
      return "nesting left to the nesting cap";
    case Reason::ManyAttributes:
      return "a tag of very many attributes";
    case Reason::MisplacedTop:
      return "an html, head or body where the parser has one already";
    case Reason::CommentInScript:
      return "a comment start inside a script";
    case Reason::OddEndTag:
      return "an end tag of an unusual form";
    case Reason::EndOfImplied:
      return "the end tag of an element the parser implied";
  }
  return "?";
}

}  // namespace bh::html
