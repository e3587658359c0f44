#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/html/DocumentBuilder.h"
#include "platform/Failure.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/InnerTextBuilder.h"
#include "platform/html/NestingCap.h"
#include "platform/html/PageTextDocument.h"

namespace {

using bh::html::DocumentBuilder;

std::string DisplayedText(std::string_view contentType, std::string_view body) {
  auto document = DocumentBuilder::Build(contentType, body);
  const auto* page = dynamic_cast<const bh::html::PageTextDocument*>(document.get());
  return page != nullptr ? bh::ToUtf8(page->text()) : "<opaque>";
}

struct TextCase {
  const char* html;
  const char* text;
};

// What a browser's innerText of the body gives for these pages without style sheets.
TEST(HtmlText, DisplayedTextAsInnerTextGivesIt) {
  const TextCase cases[] = {
      {"<h1>Rot<b>at</b>ing <i>Outages</i>\n  Information</h1>", "Rotating Outages Information"},
      {"<div>  a \n\t b  </div>", "a b"},
      {"x <span> </span> <span>y</span>", "x y"},
      {"<div>a</div><div>b</div>c", "a\nb\nc"},
      {"<p>a</p><p>b</p>", "a\n\nb"},
      {"<p>a<p>b", "a\n\nb"},
      {"a<br>b<br/>c", "a\nb\nc"},
      {"<ul><li>one <li>two</ul>", "one\ntwo"},
      {"<h2>x</h2>y", "x\ny"},
      {"<table><tr><td>A1</td><td>B2</td></tr><tr><td> C3 </td><th>D4 </th></tr></table>",
       "A1\tB2\nC3\tD4"},
      {"<table><tr><td>A1<td>B2<tr><td>C3</table>", "A1\tB2\nC3"},
      {"<table><tr><td>A<table><tr><td>x</td><td>y</td></tr></table></td><td>B</td></tr></table>",
       "A\nx\ty\n\tB"},
      {"<head><title>T</title><style>p{}</style><script>var a='S'</script></head><body>a</body>",
       "a"},
      {"a<script>document.write('S')</script><template>T</template><style>x{}</style>b", "ab"},
      {"<div hidden>H</div><span style='Display : None'>N</span><p style='color:red'>v</p>", "v"},
      {"Pick <select><option>A1</option></select> now<textarea>B2</textarea>", "Pick A1 now"},
      {"&amp;&lt;&gt;&quot;&#65;&#x42;&eacute;", "&<>\"ABé"},
      {"a&nbsp;&nbsp;b", "a\u00A0\u00A0b"},
      {"a<!-- hidden B7 -->b", "ab"},
      {"<pre>\n  a  b\n c</pre>", "  a  b\n c"},
      {"\n  <div>  a  </div>  \n", "a"},
      {"a<noscript>Enable scripts B7</noscript>b", "ab"},
      {"<div>x<noscript><p>B7</p></noscript></div>y", "x\ny"},
      {"a</br>b", "a\nb"},
      {"a</BR >b</br/>c", "a\nb\nc"},
      {"<pre>a\r\nb\rc\n\rd</pre>", "a\nb\nc\n\nd"},
      {"<div>a\r\n</div>\r<div>b</div>", "a\nb"},
      {"&#128;&#150;&#x92;&#159;&#x9d;&#160;", "\u20AC\u2013\u2019\u0178\u009D\u00A0"},
      {"&#127;&#x81;", "\u007F\u0081"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(DisplayedText("text/html", c.html), c.text);
  }
}

struct CharsetCase {
  const char* contentType;
  std::string body;
  const char* text;
};

TEST(HtmlText, CharsetComesFromBomHeaderMetaOrWindows1252) {
  const CharsetCase cases[] = {
      {"text/html; charset=windows-1252", "Z\xFCrich \x80", "Zürich €"},
      {"text/html; charset=\"ISO-8859-1\"", "\x80\xFC", "€ü"},
      {"text/html", "Z\xFCrich", "Zürich"},
      {"text/html", "<meta charset=\"utf-8\">Z\xC3\xBCrich", "Zürich"},
      {"text/html",
       "<meta http-equiv=Content-Type content='text/html; charset=windows-1252'>\xC3\xBC", "Ã¼"},
      {"text/html; charset=utf-8", "<meta charset=windows-1252>\xC3\xBC", "ü"},
      {"text/html; charset=windows-1252", "\xEF\xBB\xBF\xC3\xBC", "ü"},
      {"text/html", std::string("\xFF\xFE<\0b\0>\0\x16\x04", 10), "Ж"},
      {"text/html; charset=koi8-r", "\xEB", "К"},
      {"text/html; charset=no-such-charset", "\xFC", "ü"},
      // Only the labels browsers accept; others fall back as an unknown one does.
      {"text/html; charset=utf-7", "+AEI-7 \xFC", "+AEI-7 ü"},
      {"text/html; charset=scsu", "\xFC", "ü"},
      {"text/html; charset=bocu-1", "\xFC", "ü"},
      {"text/html; charset=utf-32", "\xFC", "ü"},
      {"text/html; charset=cp1251", "\xC6", "Ж"},
      {"text/html; charset=Shift_JIS", "\x82\xA0", "あ"},
      {"text/html; charset=ks_c_5601-1987", "\xB0\xA1", "가"},
      {"text/html; charset=gbk", "\x81\x30\x81\x30", "\u0080"},
      {"text/html; charset=x-user-defined", "a\x80\xFF", "a\uF780\uF7FF"},
      {"text/html", "<meta charset=x-user-defined>\x80", "€"},
      {"text/html; charset=utf-8", "a\xFF\xC3z", "a\uFFFD\uFFFDz"},
      {"text/plain; charset=utf-8", "<b>B7</b>  x", "<b>B7</b>  x"},
      {"application/pdf", "%PDF-1.4 B7", "<opaque>"},
      {"image/png", "\x89PNG", "<opaque>"},
      {"", "%PDF-1.4 B7", "<opaque>"},
      {"", "<p>B7</p>", "B7"},
      // A page that declares UTF-16 in its own bytes is read as UTF-8: it could not have
      // been read that far otherwise. Only a byte-order mark or the header makes UTF-16.
      {"text/html", "<meta charset=utf-16>Z\xC3\xBCrich", "Zürich"},
      {"text/html", "<meta charset=UTF-16BE><p>Z\xC3\xBCrich</p>", "Zürich"},
      {"text/html", "<meta http-equiv=content-type content='text/html; charset=utf-16le'>\xC3\xBC",
       "ü"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.contentType) + " | " + c.body);
    EXPECT_EQ(DisplayedText(c.contentType, c.body), c.text);
  }
}

TEST(HtmlText, OpaqueContentOffersNoSelection) {
  auto document = DocumentBuilder::Build("application/pdf", "%PDF-1.4");
  EXPECT_THROW(document->selection(), bh::Failure);
}

TEST(HtmlText, PiecesAsTheyArriveGiveTheSameText) {
  std::string page = "<html><head><meta charset='utf-8'><title>t</title></head><body>";
  for (int i = 0; i < 300; ++i)
    page += "<tr><td>Ωμέγα " + std::to_string(i) + "</td><td>€</td></tr>";
  page += "</body></html>";
  const std::string whole = DisplayedText("text/html", page);
  for (const size_t piece : {1u, 2u, 3u, 7u, 1000u, 65537u}) {
    SCOPED_TRACE(piece);
    DocumentBuilder builder("text/html");
    for (size_t at = 0; at < page.size(); at += piece)
      builder.feed(std::string_view(page).substr(at, piece));
    auto document = builder.finish();
    EXPECT_EQ(bh::ToUtf8(dynamic_cast<bh::html::PageTextDocument&>(*document).text()), whole);
  }
}

// What brownhorn-check -v prints: which reader made the text, and where the fast one gave
// up, also on a page read as it arrived and on one decoded again for its declaration.
TEST(HtmlText, TheDocumentSaysWhichReaderReadIt) {
  std::string big = "<body>";
  while (big.size() < 200'000) big += "<div>K12 ok</div>";
  const size_t at = big.size();
  big += "<ul><li>a<li>b</ul></body>";
  const std::string late = "<!--" + std::string(2000, 'x') + "--><meta charset=koi8-r><p>x";
  const struct {
    const char* type;
    std::string page;
    bool inPieces;
    std::string reading;
  } cases[] = {
      {"text/html", "<body><p>K12</p></body>", false, "the fast reader read the page"},
      {"text/html", "<body><p>K12<p>K13</body>", false,
       "libxml2 read the page: the fast reader gave up at byte 12 of its UTF-8 text, on a start "
       "tag that ends the open element before it"},
      {"text/html", big, true,
       "libxml2 read the page: the fast reader gave up at byte " + std::to_string(at + 9) +
           " of its UTF-8 text, on a start tag that ends the open element before it"},
      {"text/html", big.substr(0, at), true, "the fast reader read the page as it arrived"},
      {"text/html", late, false,
       "decoded again as koi8-r; libxml2 read the page: the fast reader gave up at byte " +
           std::to_string(late.find("<p>")) +
           " of its UTF-8 text, on a start tag that ends the open element before it"},
      {"text/plain", "<p>a<p>b", false, "a text page, not read as HTML"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.substr(0, 60));
    DocumentBuilder builder(c.type);
    builder.expect(c.page.size());
    const size_t piece = c.inPieces ? 4096 : c.page.size();
    for (size_t from = 0; from < c.page.size(); from += piece)
      builder.feed(std::string_view(c.page).substr(from, piece));
    auto document = builder.finish();
    EXPECT_EQ(dynamic_cast<bh::html::PageTextDocument&>(*document).reading(), c.reading);
  }
}

// Blanks of every kind, alone or in runs, short and long words, and control and UTF-8
// bytes, which are no blanks: the words of a text come out one space apart however the
// text is cut into pieces.
TEST(HtmlText, BlanksBetweenWordsBecomeOneSpaceWhereverTheTextIsCut) {
  const std::string texts[] = {
      "a b",
      "  Scheduled\n",
      "District 12 Block 345 starts at 10:00 and ends at 12:30, circuit A12",
      "one\ttwo\nthree\rfour\ffive  six \t\n seven",
      "averyveryverylongwordwithnoblanks then  another\n\nlongwordwithnoblanksatall",
      "ctrl\x01"
      "bytes\x1f"
      "are\x7f"
      "words \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 "
      "\xe2\x82\xac\xc2\xa0nbsp",
      "x                 y",
      " \t\r\n\f",
  };
  for (const std::string& text : texts) {
    std::string expected;
    for (size_t i = 0; i < text.size();) {
      const size_t start = text.find_first_not_of(" \t\n\r\f", i);
      if (start == std::string::npos) break;
      const size_t end = std::min(text.find_first_of(" \t\n\r\f", start), text.size());
      if (!expected.empty()) expected += ' ';
      expected.append(text, start, end - start);
      i = end;
    }
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE(text.substr(0, cut) + "|" + text.substr(cut));
      bh::html::InnerTextBuilder builder;
      builder.startElement("div", nullptr);
      builder.characters(std::string_view(text).substr(0, cut));
      builder.characters(std::string_view(text).substr(cut));
      builder.endElement();
      EXPECT_EQ(builder.finish(), expected);
    }
  }
}

// A text without blanks handed on as one word reads as it does as plain characters, in
// every place the builder treats text apart: hidden, preformatted, in a select and its
// options, in a closed details and its summary, in a shadow root and the host's children
// slotted into it, after breaks pending at the end of the page.
TEST(HtmlText, AWordReadsAsItsCharactersWhereverItStands) {
  const std::vector<std::string> attrs = {"hidden",         "",     "selected", "", "label", "L",
                                          "shadowrootmode", "open", "slot",     "s"};
  // <name starts, <name@k also with attrs[k] and attrs[k + 1], / ends, W is the word, and
  // anything else is text.
  const std::vector<std::vector<std::string>> scripts = {
      {"<div", "W", "y", "/"},
      {"<div", "<div@0", "W", "/", "y", "/"},
      {"<pre", "W", "\ny", "/"},
      {"<pre", "<b", "W", "/", "\ny", "/"},
      {"<select", "W", "/"},
      {"<select", "<option", "W", "/", "/"},
      {"<select", "<option@2", "W", "/", "<option", "y", "/", "/"},
      {"<select", "<option@4", "W", "/", "/"},
      {"<details", "W", "/"},
      {"<details", "<summary", "W", "/", "y", "/"},
      {"<div", "<template@6", "W", "<slot", "/", "y", "/", "z", "/"},
      {"<div", "<template@6", "<slot@8", "/", "/", "<span@8", "W", "/", "/"},
      {"<div", "<template@6", "/", "W", "/"},
      {"<p", "x", "/", "W"},
      {"<p", "x", "/", "W", "<div@0", "y", "/"},
      {"x", "<br", "/", "W"},
      {"<table", "<tr", "<td", "W", "/", "<td", "W", "/", "/", "/"},
      {"<script", "W", "/", "y"},
  };
  const std::string words[] = {"I2", "&", "\xc2\xa0x", ""};
  for (size_t c = 0; c < scripts.size(); ++c)
    for (const std::string& word : words) {
      SCOPED_TRACE("script " + std::to_string(c) + " word " + word);
      std::string texts[2];
      for (int asWord = 0; asWord < 2; ++asWord) {
        bh::html::InnerTextBuilder builder;
        builder.startElement("body", nullptr);
        std::vector<std::vector<const char*>> lists;
        for (const std::string& step : scripts[c]) {
          if (step == "/") {
            builder.endElement();
          } else if (step == "W") {
            if (asWord == 1) builder.word(word);
            else builder.characters(word);
          } else if (step[0] == '<') {
            const size_t at = step.find('@');
            const std::string name = step.substr(1, at == std::string::npos ? at : at - 1);
            const char* const* list = nullptr;
            if (at != std::string::npos) {
              const size_t k = std::stoul(step.substr(at + 1));
              lists.push_back({attrs[k].c_str(), attrs[k + 1].c_str(), nullptr, nullptr});
              list = lists.back().data();
            }
            builder.startElement(name, list);
          } else {
            builder.characters(step);
          }
        }
        builder.endElement();
        texts[asWord] = builder.finish() + (builder.runsScripts() ? "|scripts" : "");
      }
      EXPECT_EQ(texts[1], texts[0]);
    }
}

// A CR LF cut between two pieces is still one line end; the padding takes the cut past
// the first bytes, which are held back until the charset is known.
TEST(HtmlText, LineEndsCutBetweenPiecesStayOne) {
  const std::string padding(1500, 'x');
  const std::string page = "<pre>" + padding + "a\r\nb\r\rc</pre>";
  for (const std::string_view contentType : {"text/html", "text/plain"}) {
    const std::string whole = DisplayedText(contentType, page);
    EXPECT_EQ(whole.find('\r'), std::string::npos) << whole;
    EXPECT_NE(whole.find("a\nb\n\nc"), std::string::npos) << whole;
    for (size_t cut = padding.size(); cut < page.size(); ++cut) {
      SCOPED_TRACE(cut);
      DocumentBuilder builder(contentType);
      builder.feed(std::string_view(page).substr(0, cut));
      builder.feed(std::string_view(page).substr(cut));
      auto document = builder.finish();
      EXPECT_EQ(bh::ToUtf8(dynamic_cast<bh::html::PageTextDocument&>(*document).text()), whole);
    }
  }
}

// Only such pages are worth rendering with their scripts.
TEST(HtmlText, RunsScriptsWhenAScriptExecutesOrAFrameLoads) {
  const std::pair<const char*, bool> cases[] = {
      {"<p>plain</p>", false},
      {"<script>fill()</script>", true},
      {"<script src='/app.js'></script>", true},
      {"<script type=' Text/JavaScript '>x()</script>", true},
      {"<script type=module>x()</script>", true},
      {"<script type=''>x()</script>", true},
      {"<script type='application/json'>{}</script>", false},
      {"<script type='application/ld+json'>{}</script>", false},
      {"<script type='text/template'><p>t</p></script>", false},
      {"<p>a</p><iframe src='/list'></iframe>", true},
      {"<frameset><frame src='/list'></frameset>", true},
      // An object or embed that loads a document shows it in place of its fallback.
      {"<object data='/list.html'>fallback A1</object>", true},
      {"<OBJECT DATA=/list.html type=text/html></OBJECT>", true},
      {"<embed src='/list.html'>", true},
      {"<object>fallback A1</object><object data=''>A1</object><embed>", false},
      {"<noscript>please enable scripts</noscript>", false},
      {"<p onclick='x()'>inline handler only</p>", false},
  };
  for (const auto& [html, runs] : cases) {
    SCOPED_TRACE(html);
    auto document = DocumentBuilder::Build("text/html", html);
    EXPECT_EQ(dynamic_cast<bh::html::PageTextDocument&>(*document).runsScripts(), runs);
  }
  auto plain = DocumentBuilder::Build("text/plain", "<script>x()</script>");
  EXPECT_FALSE(dynamic_cast<bh::html::PageTextDocument&>(*plain).runsScripts());
}

// The parser cuts what it is fed after a '>'; a '>' in a comment, script, attribute value
// or text, and pieces without one, must not change the text.
TEST(HtmlText, ParserPiecesCutAnywhereGiveTheSameText) {
  std::string page = "<html><body><pre>\n p  q</pre>";
  for (int i = 0; i < 2000; ++i) {
    page +=
        "<tr class=\"g" + std::to_string(i) + "\" title='a>b'><td>K" + std::to_string(i) +
        "</td><!-- x > y --><td>&nbsp;Ω&amp;</td></tr>\n<script>if (a > b) c = '</p>';</script>";
  }
  page += "<p>" + std::string(70000, 'w') + "</p></body></html>";
  auto parse = [&](size_t piece) {
    bh::html::HtmlTextParser parser;
    for (size_t at = 0; at < page.size(); at += piece)
      parser.feed(std::string_view(page).substr(at, piece));
    return parser.finish();
  };
  const std::string whole = parse(page.size());
  EXPECT_EQ(whole.rfind(" p  q\n", 0), 0u);
  EXPECT_NE(whole.find("K1999\t\u00A0\u03A9&"), std::string::npos);
  EXPECT_EQ(whole.find('>'), std::string::npos);
  for (const size_t piece : {1u, 5u, 4096u, 65535u, 65537u, 200000u}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(parse(piece), whole);
  }
}

// libxml2 reads a tag with a stray quote, or a bogus end tag, otherwise when the page ends
// there than when it goes on: the text must not depend on where the page is cut.
TEST(HtmlText, TagsWithStrayQuotesGiveTheSameTextWhereverThePageIsCut) {
  const struct {
    std::string page;
    bool listed;  // as a browser shows the page
  } cases[] = {
      {"</b>\n>K12 </a><d s=\"<td><<a title=\"a>b\"><p>", true},
      {"<p>A1</p><s\" e=\">><p>K12 listed</p>", false},
      {"\n'<d s=\"<a title=\"a>b\"></b>><p>><td><d s=\"text < x=<b><p><td></p>><td><d s=\"\"<a "
       "title=\"a>b\">text '<\n\"</b><td><a title=\"a>b\"><td></p><td>\"\nK12 \"<td>",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.substr(0, 80));
    const std::string whole = DisplayedText("text/html", c.page);
    EXPECT_EQ(whole.find("K12") != std::string::npos, c.listed) << whole.substr(0, 80);
    const size_t last = std::min(c.page.size(), size_t{200});
    for (size_t piece = 1; piece <= c.page.size(); piece = piece < last ? piece + 1 : piece * 2) {
      bh::html::HtmlTextParser parser;
      for (size_t at = 0; at < c.page.size(); at += piece)
        parser.feed(std::string_view(c.page).substr(at, piece));
      EXPECT_EQ(parser.finish(), whole) << piece;
    }
  }
  // Without a media type, only the first bytes decide whether it is a page at all.
  const std::string late = "<p>K12</p>" + std::string(1500, ' ') + std::string(1, '\0') + "x";
  const std::string wholeLate = DisplayedText("", late);
  EXPECT_NE(wholeLate.find("K12"), std::string::npos);
  DocumentBuilder inPieces("");
  for (size_t at = 0; at < late.size(); at += 16)
    inPieces.feed(std::string_view(late).substr(at, 16));
  auto lateDocument = inPieces.finish();
  EXPECT_EQ(bh::ToUtf8(dynamic_cast<bh::html::PageTextDocument&>(*lateDocument).text()), wholeLate);
  // A reference cut between two pieces is read whole.
  bh::html::HtmlTextParser parser;
  parser.feed("a&#1");
  parser.feed("50;b");
  EXPECT_EQ(parser.finish(), "a\u2013b");
}

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Repeat(std::string_view unit, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Deeper than browsers nest, elements are put beside their parent: the parser never holds
// more open, and deep pages lose the end tags it would ignore, so each tag costs little.
TEST(HtmlText, NestingIsCappedAndDeepPagesLoseTheEndTagsTheParserIgnores) {
  using bh::html::CapNesting;
  using bh::html::kMaxNesting;
  std::string out;
  const std::string deep = "<body>" + Repeat("<div>x", 2000) + Repeat("</span><td>", 3000) + "K12";
  ASSERT_TRUE(CapNesting(deep, out));
  EXPECT_EQ(Count(out, "<div>"), kMaxNesting - 1);
  EXPECT_EQ(Count(out, "x"), 2000u);
  EXPECT_EQ(Count(out, "</span>"), 0u);
  EXPECT_EQ(Count(out, "<td>"), 0u);  // as deep as the cap: flat
  const std::string text = DisplayedText("text/html", deep);
  EXPECT_EQ(Count(text, "x"), 2000u);
  EXPECT_NE(text.find("K12"), std::string::npos);

  // A close the parser ignores: a block's end inside a cell opened after the block.
  const std::string ignored = "<body><div>" + Repeat("<span>", 100) + "<table><tr><td>a" +
                              Repeat("</div>", 50) + "<td>b</td></tr></table>" +
                              Repeat("</span>", 100) + "</div>c";
  out.clear();
  ASSERT_TRUE(CapNesting(ignored, out));
  EXPECT_EQ(Count(out, "</div>"), 1u);
  EXPECT_EQ(DisplayedText("text/html", ignored), "a\tb\nc");

  // Shallow pages, and pages whose deep tags the parser would honour, are left as they are.
  for (const std::string& page :
       {std::string("<p>a<p>b<ul><li>1<li>2</ul><table><tr><td>x<td>y<tr><td>z</table>"),
        "<body>" + Repeat("<div><p>x", 300) + Repeat("</div>", 300),
        "<body>" + Repeat("<ul><li>x<li>y", 200) + Repeat("</ul>", 200) + "</b></i>",
        "<body>" + Repeat("<span>", 60) + "</b><script>" + Repeat("</p>", 100) + "</script>"}) {
    SCOPED_TRACE(page.substr(0, 60));
    out.clear();
    EXPECT_FALSE(CapNesting(page, out));
  }
}

// The parser compares each attribute with all before it: a tag of thousands keeps the
// first few hundred and those that change the text.
TEST(HtmlText, TagsOfThousandsOfAttributesKeepThoseThatChangeTheText) {
  std::string attributes;
  for (int i = 0; i < 5000; ++i)
    attributes += " a" + std::to_string(i) + "='v>" + std::to_string(i) + "'";
  const struct {
    std::string page;
    const char* text;
  } cases[] = {
      {"<p" + attributes + " HIDDEN>x</p>y", "y"},
      {"<p" + attributes + " style='display:none'>x</p>y", "y"},
      {"<p style='color:red'" + attributes + " style='display:none'>x</p>y", "x\n\ny"},
      {"<p" + attributes + ">x</p><script" + attributes + " type='text/template'>t</script>", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.substr(c.page.size() - 40));
    std::string out;
    ASSERT_TRUE(bh::html::CapNesting(c.page, out));
    EXPECT_LT(Count(out, "='v>"), 2 * 257u);
    EXPECT_EQ(DisplayedText("text/html", c.page), c.text);
  }
  auto scripted =
      DocumentBuilder::Build("text/html", "<script" + attributes + " type=module>x()</script>");
  EXPECT_TRUE(dynamic_cast<bh::html::PageTextDocument&>(*scripted).runsScripts());
}

// Left out or not, an end tag the parser ignores changes no text.
// Beyond the cap a script or style still hides its body: its source is never page text,
// so a code in it raises no alert.
TEST(HtmlText, ScriptsAndStylesBeyondTheCapStayHidden) {
  using bh::html::kMaxNesting;
  const std::string deep = "<body>" + Repeat("<div>", kMaxNesting + 40);
  for (const std::string& page :
       {deep + "a<script>var c='K12'</script>b", deep + "a<style>K12 { color: red }</style>b",
        deep + "a<script type=module>if (x < 1) c = '<p>K12</p>'</script>b"}) {
    SCOPED_TRACE(page.substr(page.size() - 50));
    EXPECT_EQ(DisplayedText("text/html", page), "ab");
  }
}

TEST(HtmlText, EndTagsLeftOutOfDeepPagesChangeNoText) {
  const std::string open = "<body>" + Repeat("<div><b>", 100);
  const std::string close = Repeat("</b></div>", 100);
  const std::string strays = Repeat("</span></table>", 40);
  for (const std::string_view body :
       {"<p>K12</p>", "<table><tr><td>K12<td>Q9</table>", "<pre> K12 </pre>"}) {
    SCOPED_TRACE(body);
    const std::string with =
        open + strays + std::string(body) + strays + "<p>" + strays + "x</p>" + close;
    const std::string without = open + std::string(body) + "<p>x</p>" + close;
    EXPECT_EQ(DisplayedText("text/html", with), DisplayedText("text/html", without));
  }
}

TEST(HtmlText, DeepNestingAndHugeTextStayBounded) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<div><span>";
  deep += "B7";
  EXPECT_NE(DisplayedText("text/html", deep).find("B7"), std::string::npos);
  const std::string wide(8 << 20, 'x');
  EXPECT_EQ(DisplayedText("text/html", "<p>" + wide + "</p>").size(), wide.size());
}

}  // namespace
