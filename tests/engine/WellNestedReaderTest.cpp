// The reader of plainly nested pages against libxml2: on every page it reads, the same
// text, the same script and style verdicts and the same declared charset; a page it cannot follow
// it must give up on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/OutagePage.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/InnerTextBuilder.h"
#include "platform/html/WellNestedReader.h"
#include "tests/engine/Html5libDocuments.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  bool read = false;  // the reader followed the page
  bool same = true;   // and gave what libxml2 gives
  std::string text, expected;
};

Outcome Compare(std::string_view page) {
  bh::html::HtmlTextParser library(false);
  Outcome outcome;
  outcome.expected = library.parse(page);
  // The page as it came: the reader makes the quirk rewrite's changes itself.
  bh::html::InnerTextBuilder builder;
  outcome.read = bh::html::ReadWellNested(page, builder);
  if (!outcome.read) return outcome;
  outcome.text = builder.finish();
  outcome.same = outcome.text == outcome.expected &&
                 builder.runsScripts() == library.runsScripts() &&
                 builder.stylesMayHide() == library.stylesMayHide() &&
                 builder.declaredCharset() == library.declaredCharset();
  return outcome;
}

struct Reading {
  bh::html::WellNestedReading::Outcome outcome;
  std::string text;
  bool runsScripts;
  bool stylesMayHide;
  std::string charset;
  bool operator==(const Reading&) const = default;
};

// The page read as it would arrive, cut at each of cuts (ascending), then whole.
Reading ReadInPieces(std::string_view page, const std::vector<size_t>& cuts) {
  using Outcome = bh::html::WellNestedReading::Outcome;
  bh::html::InnerTextBuilder builder;
  bh::html::WellNestedReading reading(builder);
  Outcome outcome = Outcome::Waiting;
  for (const size_t cut : cuts) {
    outcome = reading.readOn(page.substr(0, cut), false);
    if (outcome != Outcome::Waiting) break;
  }
  if (outcome == Outcome::Waiting) outcome = reading.readOn(page, true);
  const bool read = outcome == Outcome::Read;
  return {outcome, read ? builder.finish() : std::string(), read && builder.runsScripts(),
          read && builder.stylesMayHide(), read ? builder.declaredCharset() : std::string()};
}

// Whole, and cut once at every place (every 97th on a long page), and in many pieces.
void ExpectTheSameInPieces(std::string_view page) {
  const Reading whole = ReadInPieces(page, {});
  const size_t step = page.size() < 4000 ? 1 : 97;
  std::vector<size_t> all;
  for (size_t cut = 0; cut <= page.size(); cut += step) {
    all.push_back(cut);
    const Reading pieces = ReadInPieces(page, {cut});
    ASSERT_EQ(pieces, whole) << "cut at " << cut << " of " << page.substr(0, 300);
  }
  ASSERT_EQ(ReadInPieces(page, all), whole) << page.substr(0, 300);
}

using bh::test::Slurp;

struct Case {
  const char* html;
  bool read;  // whether the reader follows it
};

