// The page text as the builder makes it, in place and without copies, against the plain
// way: decode the whole body, normalise line ends, apply the markup fixes, push the page
// through libxml2's push parser into the same text builder. Speed must change no text.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/OutagePage.h"
#include "platform/html/Charset.h"
#include "platform/html/DocumentBuilder.h"
#include "platform/html/InnerTextBuilder.h"
#include "platform/html/MarkupFixups.h"
#include "platform/html/NestingCap.h"
#include "platform/html/PageTextDocument.h"
#include "platform/html/Utf8Decoder.h"
#include "tests/engine/Html5libDocuments.h"

namespace {

namespace fs = std::filesystem;
using bh::html::InnerTextBuilder;

InnerTextBuilder& Builder(void* user) { return *static_cast<InnerTextBuilder*>(user); }

std::string PlainText(std::string_view body) {
  std::string utf8;
  bh::html::Utf8Decoder decoder(bh::html::kUtf8);
  decoder.decode(body, utf8);
  decoder.finish(utf8);
  bool afterCr = false;
  bh::html::NormalizeLineEnds(utf8, 0, afterCr);
  std::string fixed;
  if (bh::html::RewriteBrowserQuirks(utf8, fixed)) utf8.swap(fixed);
  fixed.clear();
  if (bh::html::CapNesting(utf8, fixed)) utf8.swap(fixed);

  InnerTextBuilder builder;
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = [](void* user, const xmlChar* name, const xmlChar** attrs) {
    Builder(user).startElement(reinterpret_cast<const char*>(name),
                               reinterpret_cast<const char* const*>(attrs));
  };
  sax.endElement = [](void* user, const xmlChar*) { Builder(user).endElement(); };
  sax.characters = [](void* user, const xmlChar* text, int length) {
    Builder(user).characters(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
  };
  sax.ignorableWhitespace = sax.characters;
  htmlParserCtxtPtr ctx =
      htmlCreatePushParserCtxt(&sax, &builder, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
  htmlCtxtUseOptions(ctx, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                              HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT);
  htmlParseChunk(ctx, utf8.data(), static_cast<int>(utf8.size()), 1);
  htmlFreeParserCtxt(ctx);
  return builder.finish();
}

// As the engines feed it: pieces as they arrive, with the announced length.
std::string BuiltText(std::string_view body, size_t piece = 1 << 16,
                      const char* type = "text/html; charset=utf-8", size_t announced = 0) {
  bh::html::DocumentBuilder builder(type);
  builder.expect(announced != 0 ? announced : body.size());
  for (size_t at = 0; at < body.size(); at += piece) builder.feed(body.substr(at, piece));
  auto document = builder.finish();
  return bh::ToUtf8(dynamic_cast<const bh::html::PageTextDocument&>(*document).text());
}

using bh::test::Slurp;

bool BuiltRunsScripts(std::string_view body, size_t piece) {
  bh::html::DocumentBuilder builder("text/html; charset=utf-8");
  builder.expect(body.size());
  for (size_t at = 0; at < body.size(); at += piece) builder.feed(body.substr(at, piece));
  auto document = builder.finish();
  return dynamic_cast<const bh::html::PageTextDocument&>(*document).runsScripts();
}

// A page long enough to be read as it arrives keeps the mark that sends it to a browser,
// wherever its script or frame is; one with neither gets no mark.
TEST(PageTextDifferential, ReadAsItArrivesAPageKeepsItsScriptMark) {
  std::string outage = bh::bench::OutagePage(400'000);
  const size_t script = outage.find("<script>");
  outage.erase(script, outage.find("</script>") + 9 - script);
  ASSERT_GT(outage.size(), size_t{1} << 17);
  const size_t body = outage.find("<body>") + 6;
  const size_t middle = outage.find("</tr>", outage.size() / 2) + 5;
  const size_t end = outage.rfind("</body>");
  struct Case {
    const char* name;
    size_t at;
    std::string markup;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"none", end, "<script type='application/json'>{}</script>", false},
      {"script first", body, "<script>fill()</script>", true},
      {"script midway", middle, "<script src='/list.js'></script>", true},
      {"frame last", end, "<iframe src='/list'></iframe>", true},
  };
  for (const Case& c : cases) {
    std::string page = outage;
    page.insert(c.at, c.markup);
    for (const size_t piece : {size_t{1000}, size_t{65536}, page.size()}) {
      EXPECT_EQ(BuiltRunsScripts(page, piece), c.runs) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(PageTextDifferential, BuiltInPlaceGivesThePlainWaysText) {
  std::vector<std::string> pages = {
      bh::bench::OutagePage(50'000),
      bh::bench::OutagePage(1'000'000),
      bh::bench::NestedCellsPage(300'000),
      bh::bench::StrayEndTagsPage(300'000),
      bh::bench::ManyAttributesPage(100'000),
      "<p>a</br>b\r\nc<pre>\r\n x</pre><table><td>1<td>2</table>"
      "<select><option>A<option selected>B</select><details><summary>S</summary>D</details>",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page.substr(0, 60));
    EXPECT_EQ(BuiltText(page), PlainText(page));
  }
  // Read as they arrive, in pieces of any size; a body longer than announced, or bytes that
  // grow as they are decoded, end that reading partway; a late declaration reads the page
  // again in its charset.
  const std::string outage = bh::bench::OutagePage(400'000);
  std::string late = outage;
  late.erase(late.find("<meta charset=\"utf-8\">"), 22);
  late.insert(late.find("<body>"), std::string(200'000, ' ') + "<p>caf\xE9</p>");
  std::string declared = late;
  declared.insert(declared.find("<body>"), "<meta charset=\"windows-1251\">");
  std::string crlf = outage;
  for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
    crlf.replace(at, 1, "\r\n");
  crlf.insert(crlf.size() / 2, "</BR >x\r</p>");
  // Bytes that only the end of the body completes: a sequence cut short, a last CR.
  const std::string cut = outage.substr(0, outage.rfind("</body>")) + "<p>end\xE2\x82";
  const std::string cr = outage.substr(0, outage.rfind("</body>")) + "<pre>end\r";
  for (const size_t piece : {size_t{1000}, size_t{4096}, size_t{65536}}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(BuiltText(outage, piece), PlainText(outage));
    EXPECT_EQ(BuiltText(crlf, piece), PlainText(crlf));
    EXPECT_EQ(BuiltText(cut, piece), PlainText(cut));
    EXPECT_EQ(BuiltText(cr, piece), PlainText(cr));
    EXPECT_EQ(BuiltText(outage, piece, "text/html; charset=utf-8", 150'000), PlainText(outage));
    EXPECT_EQ(BuiltText(late, piece, "text/html"), BuiltText(late, late.size(), "text/html"));
    EXPECT_EQ(BuiltText(declared, piece, "text/html"),
              BuiltText(declared, declared.size(), "text/html"));
    EXPECT_EQ(BuiltText(late, piece, "text/html; charset=windows-1252"),
              BuiltText(late, late.size(), "text/html; charset=windows-1252"));
  }
  // The public tree-construction documents, where the machine has them.
  const auto documents = bh::test::TreeConstructionDocuments();
  if (documents.empty()) return;
  for (const auto& [file, data] : documents)
    EXPECT_EQ(BuiltText(data), PlainText(data)) << file << ": " << data;
  EXPECT_GT(documents.size(), 1000u);
}

}  // namespace
