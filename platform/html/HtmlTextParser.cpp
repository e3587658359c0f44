#include "platform/html/HtmlTextParser.h"

#include "platform/html/MarkupFixups.h"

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
  // libxml2's push parser can lose track of a tag cut inside a quoted attribute value
  // and then hold the whole rest of the page until the end, unparsed; a piece that ends
  // just after a '>' keeps it parsing as the page arrives.
  constexpr size_t kPiece = 64 << 10;
  if (!pending_.empty()) {
    const size_t gt = utf8.find('>');
    if (gt == std::string_view::npos && pending_.size() + utf8.size() < kPiece) {
      pending_.append(utf8);
      return;
    }
    const size_t take = gt == std::string_view::npos ? utf8.size() : gt + 1;
    pending_.append(utf8.substr(0, take));
    push(pending_);
    pending_.clear();
    utf8.remove_prefix(take);
  }
  while (!utf8.empty()) {
    size_t n = std::min(utf8.size(), kPiece);
    if (n < utf8.size() || utf8.back() != '>') {
      const size_t gt = utf8.substr(0, n).rfind('>');
      if (gt == std::string_view::npos) {
        // No tag ends here: the text is kept back only while it is short.
        if (utf8.size() < kPiece) break;
      } else {
        n = gt + 1;
      }
    }
    push(utf8.substr(0, n));
    utf8.remove_prefix(n);
  }
  pending_.assign(utf8);
}

void HtmlTextParser::push(std::string_view utf8) {
  if (utf8.empty()) return;
  std::string rewritten;
  if (RewriteBrowserQuirks(utf8, rewritten)) utf8 = rewritten;
  htmlParseChunk(Context(context_), utf8.data(), static_cast<int>(utf8.size()), 0);
}

std::string HtmlTextParser::finish() {
  push(pending_);
  pending_ = std::string();
  htmlParseChunk(Context(context_), nullptr, 0, 1);
  return builder_.finish();
}

}  // namespace bh::html
