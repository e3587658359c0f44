#include "platform/html/HtmlTextParser.h"

#include "platform/html/MarkupFixups.h"
#include "platform/html/NestingCap.h"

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
  // Without a CDATA handler raw text (script, style, xmp) arrives as characters, and the
  // builder leaves out what is not displayed.
  htmlParserCtxtPtr ctx =
      htmlCreatePushParserCtxt(&sax, &builder_, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
  if (ctx == nullptr) throw std::bad_alloc();
  // The input is already UTF-8: a meta charset must not make the parser decode it again.
  htmlCtxtUseOptions(ctx, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                              HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT);
  context_ = ctx;
}

HtmlTextParser::~HtmlTextParser() { htmlFreeParserCtxt(Context(context_)); }

void HtmlTextParser::feed(std::string_view utf8) { page_.append(utf8); }

std::string HtmlTextParser::finish() {
  std::string text = parse(page_);
  page_ = std::string();
  return text;
}

std::string HtmlTextParser::parse(std::string_view page) {
  // libxml2's push parser reads a tag cut at a '>' inside a quoted value otherwise than
  // the whole tag, so it is given the page in one piece: its text cannot depend on
  // where the page was cut.
  std::string fixed, capped;
  if (RewriteBrowserQuirks(page, fixed)) page = fixed;
  if (CapNesting(page, capped)) page = capped;
  // Only a page beyond any body limit goes in more than one piece.
  constexpr size_t kMost = size_t{1} << 30;
  do {
    const std::string_view piece = page.substr(0, kMost);
    page.remove_prefix(piece.size());
    htmlParseChunk(Context(context_), piece.data(), static_cast<int>(piece.size()), page.empty() ? 1 : 0);
  } while (!page.empty());
  return builder_.finish();
}

}  // namespace bh::html
