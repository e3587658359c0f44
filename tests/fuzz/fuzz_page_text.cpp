// Bytes to displayed text: under a charset label and a media type taken from the input,
// a body fed in pieces of sizes taken from the input gives the text of the body fed whole;
// and so does its markup fed to the parser itself, which the builder feeds in big pieces.
// UTF-16 is also decoded against a plain decoder, the body placed across the end of the
// converter's output buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/DocumentBuilder.h"
#include "platform/html/Charset.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/Utf8Decoder.h"
#include "platform/html/PageTextDocument.h"

namespace {

constexpr const char* kLabels[] = {
    "",       "utf-8",          "windows-1252", "utf-16",      "utf-16be",       "gb18030",
    "gbk",    "shift_jis",      "euc-jp",       "iso-2022-jp", "big5",           "euc-kr",
    "koi8-r", "x-user-defined", "iso-8859-8-i", "windows-874", "macintosh",      "ibm866",
    "utf-7",  "scsu",           "bocu-1",       "utf-32",      "no-such-charset"};
constexpr const char* kTypes[] = {"text/html", "text/plain", "", "application/xhtml+xml"};

// Mostly short pieces, some around the sizes the parts buffer by.
size_t NextPiece(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  const size_t limit = (state >> 28) < 12 ? 16 : (state >> 28) < 15 ? 4096 : 70000;
  return 1 + (state >> 8) % limit;
}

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
  // An announced length, right or wrong, lets the page be read as it arrives.
  if ((state & 1) != 0) pieces.expect(body.size() * (state >> 1) % 9);
  for (size_t at = 0; at < body.size();) {
    const size_t piece = NextPiece(state);
    pieces.feed(body.substr(at, piece));
    at += piece;
  }
  const Text got = TextOf(pieces);
  if (got.utf8 != expected.utf8 || got.runsScripts != expected.runsScripts ||
      got.opaque != expected.opaque) {
    std::fprintf(stderr, "pieces gave [%s], the whole [%s]\n", got.utf8.c_str(),
                 expected.utf8.c_str());
    std::abort();
  }

  std::string markup;
  bh::html::Utf8Decoder decoder(bh::html::kUtf8);
  decoder.decode(body, markup);
  decoder.finish(markup);
  bh::html::HtmlTextParser parserWhole;
  parserWhole.feed(markup);
  const std::string parsed = parserWhole.finish();
  bh::html::HtmlTextParser parserPieces;
  for (size_t at = 0; at < markup.size();) {
    const size_t piece = NextPiece(state);
    parserPieces.feed(std::string_view(markup).substr(at, piece));
    at += piece;
  }
  const std::string parsedInPieces = parserPieces.finish();
  if (parsedInPieces != parsed) {
    std::fprintf(stderr, "the parser gave [%s] in pieces, [%s] whole\n", parsedInPieces.c_str(),
                 parsed.c_str());
    std::abort();
  }

  // Whole units only, as a page in UTF-16 has them; the oracle pairs surrogates itself.
  const bool bigEndian = (data[2] & 1) != 0;
  std::u16string units(8188 + data[3] % 8, u'a');
  for (size_t i = 0; i + 1 < body.size(); i += 2) {
    const auto lo = static_cast<uint8_t>(body[bigEndian ? i + 1 : i]);
    const auto hi = static_cast<uint8_t>(body[bigEndian ? i : i + 1]);
    units += static_cast<char16_t>(lo | (hi << 8));
  }
  std::string bytes;
  for (const char16_t u : units) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  bh::html::Utf8Decoder utf16(bigEndian ? bh::html::kUtf16Be : bh::html::kUtf16Le);
  std::string decoded;
  for (size_t at = 0; at < bytes.size();) {
    const size_t piece = NextPiece(state);
    utf16.decode(std::string_view(bytes).substr(at, piece), decoded);
    at += piece;
  }
  utf16.finish(decoded);
  if (decoded != bh::ToUtf8(units)) {
    std::fprintf(stderr, "UTF-16 decoded otherwise than a plain decoder does\n");
    std::abort();
  }
  return 0;
}
