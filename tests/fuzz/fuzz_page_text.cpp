// Bytes to displayed text: under a charset label and a media type taken from the input,
// a body fed in pieces of sizes taken from the input gives the text of the body fed whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/DocumentBuilder.h"
#include "platform/html/PageTextDocument.h"

namespace {

constexpr const char* kLabels[] = {
    "", "utf-8", "windows-1252", "utf-16", "utf-16be", "gb18030", "gbk", "shift_jis", "euc-jp",
    "iso-2022-jp", "big5", "euc-kr", "koi8-r", "x-user-defined", "iso-8859-8-i", "windows-874",
    "macintosh", "ibm866", "utf-7", "scsu", "bocu-1", "utf-32", "no-such-charset"};
constexpr const char* kTypes[] = {"text/html", "text/plain", "", "application/xhtml+xml"};

struct Text {
  std::string utf8;
  bool runsScripts = false;
  bool opaque = false;
};

Text TextOf(bh::html::DocumentBuilder& builder) {
  Text text;
  auto document = builder.finish();
  if (const auto* page = dynamic_cast<const bh::html::PageTextDocument*>(document.get())) {
    text.utf8 = bh::ToUtf8(page->text());
    text.runsScripts = page->runsScripts();
  } else {
    text.opaque = true;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string label = kLabels[data[0] % std::size(kLabels)];
  std::string contentType = kTypes[data[1] % std::size(kTypes)];
  if (!contentType.empty() && !label.empty()) contentType += "; charset=" + label;
  uint32_t state = data[2] | (uint32_t{data[3]} << 8);
  const std::string_view body(reinterpret_cast<const char*>(data) + 4, size - 4);

  bh::html::DocumentBuilder whole(contentType);
  whole.feed(body);
  const Text expected = TextOf(whole);

  bh::html::DocumentBuilder pieces(contentType);
  for (size_t at = 0; at < body.size();) {
    state = state * 1664525u + 1013904223u;
    // Mostly short pieces, some around the sizes the parts buffer by.
    const size_t limit = (state >> 28) < 12 ? 16 : (state >> 28) < 15 ? 4096 : 70000;
    const size_t piece = 1 + (state >> 8) % limit;
    pieces.feed(body.substr(at, piece));
    at += piece;
  }
  const Text got = TextOf(pieces);
  if (got.utf8 != expected.utf8 || got.runsScripts != expected.runsScripts || got.opaque != expected.opaque) {
    std::fprintf(stderr, "pieces gave [%s], the whole [%s]\n", got.utf8.c_str(), expected.utf8.c_str());
    std::abort();
  }
  return 0;
}
