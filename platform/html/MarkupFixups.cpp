/*
 * Changes page text ahead of parsing, line ends in place and stray br end tags into a copy. Both
 * passes search first and leave the text alone when there is nothing to change.
 */
#include "platform/html/MarkupFixups.h"

namespace bh::html {

namespace {

bool LowerIs(char c, char lower) { return (c | 0x20) == lower; }

}  // namespace

// White space and a slash allowed.
size_t BrEndTagAt(std::string_view s, size_t at, bool* cut) {
  size_t i = at + 2;
  // Bytes missing at the end may still complete the tag: "</b" is cut, "</x" is not.
  if (cut != nullptr)
    *cut = (i >= s.size() || LowerIs(s[i], 'b')) && (i + 1 >= s.size() || LowerIs(s[i + 1], 'r'));
  if (i + 2 > s.size() || !LowerIs(s[i], 'b') || !LowerIs(s[i + 1], 'r')) return 0;
  i += 2;
  while (i < s.size() &&
         (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\f' || s[i] == '/'))
    ++i;
  if (cut != nullptr) *cut = i >= s.size();
  return i < s.size() && s[i] == '>' ? i + 1 - at : 0;
}

// In place, as the output never outgrows the input. "a\r" followed by "\nb" gives "a\n" and then
// "b", because afterCr drops the LF that completes the pair.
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
  // memchr-driven: most of a page is not "</".
  for (size_t at = utf8.find("</"); at != npos; at = utf8.find("</", at + 1)) {
    const size_t length = BrEndTagAt(utf8, at);
    if (length == 0) continue;
    if (!changed) out.reserve(utf8.size());
    changed = true;
    out.append(utf8.substr(done, at - done));
    out += "<br>";
    done = at + length;
    // The loop adds 1, so the search goes on right after the tag.
    at = done - 1;
  }
  if (changed) out.append(utf8.substr(done));
  return changed;
}

}  // namespace bh::html
