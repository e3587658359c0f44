/*
 * Finds the charset a page declares in a meta element. A parser without a tree runs over the
 * page's first bytes and hands each meta's attributes to DeclaredCharset() until one yields a
 * name.
 */
#include "platform/html/MetaCharset.h"

#include <libxml/HTMLparser.h>

#include <cstring>

#include "platform/html/Charset.h"

namespace bh::html {

namespace {

bool EqualsNoCase(const xmlChar* a, const char* b) {
  return a != nullptr && xmlStrcasecmp(a, reinterpret_cast<const xmlChar*>(b)) == 0;
}

void OnStart(void* user, const xmlChar* name, const xmlChar** attrs) {
  auto& found = *static_cast<std::string*>(user);
  if (!found.empty() || !EqualsNoCase(name, "meta")) return;
  found = DeclaredCharset(reinterpret_cast<const char* const*>(attrs));
}

}  // namespace

std::string DeclaredCharset(const char* const* attrs) {
  if (attrs == nullptr) return {};
  const auto is = [](const char* a, const char* b) {
    return a != nullptr && xmlStrcasecmp(reinterpret_cast<const xmlChar*>(a),
                                         reinterpret_cast<const xmlChar*>(b)) == 0;
  };
  bool contentType = false;
  std::string content;
  for (const char* const* a = attrs; a[0] != nullptr; a += 2) {
    const char* value = a[1] != nullptr ? a[1] : "";
    // A charset attribute wins at once, wherever it stands. The other two may come in either
    // order, so they are weighed after the loop.
    if (is(a[0], "charset")) return value;
    if (is(a[0], "http-equiv")) contentType = is(a[1], "content-type");
    if (is(a[0], "content")) content = value;
  }
  return contentType ? ContentTypeCharset(content) : std::string();
}

std::string MetaCharset(std::string_view head) {
  // A shorter head is taken whole.
  head = head.substr(0, kMetaPrescanBytes);
  std::string found;
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = OnStart;
  // Latin-1 takes every byte as it comes, so no encoding error can stop the scan.
  htmlParserCtxtPtr ctx =
      htmlCreatePushParserCtxt(&sax, &found, nullptr, 0, nullptr, XML_CHAR_ENCODING_8859_1);
  // Without a parser the answer is the same as for a page that declares nothing.
  if (ctx == nullptr) return {};
  htmlCtxtUseOptions(
      ctx, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
  // The final 0 says that the input is not complete, as the head may stop in the middle of a tag.
  htmlParseChunk(ctx, head.data(), static_cast<int>(head.size()), 0);
  htmlFreeParserCtxt(ctx);
  return found;
}

}  // namespace bh::html
