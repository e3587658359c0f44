#include "platform/html/NestingCap.h"

#include "platform/html/ByteScan.h"
#include "platform/html/ElementTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <iterator>
#include <vector>

namespace bh::html {

namespace {

// Below this depth no end tag is left out: the parser's walks stay short, and a guess
// about its open elements never changes an ordinary page.
constexpr size_t kDeep = 64;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameStart(char c) { return IsLetter(c) || c == '_' || c == ':' || c == '.'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr int kLevels = elements::kLevels;

// Whether name is in a space-separated list.
constexpr bool Listed(std::string_view list, std::string_view name) {
  for (size_t at = 0; at <= list.size();) {
    const size_t space = std::min(list.find(' ', at), list.size());
    if (list.substr(at, space - at) == name) return true;
    at = space + 1;
  }
  return false;
}

// The elements whose ending by a start tag the open elements follow.
constexpr auto kClosing = [] {
  std::array<size_t, 16> closing{};
  size_t n = 0;
  for (size_t i = 0; i < elements::kCount; ++i)
    if (!elements::kTable[i].capEndedBy.empty()) closing[n++] = i;
  return closing;
}();
constexpr size_t kClosingCount = [] {
  size_t n = 0;
  for (const elements::Facts& f : elements::kTable) n += f.capEndedBy.empty() ? 0 : 1;
  return n;
}();
static_assert(kClosingCount <= kClosing.size());
static_assert(Listed("td th tr", "th") && !Listed("td th tr", "t") && Listed("a", "a"));

// Names are short: a multiplicative hash of their bytes is enough, and far cheaper than
// the library's.
size_t HashOf(std::string_view name) {
  uint64_t h = 0x9E3779B97F4A7C15u ^ name.size();
  for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3u;
  return static_cast<size_t>(h ^ (h >> 29));
}

// Element names as small numbers, each with what the rules above say of it, so that a
// tag costs one hash of its name.
class Names {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Info {
    std::string name;
    int level;
    bool empty;
    bool raw;
    uint32_t closes;  // bit k: ends an open kClosing[k] on top
    int closing;      // its own index in kClosing, or -1
  };

  uint32_t id(std::string_view name) {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
      const uint32_t id = slots_[slot];
      if (id == kNone) {
        slots_[slot] = static_cast<uint32_t>(infos_.size());
        add(name);
        if (infos_.size() * 2 > slots_.size()) rehash();
        return static_cast<uint32_t>(infos_.size() - 1);
      }
      if (SameName(infos_[id].name, name)) return id;
    }
  }
  const Info& operator[](uint32_t id) const { return infos_[id]; }
  size_t size() const { return infos_.size(); }

 private:
  void add(std::string_view name) {
    Info info{std::string(name), 0, false, false, 0, -1};
    if (const size_t at = elements::Find(name); at != elements::kNone) {
      const elements::Facts& facts = elements::kTable[at];
      info.level = facts.level;
      info.empty = (facts.flags & elements::kEmpty) != 0;
      info.raw = (facts.flags & elements::kAnyText) != 0;
    }
    for (size_t k = 0; k < kClosingCount; ++k) {
      const elements::Facts& top = elements::kTable[kClosing[k]];
      if (Listed(top.capEndedBy, name)) info.closes |= 1u << k;
      if (top.name == name) info.closing = static_cast<int>(k);
    }
    infos_.push_back(std::move(info));
  }
  void rehash() {
    std::vector<uint32_t> slots(slots_.size() * 2, kNone);
    const size_t mask = slots.size() - 1;
    for (uint32_t id = 0; id < infos_.size(); ++id) {
      size_t slot = HashOf(infos_[id].name) & mask;
      while (slots[slot] != kNone) slot = (slot + 1) & mask;
      slots[slot] = id;
    }
    slots_.swap(slots);
  }

  std::vector<Info> infos_;
  std::vector<uint32_t> slots_ = std::vector<uint32_t>(256, kNone);
};

// The open elements as the parser would have them, with what an end tag needs at once:
// where each name is open, and where the elements of each priority are.
class OpenElements {
 public:
  explicit OpenElements(Names& names) : names_(names) {}
  size_t depth() const { return open_.size(); }
  bool inRawText() const { return !open_.empty() && names_[open_.back()].raw; }
  uint32_t top() const { return open_.back(); }

  // How many open elements a start tag ends.
  size_t endedBy(uint32_t tag) const {
    const uint32_t closes = names_[tag].closes;
    if (closes == 0) return 0;
    size_t k = 0;
    while (k < open_.size()) {
      const int closing = names_[open_[open_.size() - 1 - k]].closing;
      if (closing < 0 || (closes & (1u << closing)) == 0) break;
      ++k;
    }
    return k;
  }

  void push(uint32_t id) {
    const auto at = static_cast<uint32_t>(open_.size());
    open_.push_back(id);
    if (where_.size() <= id) where_.resize(names_.size());
    where_[id].push_back(at);
    levels_[static_cast<size_t>(names_[id].level)].push_back(at);
  }

  void pop() {
    const uint32_t id = open_.back();
    where_[id].pop_back();
    levels_[static_cast<size_t>(names_[id].level)].pop_back();
    open_.pop_back();
  }

  enum class End { Closes, Ignored, Stray };
  // What an end tag does; when it closes, its element and all above it are popped.
  End end(uint32_t id) {
    if (id >= where_.size() || where_[id].empty()) return End::Stray;
    const uint32_t at = where_[id].back();
    for (int level = names_[id].level + 1; level < kLevels; ++level) {
      const auto& above = levels_[static_cast<size_t>(level)];
      if (!above.empty() && above.back() > at) return End::Ignored;
    }
    while (open_.size() > at) pop();
    return End::Closes;
  }

