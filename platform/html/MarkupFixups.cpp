#include "platform/html/MarkupFixups.h"

#include <cstdint>

#include "platform/Text.h"

namespace bh::html {

namespace {

int Digit(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// At "&#": the length of a reference to 128..159 with a defined character, else 0.
size_t C1Reference(std::string_view s, size_t at, char16_t& c) {
  size_t i = at + 2;
  const bool hex = i < s.size() && (s[i] == 'x' || s[i] == 'X');
  if (hex) ++i;
  const size_t digits = i;
  uint32_t value = 0;
  for (; i < s.size() && Digit(s[i], hex) >= 0; ++i) {
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(Digit(s[i], hex));
    if (value > 0xFFFF) return 0;
  }
  if (i == digits || value < 0x80 || value > 0x9F) return 0;
  // An undefined byte maps to its own C1 control: that reference stays as it is.
  const char byte = static_cast<char>(value);
  c = FromWindows1252(std::string_view(&byte, 1))[0];
  if (c == static_cast<char16_t>(value)) return 0;
  if (i < s.size() && s[i] == ';') ++i;
  return i - at;
}

bool LowerIs(char c, char lower) { return (c | 0x20) == lower; }

// At "</": the length of a </br> end tag, white space and a slash allowed, else 0.
size_t BrEndTag(std::string_view s, size_t at) {
  size_t i = at + 2;
  if (i + 2 > s.size() || !LowerIs(s[i], 'b') || !LowerIs(s[i + 1], 'r')) return 0;
  i += 2;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\f' ||
                          s[i] == '/'))
    ++i;
  return i < s.size() && s[i] == '>' ? i + 1 - at : 0;
}

}  // namespace

void NormalizeLineEnds(std::string& utf8, size_t from, bool& afterCr) {
  if (from >= utf8.size()) return;
  if (!afterCr && utf8.find('\r', from) == std::string::npos) return;
  size_t to = from;
  for (size_t i = from; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\n' && afterCr) {
      afterCr = false;
      continue;
    }
    afterCr = c == '\r';
    utf8[to++] = afterCr ? '\n' : c;
  }
  utf8.resize(to);
}

bool RewriteBrowserQuirks(std::string_view utf8, std::string& out) {
  constexpr size_t npos = std::string_view::npos;
  size_t done = 0;
  bool changed = false;
  // Two memchr-driven searches: most of a page is neither "&#" nor "</".
  size_t ref = utf8.find("&#"), end = utf8.find("</");
  while (ref != npos || end != npos) {
    const bool isRef = end == npos || (ref != npos && ref < end);
    const size_t at = isRef ? ref : end;
    char16_t c = 0;
    const size_t length = isRef ? C1Reference(utf8, at, c) : BrEndTag(utf8, at);
    if (length > 0) {
      changed = true;
      out.append(utf8.substr(done, at - done));
      if (c != 0) out += ToUtf8(std::u16string_view(&c, 1));
      else out += "<br>";
      done = at + length;
    }
    const size_t from = length > 0 ? done : at + 1;
    if (ref != npos && ref < from) ref = utf8.find("&#", from);
    if (end != npos && end < from) end = utf8.find("</", from);
  }
  if (changed) out.append(utf8.substr(done));
  return changed;
}

}  // namespace bh::html
