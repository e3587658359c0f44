// What real outage pages showed otherwise in our text than in a browser: the text searched
// is what a browser displays, whichever engine reads the page.
#include <gtest/gtest.h>

#include <string>

#include "platform/html/DocumentBuilder.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/PageTextDocument.h"

namespace {

using bh::html::DocumentBuilder;

struct Page {
  std::string text;
  bool runsScripts = false;
  bool stylesMayHide = false;
};

Page Read(std::string_view contentType, std::string_view body, size_t piece = 0) {
  DocumentBuilder builder(contentType);
  if (piece == 0) piece = body.size() + 1;
  for (size_t at = 0; at < body.size(); at += piece) builder.feed(body.substr(at, piece));
  auto document = builder.finish();
  const auto& page = dynamic_cast<const bh::html::PageTextDocument&>(*document);
  return {bh::ToUtf8(page.text()), page.runsScripts(), page.stylesMayHide()};
}

std::string Text(std::string_view html) { return Read("text/html; charset=utf-8", html).text; }

struct Case {
  const char* html;
  const char* text;
};

// A "find your block" list names every block: only the option shown may count.
TEST(DisplayRules, ASelectShowsItsSelectedOptionOnly) {
  const Case cases[] = {
      {"Your block: <select><option>A1<option selected>B7<option>C3</select> today",
       "Your block: B7 today"},
      {"<select name=b><option value=a1>A1</option><option>B7</option></select>", "A1"},
      {"<select><option selected>A1<option>B7<option selected>C3</select>", "C3"},
      {"<select><optgroup label='North K12'><option>A1</option></optgroup>"
       "<optgroup label=South><option selected>B7</option></optgroup></select>",
       "B7"},
      {"<select><option label='Block A1'>a1</option></select>", "Block A1"},
      {"<select></select>x", "x"},
      {"<div hidden><select><option>A1</select></div>x", "x"},
      {"<select><option>  A1 \n  north </option></select>", "A1 north"},
      {"<select><option>A1</option>stray B7 <b>C3</b></select>", "A1"},
      // An option outside any select is no control, only a line of text.
      {"<option>A1</option><option>B7</option>", "A1\nB7"},
      {"<datalist><option>A1</datalist>x", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Text(c.html), c.text);
  }
}

// A disclosure per stage, closed: its codes are not displayed until the user opens it.
TEST(DisplayRules, AClosedDetailsShowsOnlyItsSummary) {
  const Case cases[] = {
      {"<details><summary>Stage 2</summary><p>Blocks A1, B7</p></details>Now", "Stage 2\nNow"},
      {"<details open><summary>Stage 2</summary><p>Blocks A1, B7</p></details>",
       "Stage 2\n\nBlocks A1, B7"},
      {"<details><p>A1</p><summary>S</summary><summary>B7</summary></details>", "S"},
      {"<details>A1 without a summary</details>x", "x"},
      {"<details><summary>S <b>bold</b></summary>A1</details>", "S bold"},
      {"<details open><summary>S</summary><details><summary>T</summary>A1</details>B7</details>",
       "S\nT\nB7"},
      {"<details><summary>S<details open><summary>T</summary>U</details></summary>A1</details>",
       "S\nT\nU"},
      {"<div style='display:none'><details><summary>A1</summary></details></div>x", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Text(c.html), c.text);
  }
}

// A page without script can still put its list in a shadow tree: the host then shows that
// tree, each slot showing the children assigned to it, and children assigned to none not.
TEST(DisplayRules, ADeclarativeShadowRootShowsInPlaceOfItsHostsChildren) {
  const Case cases[] = {
      {"<div><template shadowrootmode=open><p>A1 B7</p></template></div>", "A1 B7"},
      {"<div><template shadowrootmode=closed><p>A1</p></template><b>B7</b></div>", "A1"},
      {"<div><template shadowrootmode=open>A1 <slot></slot> C3</template><b>B7</b></div>",
       "A1 B7 C3"},
      {"<div><template shadowrootmode=open><slot name=x></slot>|<slot></slot></template>"
       "<b slot=x>A1</b> B7 <i slot=y>C3</i></div>",
       "A1| B7"},
      // A slot shows its own content only while nothing is assigned to it; white space is.
      {"<div><template shadowrootmode=open><slot name=x>A1</slot><slot>B7</slot></template>"
       "<b slot=x>C3</b></div>",
       "C3B7"},
      {"<div>\n<template shadowrootmode=open><slot>B7</slot></template>\n</div>", ""},
      // Only the first root of an element that may take one; elsewhere a template is inert.
      {"<div><template shadowrootmode=open>A1</template><template shadowrootmode=open>B7"
       "</template></div>",
       "A1"},
      {"<table><tr><td><template shadowrootmode=open>A1</template>B7</td></tr></table>", "B7"},
      {"<div><template shadowrootmode=bogus>A1</template>B7</div>", "B7"},
      {"<template><div><template shadowrootmode=open>A1</template></div></template>B7", "B7"},
      {"<div hidden><template shadowrootmode=open>A1</template></div>B7", "B7"},
      // Nested roots, and a slot handed on into the host inside.
      {"<outage-list><template shadowrootmode=open><h2>Blocks</h2><block-row><template "
       "shadowrootmode=open>[<slot></slot>]</template><slot></slot></block-row></template>"
       "A1</outage-list>",
       "Blocks\n[A1]"},
      {"<p><template shadowrootmode=open><div>A1</div><slot></slot></template>B7</p>x",
       "A1\nB7\n\nx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Text(c.html), c.text);
    EXPECT_FALSE(Read("text/html", c.html).runsScripts);
  }
  // What came before the root is out already: the page goes to a browser, which places it.
  EXPECT_TRUE(Read("text/html", "<div><b>B7</b><template shadowrootmode=open>A1</template></div>")
                  .runsScripts);
  // So does a root too big to hold aside, element by element.
  std::string big = "<div><template shadowrootmode=open>A1 ";
  for (int i = 0; i < 300000; ++i) big += "<b></b>";
  const Page cut = Read("text/html", big + "B7</template></div>");
  EXPECT_TRUE(cut.runsScripts);
  EXPECT_EQ(cut.text.substr(0, 2), "A1");
}

// The page as libxml2 reads it, without the reader of plainly nested pages.
Page ReadByLibxml2(std::string_view html) {
  bh::html::HtmlTextParser parser(false);
  std::string text = parser.parse(html);
  return {std::move(text), parser.runsScripts(), parser.stylesMayHide()};
}

// Hidden by the browser's own style sheet, with no style of the page's: a code in them
// would alert while the user sees none.
TEST(DisplayRules, WhatTheBrowsersOwnStylesHideIsLeftOut) {
  const Case cases[] = {
      {"<dialog><p>Blocks A1</p></dialog>B7", "B7"},
      {"<dialog id=cookies><p>A1</p></dialog>B7", "B7"},
      {"<dialog open><p>A1</p></dialog>B7", "A1\n\nB7"},
      {"<dialog><dialog open>A1</dialog></dialog>B7", "B7"},
      {"<div popover>A1</div><div popover=manual id=tip>C3</div>B7", "B7"},
      {"<svg><title>A1</title><desc>Map of C3</desc><metadata>D4</metadata><text>B7</text></svg>",
       "B7"},
      {"<svg viewBox='0 0 9 9'><g><desc>A1</desc><path d='M0 0'/></g></svg>B7", "B7"},
      // Outside an SVG such names are unknown elements, and displayed.
      {"<svg><desc>A1</desc></svg><desc>B7</desc>", "B7"},
      {"<svg><svg></svg><desc>A1</desc></svg>B7", "B7"},
      {"<outage-list><template shadowrootmode=open><slot name=now></slot></template>"
       "<p slot=now>B7</p><p>A1 last week</p></outage-list>",
       "B7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Text(c.html), c.text);
    EXPECT_EQ(ReadByLibxml2(c.html).text, c.text);
  }
}

// A code the page's own styles may hide is worth a browser's look before it alerts.
TEST(DisplayRules, StylesMayHideWhereThePageHasStylesOrHidingMarks) {
  const std::pair<const char*, bool> cases[] = {
      {"<p>A1</p><details><summary>S</summary>B7</details>", false},
      {"<p id=a title=b lang=en>A1</p><a href=x>B7</a>", false},
      {"<link rel=icon href=/a.ico><p>A1", false},
      {"<style>.old{display:none}</style><p>A1", true},
      {"<link rel=stylesheet href=/a.css><p>A1", true},
      {"<link rel='alternate StyleSheet' href=/b.css><p>A1", true},
      {"<p style='color:red'>A1", true},
      {"<p CLASS=old>A1", true},
      {"<p hidden>A1</p>B7", true},
      {"<svg><style>text{}</style></svg>B7", true},
      {"<div><template shadowrootmode=open><p class=x>A1</p></template></div>", true},
      // An object's document takes the place of its fallback.
      {"<object data=/list.html>A1</object>", true},
      {"<object>A1</object>", false},
  };
  for (const auto& [html, may] : cases) {
    SCOPED_TRACE(html);
    EXPECT_EQ(Read("text/html", html).stylesMayHide, may);
    EXPECT_EQ(ReadByLibxml2(html).stylesMayHide, may);
  }
  EXPECT_FALSE(Read("text/plain", "<style>p{}</style>").stylesMayHide);
  // A long page read as it arrives, and one given up on there.
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=utf-8><title>Outages</title>"
      "</head><body><h1>Rotating Outages Information</h1><table>";
  while (page.size() < 400'000) page += "<tr><td>Circuit B7</td><td>no outage</td></tr>\n";
  page += "</table><footer>end</footer></body></html>";
  const size_t end = page.rfind("<footer>");
  const std::string styled = page.substr(0, end) + "<i style=x>A1</i>" + page.substr(end);
  const std::string given = page.substr(0, end) + "<p hidden>A1<wbr>B7</p>" + page.substr(end);
  const auto arriving = [](const std::string& body) {
    DocumentBuilder builder("text/html; charset=utf-8");
    builder.expect(body.size());
    for (size_t at = 0; at < body.size(); at += 4096) builder.feed(body.substr(at, 4096));
    return dynamic_cast<const bh::html::PageTextDocument&>(*builder.finish()).stylesMayHide();
  };
  EXPECT_FALSE(arriving(page));
  EXPECT_TRUE(arriving(styled));
  EXPECT_TRUE(arriving(given));
}

// Only the elements a browser lets take a shadow root show one in place of their children.
TEST(DisplayRules, OnlyElementsThatMayHostAShadowRootShowIt) {
  const std::pair<const char*, bool> hosts[] = {
      {"article", true}, {"aside", true},     {"blockquote", true}, {"div", true},
      {"footer", true},  {"h1", true},        {"h6", true},         {"header", true},
      {"main", true},    {"nav", true},       {"p", true},          {"section", true},
      {"span", true},    {"block-row", true}, {"font-face", false}, {"h7", false},
      {"h0", false},     {"pp", false},       {"dig", false},       {"navs", false},
      {"spam", false},   {"asides", false},   {"headers", false},   {"sections", false},
      {"b", false},      {"em", false},       {"font", false},      {"blockquotes", false},
      {"address", false}};
  for (const auto& [name, mayHost] : hosts) {
    const std::string html = std::string("<") + name + "><template shadowrootmode=open>A1" +
                             "</template>B7</" + name + ">";
    SCOPED_TRACE(html);
    EXPECT_EQ(Text(html), mayHost ? "A1" : "B7");
  }
}

// Two cells are never one code, inside a row or not.
TEST(DisplayRules, CellsOutsideAnyRowOrTableStayApart) {
  const Case cases[] = {
      {"<td>A1</td><td>B7</td>", "A1\tB7"},
      {"<table><td>A1<td>B7</table>", "A1\tB7"},
      {"<table><th>A1</th><td>B7</td></table>", "A1\tB7"},
      {"<div><td>A1</td></div><div><td>B7</td></div>", "A1\nB7"},
      {"<table><tr><td>A1<table><td>x<td>y</table></td><td>B7</td></tr></table>", "A1\nx\ty\n\tB7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Text(c.html), c.text);
  }
}

std::string Padding(size_t bytes) { return "<!-- " + std::string(bytes, '-') + " -->"; }

// Two utility pages declare UTF-8 past the first 1024 bytes: the parse meets the declaration
// and the page is decoded again, as a browser does.
TEST(DisplayRules, AMetaCharsetFoundLateDecodesThePageAgain) {
  const std::string omega = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";  // Ωμέγα in UTF-8
  const struct {
    std::string contentType;
    std::string page;
    std::string text;
  } cases[] = {
      {"text/html",
       "<head><title>t</title>" + Padding(1300) + "<meta charset='utf-8'></head>" + omega, "Ωμέγα"},
      {"text/html",
       "<head>" + Padding(3800) +
           "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'></head>" + omega,
       "Ωμέγα"},
      // The declaration comes after the text, and still decides.
      {"text/html", Padding(1100) + "<p>" + omega + "</p><meta charset=utf-8>", "Ωμέγα"},
      // The first declaration a browser knows decides; one it does not know is passed over.
      {"text/html",
       Padding(1100) + "<meta charset=bogus><meta charset=koi8-r><meta charset=utf-8>\xEB", "К"},
      // A page that reads its declaration cannot be UTF-16; x-user-defined is Windows-1252.
      {"text/html", Padding(1100) + "<meta charset=utf-16>" + omega, "Ωμέγα"},
      {"text/html", Padding(1100) + "<meta charset=x-user-defined>\x80", "€"},
      // Only the parse's declarations: not one in a comment or a script.
      {"text/html",
       Padding(1100) + "<!-- <meta charset=utf-8> --><script>'<meta charset=utf-8>'</script>\xFC",
       "ü"},
      // A header or a byte-order mark is certain: a late declaration changes nothing.
      {"text/html; charset=windows-1252", Padding(1100) + "<meta charset=utf-8>\xC3\xBC", "Ã¼"},
      {"text/html", "\xEF\xBB\xBF" + Padding(1100) + "<meta charset=windows-1252>\xC3\xBC", "ü"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.substr(c.page.size() - 40));
    EXPECT_EQ(Read(c.contentType, c.page).text, c.text);
    EXPECT_EQ(Read(c.contentType, c.page, 7).text, c.text);
  }
  const std::string scripted = Padding(1100) + "<meta charset=utf-8><script>x()</script>" + omega;
  EXPECT_TRUE(Read("text/html", scripted).runsScripts);
}

// The standard's rule: a declaration of UTF-16 in a page without a byte-order mark is UTF-8.
TEST(DisplayRules, AMetaCharsetOfUtf16WithoutAByteOrderMarkReadsAsUtf8) {
  EXPECT_EQ(Read("text/html", "<meta charset=utf-16><p>\xC3\xBC</p>").text, "ü");
  EXPECT_EQ(Read("text/html", "<meta charset=utf-16be>\xC3\xBC").text, "ü");
  EXPECT_EQ(Read("text/html", std::string("\xFF\xFE<\0b\0>\0\xFC\0", 10)).text, "ü");
}

}  // namespace

namespace {

// Text elements keep what looks like tags in them, however deep the page: the nesting cap
// reads them as the parser does.
TEST(DisplayRules, DeepPagesKeepTheTextOfTheirTextElements) {
  std::string deep = "<body>";
  for (int i = 0; i < 100; ++i) deep += "<div>";
  const Case cases[] = {
      {"<xmp></span><b>K12</xmp>", "</span><b>K12"},
      {"<pre><xmp></div></td>K12</XMP></pre>", "</div></td>K12"},
      {"<plaintext></span></div>K12", "</span></div>K12"},
      {"<textarea></span></textarea><p>K12</p>", "K12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Text(deep + c.html), c.text);
  }
}

}  // namespace
