/*
 * Judges an address by its scheme prefix alone, ignoring ASCII case.
 */
#include "platform/desktop/OpenableAddress.h"

#include <string_view>

namespace bh {

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  // A bare prefix with nothing after it is refused too.
  if (text.size() <= prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    // Only the address is lower-cased, so prefixes must be passed in lower case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableAddress(const std::string& address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") ||
         StartsWithNoCase(address, "mailto:");
}

}  // namespace bh
