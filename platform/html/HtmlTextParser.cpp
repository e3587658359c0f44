#include "platform/html/HtmlTextParser.h"

#include "platform/html/MarkupFixups.h"
#include "platform/html/NestingCap.h"
#include "platform/html/WellNestedReader.h"

#include <libxml/HTMLparser.h>

#include <climits>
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

HtmlTextParser::HtmlTextParser(bool wellNested) : wellNested_(wellNested) {
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = OnStart;
  sax.endElement = OnEnd;
  sax.characters = OnCharacters;
  sax.ignorableWhitespace = OnCharacters;
  // Without a CDATA handler raw text (script, style, xmp) arrives as characters, and the
  // builder leaves out what is not displayed.
  htmlParserCtxtPtr ctx = htmlNewSAXParserCtxt(&sax, &builder_);
  if (ctx == nullptr) throw std::bad_alloc();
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
  // The page is read whole, so its text cannot depend on where it was cut as it arrived.
  // The reader reads a stray </br> as the rewrite makes it.
  if (wellNested_) {
    // The text is shorter than its markup; pages never touched cost nothing.
    builder_.reserve(page.size());
    readFast_ = ReadWellNested(page, builder_, &gaveUp_);
    if (readFast_) return builder_.finish();
    builder_ = InnerTextBuilder();
  }
  std::string fixed, capped;
  if (RewriteBrowserQuirks(page, fixed)) page = fixed;
  if (CapNesting(page, capped)) page = capped;
  // The input is already UTF-8: a meta charset must not make the parser decode it again.
  // Read in place from memory: the parser copies nothing.
  constexpr int kOptions = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                           HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT;
  if (page.size() > static_cast<size_t>(INT_MAX)) throw std::bad_alloc();
  htmlDocPtr tree = htmlCtxtReadMemory(Context(context_), page.data(),
                                       static_cast<int>(page.size()), nullptr, "UTF-8", kOptions);
  if (tree != nullptr) xmlFreeDoc(tree);  // none without the tree builder's handlers
  return builder_.finish();
}

}  // namespace bh::html