 private:
  Names& names_;
  std::vector<uint32_t> open_;
  std::vector<std::vector<uint32_t>> where_;
  std::array<std::vector<uint32_t>, kLevels> levels_;
};

// libxml2 compares each attribute of a tag with all before it; beyond this many, only
// those that change the text are kept.
constexpr size_t kMaxAttributes = 256;

bool ChangesText(std::string_view name) {
  const auto is = [&](std::string_view lower) {
    if (name.size() != lower.size()) return false;
    for (size_t k = 0; k < name.size(); ++k)
      if (Lower(name[k]) != lower[k]) return false;
    return true;
  };
  return is("hidden") || is("style") || is("type");
}

// A start tag as the parser reads it: where it ends, whether it closes itself, and the
// attributes beyond kMaxAttributes that can go.
struct Tag {
  size_t end = std::string_view::npos;  // after its '>'; npos when the input ends first
  bool selfClosing = false;
  std::vector<std::pair<size_t, size_t>> surplus;
};

// The name at s[i], lower case, in buffer; i moves past it.
std::string_view NameAt(std::string_view s, size_t& i, std::string& buffer) {
  const size_t start = i;
  bool upper = false;
  for (; i < s.size() && IsNameChar(s[i]); ++i) upper |= s[i] >= 'A' && s[i] <= 'Z';
  if (!upper) return s.substr(start, i - start);
  buffer.assign(s.substr(start, i - start));
  for (char& c : buffer) c = Lower(c);
  return buffer;
}

size_t SkipName(std::string_view s, size_t i) {
  while (i < s.size() && IsNameChar(s[i])) ++i;
  return i;
}

// From just after the tag's name.
Tag StartTagEnd(std::string_view s, size_t i) {
  Tag tag;
  size_t attributes = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '>') return tag.end = i + 1, tag;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '>')
      return tag.selfClosing = true, tag.end = i + 2, tag;
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (!IsNameStart(c)) {
      // Not an attribute: skipped up to a blank or the tag's end.
      while (i < s.size() && !IsBlank(s[i]) && s[i] != '>' &&
             !(s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>'))
        ++i;
      continue;
    }
    const size_t start = i;
    i = SkipName(s, i);
    const std::string_view name = s.substr(start, i - start);
    size_t valueEnd = i;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i < s.size() && s[i] == '=') {
      ++i;
      while (i < s.size() && IsBlank(s[i])) ++i;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        const size_t close = s.find(s[i], i + 1);
        if (close == std::string_view::npos) return tag;
        i = close + 1;
      } else {
        while (i < s.size() && !IsBlank(s[i]) && s[i] != '>') ++i;
      }
      valueEnd = i;
    }
    if (++attributes > kMaxAttributes && !ChangesText(name))
      tag.surplus.emplace_back(start, valueEnd);
  }
  return tag;
}

// At s[i], after "</": the raw text element's own end tag, as the parser ends it.
bool EndsRawText(std::string_view s, size_t i, std::string_view name) {
  if (i + name.size() >= s.size()) return false;
  for (size_t k = 0; k < name.size(); ++k)
    if (Lower(s[i + k]) != name[k]) return false;
  const char after = s[i + name.size()];
  return IsBlank(after) || after == '\f' || after == '/' || after == '>';
}

}  // namespace

bool CapNesting(std::string_view s, std::string& out) {
  Names names;
  OpenElements open(names);
  std::string buffer;
  size_t done = 0;  // input up to here is in out, or left out
  bool changed = false;
  const auto leaveOut = [&](size_t from, size_t to) {
    if (!changed) out.reserve(s.size());
    changed = true;
    out.append(s.substr(done, from - done));
    done = to;
  };
  size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    const size_t at = i;
    if (i + 1 >= s.size()) break;
    const char next = s[i + 1];
    if (open.inRawText() && !(next == '/' && EndsRawText(s, i + 2, names[open.top()].name))) {
      ++i;
      continue;
    }
    if (next == '!' && s.substr(i, 4) == "<!--") {
      const size_t close = s.find("-->", i + 4);
      if (close == std::string_view::npos) break;
      i = close + 3;
    } else if (next == '!' || next == '?') {
      const size_t close = s.find('>', i + 2);
      if (close == std::string_view::npos) break;
      i = close + 1;
    } else if (next == '/' && i + 2 < s.size() && IsNameStart(s[i + 2])) {
      size_t n = i + 2;
      const uint32_t id = names.id(NameAt(s, n, buffer));
      const size_t close = n < s.size() && s[n] == '>' ? n : s.find('>', n);  // mostly right there
      if (close == std::string_view::npos) break;
      i = close + 1;
      const auto effect = open.end(id);
      if (effect != OpenElements::End::Closes && open.depth() >= kDeep) leaveOut(at, i);
    } else if (IsNameStart(next)) {
      size_t n = i + 1;
      const uint32_t id = names.id(NameAt(s, n, buffer));
      const Tag tag = StartTagEnd(s, n);
      if (tag.end == std::string_view::npos) break;
      i = tag.end;
      const size_t ended = open.endedBy(id);
      // Raw text elements keep their tags, or their end tag would end nothing.
      if (open.depth() - ended >= kMaxNesting && !names[id].raw) {
        leaveOut(at, i);
        continue;
      }
      for (const auto& [from, to] : tag.surplus) leaveOut(from, to);
      for (size_t k = 0; k < ended; ++k) open.pop();
      if (!tag.selfClosing && !names[id].empty) open.push(id);
      if (names[id].name == "plaintext") break;  // the rest is text
    } else {
      ++i;
    }
  }
  if (changed) out.append(s.substr(done));
  return changed;
}

}  // namespace bh::html