// Each construct the reader follows, and beside it the near forms it must give up on.
TEST(WellNestedReader, FollowsPlainMarkupAndGivesUpOnTheRest) {
  const Case cases[] = {
      {"<!DOCTYPE html>\n<!-- c -->\n<html><head><title>A &amp; B</title></head>\n"
       "<body><p>x&nbsp;y &copy; &lt;&gt;&quot;&apos; &reg;&trade;&mdash;&ndash;&hellip;"
       "&laquo;&raquo;&middot;&bull;&deg;&lsquo;&rsquo;&ldquo;&rdquo;&times;&euro;</p></body>"
       "</html>\n",
       true},
      {"<p>&#75;&#x31;&#X32 &#128;&#150;&#0;&#xD800;&#x110000;&#99999999999;&#9;&# &#x; a& b "
       "&=</p>",
       true},
      {"<body><a href='?a=1&b=2&amp;c' title=\"&#x4B;\">K</a><a HREF=x ID=1 id=2>Q</a></body>",
       true},
      {"<body><dialog>A</dialog><dialog open>B</dialog><div popover>C</div><svg viewBox='0 0 1 "
       "1'><title>D</title><desc>E</desc><path d='M0 0'/></svg><object data=x>F</object><embed "
       "src=y><link rel=stylesheet href=z></body>",
       true},
      {"<body><div hidden>A</div><span style='DISPLAY: none'>B</span><p style=\"color:red\">C"
       "</p><span hidden=hidden style=display:none>D</span>E</body>",
       true},
      {"<body><select><option>A</option><option selected>B</option></select> <select><option "
       "label=L>x</option></select><details><summary>S</summary>D</details><details open>"
       "<summary>T</summary>U</details></body>",
       true},
      {"<body><pre>\n a\n  b</pre><pre>&#10;c</pre><table><tr><td>1</td><td>2</td></tr>"
       "<tr><th>3</th></tr></table><td>4</td><td>5</td></body>",
       true},
      {"<body>a<br>b<br/>c<hr><img src=x alt=y>d<input value=v></body>", true},
      {"<body><script>if (a < b && c) x = '</p>';</script><style>p{}</style><script "
       "type=text/template>t</script><noscript>n</noscript>w</body>",
       true},
      {"<body><textarea>a &amp; <b></textarea><title>t</TITLE>x</body>", true},
      {"<BODY><DIV CLASS=A>Up</DIV><my-element>custom</my-element><x:y>ns</x:y></BODY>", true},
      {"<html><head><meta charset=\"windows-1251\"><meta http-equiv=Content-Type "
       "content='text/html; charset=utf-8'></head><body>x</body></html>",
       true},
      // Implied elements, and text and tags above the body.
      {"<meta charset=utf-8><script>s</script><title>t</title>", true},
      {"<meta charset=utf-8><div>the head ends</div>", false},
      {"<title>t</title><p>the head ends</p>", false},
      {"\n  <div>implied</div>", true},
      {"<html>\n<head>\n</head>\n<body>x</body>\n</html>\n", true},
      {"<html><head></head><script>s</script><body>x</body></html>", true},
      {"text first", false},
      {"<html>text in html</html>", false},
      {"<head>text in head</head>", false},
      {"<p>x</p></body>", false},
      // End tags: stray, kept out by priority, closing what is inside.
      {"<body><div><span>a</div>b</span></div>c</body>", true},
      {"<body><table><tr><td><div>a</table>b</div>c</td></tr></table></body>", true},
      {"<body><b>a</i>b</b></body>", true},
      {"<body>a</>b</body>", true},
      // A stray </br> is a <br>, wherever the rewrite before libxml2 makes it one.
      {"<body>a</br>b</BR >c</br/>d</br \f/ >e</body>", true},
      {"</br>a", true},
      {"<body>a</br x>b</body>", false},
      {"<head></br></head>", false},
      {"<body><script>w('</br>')</script><style>p{}</br></style>x</body>", true},
      {"<body><textarea></br></textarea>x</body>", false},
      {"<body><select><option label='a</br>b'>x</option></select></body>", false},
      {"<body><select><option label=a</br>b</option></select></body>", false},
      {"<body>a<!-- </br> -->b</body>", false},
      {"<body>a<!x </br>b</body>", false},
      {"<body>a<!-- </b> -->b<a title='</b>'>c</a></body>", true},
      {"<body>a</1>b</body>", false},
      // Comments and declarations.
      {"<body>a<!-- <p> -- x -->b<!---->c<!----->d<?php x ?>e<!x>f<!DOCTYPE y>g</body>", true},
      {"<body>a<!-->b</body>", false},
      {"<body>a<!--->b</body>", false},
      {"<body>a<!-- x --!> y -->b</body>", false},
      {"<body>a<!-- never ends</body>", false},
      // Start tags that end an open element, or that the parser places otherwise.
      {"<body><p>a<p>b</body>", false},
      {"<body><li>a<li>b</body>", false},
      {"<body><table><tr><td>a<td>b</table></body>", false},
      {"<body><h1>a<h2>b</h2></h1></body>", false},
      {"<body><dl><dt>a<dt>b</dl></body>", false},
      {"<body><a>a<a>b</a></a></body>", false},
      {"<body><p>a<table></table></p></body>", false},
      {"<html><body>a<body>b</body></body></html>", false},
      {"<html><head><head></head></head></html>", false},
      {"<p>a<html>b</html></p>", false},
      // What the reader leaves to the library.
      {"<body><template><p>t</p></template>x</body>", false},
      {"<body><iframe>i</iframe></body>", false},
      {"<body><xmp><b>x</b></xmp></body>", false},
      {"<body>a<wbr>b<source>c</body>", false},
      {"<body><script><!-- document.write('<script></script>') --></script>x</body>", false},
      {"<body>&notit; &amp</body>", false},
      {"<body>AT&T</body>", false},
      {"<body><a title='&foo;'>x</a></body>", false},
      {"<body><a title=&amp>x</a></body>", false},
      {"<body>a<_b>c</body>", false},
      {"<body><a b='1>x</a></body>", false},
      {"<body><a/b>x</a></body>", false},
      {"<body><a \"b\">x</a></body>", false},
      {"<body>a\rb</body>", false},
      {"<body>a<", false},
      {"\xEF\xBB\xBF<body>x</body>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    const Outcome outcome = Compare(c.html);
    ExpectTheSameInPieces(c.html);
    EXPECT_EQ(outcome.read, c.read);
    EXPECT_TRUE(outcome.same) << "read [" << outcome.text << "], libxml2 [" << outcome.expected
                              << "]";
  }
}

// Text runs are scanned many bytes at once and a run without blanks is handed on whole: a
// blank run of every kind at every place of runs of every length, before a tag, a
// reference or the end of the page, with and without room after it for a wide scan.
TEST(WellNestedReader, BlanksAnywhereInARunCollapseAsLibxml2Collapses) {
  const std::string blanks[] = {" ", "  ", "\n", "\t", "\f", " \n\t ", "\x01"};
  const std::string ends[] = {"</td>", "&amp;z</td>", "&#32;z</td>", ""};
  for (const std::string& blank : blanks)
    for (size_t length = 1; length <= 40; ++length)
      for (size_t at = 0; at <= length; ++at)
        for (const std::string& end : ends)
          for (const bool room : {false, true}) {
            const std::string run =
                std::string("abcdefghijklmnopqrstuvwxyz0123456789ABCD").substr(0, at) + blank +
                std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ9876543210abcd").substr(0, length - at);
            const std::string page = "<body><table><tr><td>" + run + end +
                                     (room ? "<b>" + std::string(40, 'x') + "</b>" : "");
            const Outcome outcome = Compare(page);
            ASSERT_TRUE(outcome.read) << page;
            ASSERT_TRUE(outcome.same)
                << page << "\nread [" << outcome.text << "], libxml2 [" << outcome.expected << "]";
          }
}

TEST(WellNestedReader, DeepNestingIsLeftToTheNestingCap) {
  std::string page = "<body>";
  for (int i = 0; i < 50; ++i) page += "<div>";
  EXPECT_TRUE(Compare(page + "x").read);
  for (int i = 0; i < 50; ++i) page += "<span>";
  EXPECT_FALSE(Compare(page + "x").read);
}

TEST(WellNestedReader, ReadsTheBenchPagesAsLibxml2Does) {
  for (const size_t size : {size_t{50'000}, size_t{1'000'000}, size_t{10'000'000}})
    for (const auto page : {&bh::bench::OutagePage, &bh::bench::SectionedOutagePage}) {
      const Outcome outcome = Compare(page(size));
      EXPECT_TRUE(outcome.read) << size;
      EXPECT_TRUE(outcome.same) << size;
    }
  ExpectTheSameInPieces(bh::bench::OutagePage(50'000));
  ExpectTheSameInPieces(bh::bench::SectionedOutagePage(20'000));
  for (const std::string& page :
       {bh::bench::NestedCellsPage(300'000), bh::bench::StrayEndTagsPage(300'000),
        bh::bench::ManyAttributesPage(100'000)})
    EXPECT_TRUE(Compare(page).same) << page.substr(0, 60);
}

// String literals of the test sources and page servers, each a page, and all of a file's
// together as one.
std::vector<std::string> FixturePages() {
  std::vector<std::string> pages;
  const fs::path source = BROWNHORN_SOURCE_DIR;
  for (const char* file : {"tests/engine/HtmlTextTest.cpp", "tests/engine/DisplayRulesTest.cpp",
                           "tests/engine/HtmlTokenizerTest.cpp", "tests/engine/PageCases.h",
                           "tests/engine/page_server.py", "tests/render/fixture_server.py",
                           "tests/e2e/outage_site.py"}) {
    const std::string text = Slurp(source / file);
    std::string all;
    for (size_t at = text.find('"'); at != std::string::npos;) {
      size_t end = at + 1;
      while (end < text.size() && text[end] != '"' && text[end] != '\n')
        end += text[end] == '\\' ? 2 : 1;
      if (end >= text.size()) break;
      const std::string literal = text.substr(at + 1, end - at - 1);
      if (literal.find('<') != std::string::npos) {
        pages.push_back(literal);
        all += literal;
      }
      at = text.find('"', end + 1);
    }
    pages.push_back(all);
  }
  for (const auto& entry : fs::directory_iterator(source / "tests/fuzz/corpus/page_text"))
    pages.push_back(Slurp(entry.path()));
  return pages;
}

TEST(WellNestedReader, ReadsTheFixturePagesAsLibxml2Does) {
  size_t read = 0;
  const auto pages = FixturePages();
  for (const std::string& page : pages) {
    const Outcome outcome = Compare(page);
    ExpectTheSameInPieces(page);
    read += outcome.read ? 1 : 0;
    EXPECT_TRUE(outcome.same) << page << "\nread [" << outcome.text << "], libxml2 ["
                              << outcome.expected << "]";
  }
  std::cout << "read " << read << " of " << pages.size() << " fixture pages\n";
}

TEST(WellNestedReader, ReadsTheTreeConstructionDocumentsAsLibxml2Does) {
  const auto documents = bh::test::TreeConstructionDocuments();
  if (documents.empty()) GTEST_SKIP() << "no html5lib-tests at " << bh::test::Html5libFolder();
  size_t read = 0;
  for (const auto& [file, data] : documents) {
    const Outcome outcome = Compare(data);
    ExpectTheSameInPieces(data);
    read += outcome.read ? 1 : 0;
    EXPECT_TRUE(outcome.same) << file << ": " << data << "\nread [" << outcome.text
                              << "], libxml2 [" << outcome.expected << "]";
  }
  std::cout << "read " << read << " of " << documents.size() << " tree-construction documents\n";
}

}  // namespace
