#include "monitor/AlertAddress.h"

#include <string>
#include <string_view>

#include "monitor/AlertBroadcast.h"

namespace bh {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A scheme is a letter, then letters, digits, "+", "-" or "." up to a ":"; in
// localhost:8080/page what follows the ":" is a port, so that has none.
bool HasScheme(const Text& address) {
  if (address.empty() || !IsLetter(address[0])) return false;
  size_t colon = 1;
  while (colon < address.size() &&
         (IsLetter(address[colon]) || IsDigit(address[colon]) || address[colon] == u'+' ||
          address[colon] == u'-' || address[colon] == u'.'))
    ++colon;
  if (colon == address.size() || address[colon] != u':') return false;
  size_t end = colon + 1;
  while (end < address.size() && IsDigit(address[end])) ++end;
  const bool port = end > colon + 1 && (end == address.size() || address[end] == u'/' ||
                                        address[end] == u'?' || address[end] == u'#');
  return !port;
}

// Each byte outside the printable ASCII that addresses allow becomes %XX; a "%" that
// already begins such an escape stays.
std::string PercentEncoded(const std::string& utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kNotInAddresses = "\"<>\\^`{|}";
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const bool escape = c == '%' && i + 2 < utf8.size() && IsHex(utf8[i + 1]) && IsHex(utf8[i + 2]);
    const bool allowed = c > 0x20 && c < 0x7F && c != '%' &&
                         kNotInAddresses.find(static_cast<char>(c)) == std::string_view::npos;
    if (escape || allowed) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

Text AlertAddress(const Text& typed) {
  size_t first = 0, last = typed.size();
  while (first < last && IsBlank(typed[first])) ++first;
  while (last > first && IsBlank(typed[last - 1])) --last;
  Text address = typed.substr(first, last - first);
  if (!HasScheme(address)) address = u"http://" + address;
  if (!IsWebAddress(address)) return {};
  return FromUtf8(PercentEncoded(ToUtf8(address)));
}

}  // namespace bh
