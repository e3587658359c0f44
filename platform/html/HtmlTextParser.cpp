#include "HtmlTextParser.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace bh::html {

namespace {

InnerTextBuilder& BuilderOf(void* user) { return *static_cast<InnerTextBuilder*>(user); }

void OnStart(void* user, const xmlChar* name, const xmlChar** attrs) {
  BuilderOf(user).startElement(reinterpret_cast<const char*>(name),
                               reinterpret_cast<const char* const*>(attrs));
}

void OnEnd(void* user, const xmlChar*) { BuilderOf(user).endElement(); }

void OnCharacters(void* user, const xmlChar* text, int length) {
  BuilderOf(user).characters(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

htmlParserCtxtPtr Context(void* context) { return static_cast<htmlParserCtxtPtr>(context); }

}  // namespace

HtmlTextParser::HtmlTextParser() {
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = OnStart;
  sax.endElement = OnEnd;
  sax.characters = OnCharacters;
  sax.ignorableWhitespace = OnCharacters;
  // Script and style bodies arrive as CDATA blocks; they are left out, so no handler.
  htmlParserCtxtPtr ctx =
      htmlCreatePushParserCtxt(&sax, &builder_, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
  if (ctx == nullptr) throw std::bad_alloc();
  // The input is already UTF-8: a meta charset must not make the parser decode it again.
  htmlCtxtUseOptions(ctx, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                              HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT);
  context_ = ctx;
}

HtmlTextParser::~HtmlTextParser() { htmlFreeParserCtxt(Context(context_)); }

void HtmlTextParser::feed(std::string_view utf8) {
  constexpr size_t kPiece = 64 << 10;  // the push parser slows down on larger pieces
  while (!utf8.empty()) {
    const size_t n = std::min(utf8.size(), kPiece);
    htmlParseChunk(Context(context_), utf8.data(), static_cast<int>(n), 0);
    utf8.remove_prefix(n);
  }
}

std::string HtmlTextParser::finish() {
  htmlParseChunk(Context(context_), nullptr, 0, 1);
  return builder_.finish();
}

}  // namespace bh::html
