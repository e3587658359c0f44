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
#include "platform/html/ByteScan.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/InnerTextBuilder.h"
#include "platform/html/WellNestedReader.h"
#include "tests/engine/Html5libDocuments.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  bool read = false;  // the reader followed the page
  bh::html::GaveUp gaveUp;
  bool same = true;  // and gave what libxml2 gives
  std::string text, expected;
};

Outcome Compare(std::string_view page) {
  bh::html::HtmlTextParser library(false);
  Outcome outcome;
  outcome.expected = library.parse(page);
  // The page as it came: the reader makes the quirk rewrite's changes itself.
  bh::html::InnerTextBuilder builder;
  outcome.read = bh::html::ReadWellNested(page, builder, &outcome.gaveUp);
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
  bh::html::Reason why;  // given up on the same construct however the page was cut
  size_t at;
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
  return {outcome,
          read ? builder.finish() : std::string(),
          read && builder.runsScripts(),
          read && builder.stylesMayHide(),
          read ? builder.declaredCharset() : std::string(),
          reading.gaveUp().why,
          reading.gaveUp().at};
}

// Whole, and cut once at every place (every 97th on a long page), and in many pieces.
void ExpectTheSameInPieces(std::string_view page) {
  // The reference for all the readings below: no cuts, hence a single call with the full page and
  // its end known.
  const Reading whole = ReadInPieces(page, {});
  // Every cut reads the page again from the start, so the cost grows with the square of the
  // length. A page of 50,000 bytes gets 516 cuts at step 97 instead of 50,001. The step is odd, so
  // the cuts do not keep to even offsets.
  const size_t step = page.size() < 4000 ? 1 : 97;
  std::vector<size_t> all;
  // Cut 0 hands over an empty prefix first. With step 1 the last cut equals the page size: the
  // reading then has every byte but is not yet told that the page is over.
  for (size_t cut = 0; cut <= page.size(); cut += step) {
    all.push_back(cut);
    const Reading pieces = ReadInPieces(page, {cut});
    // A fatal assertion leaves this function only. The calling test carries on with its next check
    // or page, so one bad page does not hide the others.
    ASSERT_EQ(pieces, whole) << "cut at " << cut << " of " << page.substr(0, 300);
  }
  // One reading resumed at all the cuts in turn. It catches state that survives a single
  // interruption but goes wrong when carried over many of them.
  ASSERT_EQ(ReadInPieces(page, all), whole) << page.substr(0, 300);
}

using bh::test::Slurp;

using R = bh::html::Reason;

struct Case {
  const char* html;
  R why;  // None: the reader follows it
};

// Each construct the reader follows, and beside it the near forms it must give up on.
TEST(WellNestedReader, FollowsPlainMarkupAndGivesUpOnTheRest) {
  const Case cases[] = {
      {"<!DOCTYPE html>\n<!-- c -->\n<html><head><title>A &amp; B</title></head>\n"
       "<body><p>x&nbsp;y &copy; &lt;&gt;&quot;&apos; &reg;&trade;&mdash;&ndash;&hellip;"
       "&laquo;&raquo;&middot;&bull;&deg;&lsquo;&rsquo;&ldquo;&rdquo;&times;&euro;</p></body>"
       "</html>\n",
       R::None},
      {"<p>&#75;&#x31;&#X32 &#128;&#150;&#0;&#xD800;&#x110000;&#99999999999;&#9;&# &#x; a& b "
       "&=</p>",
       R::None},
      {"<body><a href='?a=1&b=2&amp;c' title=\"&#x4B;\">K</a><a HREF=x ID=1 id=2>Q</a></body>",
       R::None},
      {"<body><dialog>A</dialog><dialog open>B</dialog><div popover>C</div><svg viewBox='0 0 1 "
       "1'><title>D</title><desc>E</desc><path d='M0 0'/></svg><object data=x>F</object><embed "
       "src=y><link rel=stylesheet href=z></body>",
       R::None},
      {"<body><div hidden>A</div><span style='DISPLAY: none'>B</span><p style=\"color:red\">C"
       "</p><span hidden=hidden style=display:none>D</span>E</body>",
       R::None},
      {"<body><select><option>A</option><option selected>B</option></select> <select><option "
       "label=L>x</option></select><details><summary>S</summary>D</details><details open>"
       "<summary>T</summary>U</details></body>",
       R::None},
      {"<body><pre>\n a\n  b</pre><pre>&#10;c</pre><table><tr><td>1</td><td>2</td></tr>"
       "<tr><th>3</th></tr></table><td>4</td><td>5</td></body>",
       R::None},
      {"<body>a<br>b<br/>c<hr><img src=x alt=y>d<input value=v></body>", R::None},
      {"<body><script>if (a < b && c) x = '</p>';</script><style>p{}</style><script "
       "type=text/template>t</script><noscript>n</noscript>w</body>",
       R::None},
      {"<body><textarea>a &amp; <b></textarea><title>t</TITLE>x</body>", R::None},
      {"<BODY><DIV CLASS=A>Up</DIV><my-element>custom</my-element><x:y>ns</x:y></BODY>", R::None},
      {"<html><head><meta charset=\"windows-1251\"><meta http-equiv=Content-Type "
       "content='text/html; charset=utf-8'></head><body>x</body></html>",
       R::None},
      // Implied elements, and text and tags above the body.
      {"<meta charset=utf-8><script>s</script><title>t</title>", R::None},
      {"<meta charset=utf-8><div>the head ends</div>", R::EndsOpenElement},
      {"<title>t</title><p>the head ends</p>", R::EndsOpenElement},
      {"\n  <div>implied</div>", R::None},
      {"<html>\n<head>\n</head>\n<body>x</body>\n</html>\n", R::None},
      {"<html><head></head><script>s</script><body>x</body></html>", R::None},
      {"text first", R::TextAboveBody},
      {"<html>text in html</html>", R::TextAboveBody},
      {"<head>text in head</head>", R::TextAboveBody},
      {"<p>x</p></body>", R::EndOfImplied},
      // End tags: stray, kept out by priority, closing what is inside.
      {"<body><div><span>a</div>b</span></div>c</body>", R::None},
      {"<body><table><tr><td><div>a</table>b</div>c</td></tr></table></body>", R::None},
      {"<body><b>a</i>b</b></body>", R::None},
      {"<body>a</>b</body>", R::None},
      // A stray </br> is a <br>, wherever the rewrite before libxml2 makes it one.
      {"<body>a</br>b</BR >c</br/>d</br \f/ >e</body>", R::None},
      {"</br>a", R::None},
      {"<body>a</br x>b</body>", R::OddEndTag},
      {"<head></br></head>", R::EndsOpenElement},
      {"<body><script>w('</br>')</script><style>p{}</br></style>x</body>", R::None},
      {"<body><textarea></br></textarea>x</body>", R::BrInside},
      {"<body><select><option label='a</br>b'>x</option></select></body>", R::BrInside},
      {"<body><select><option label=a</br>b</option></select></body>", R::BrInside},
      {"<body>a<!-- </br> -->b</body>", R::BrInside},
      {"<body>a<!x </br>b</body>", R::BrInside},
      {"<body>a<!-- </b> -->b<a title='</b>'>c</a></body>", R::None},
      {"<body>a</1>b</body>", R::OddEndTag},
      // Comments and declarations.
      {"<body>a<!-- <p> -- x -->b<!---->c<!----->d<?php x ?>e<!x>f<!DOCTYPE y>g</body>", R::None},
      {"<body>a<!-->b</body>", R::OddComment},
      {"<body>a<!--->b</body>", R::OddComment},
      {"<body>a<!-- x --!> y -->b</body>", R::OddComment},
      {"<body>a<!-- never ends</body>", R::CutShort},
      // Start tags that end an open element, or that the parser places otherwise.
      {"<body><p>a<p>b</body>", R::EndsOpenElement},
      {"<body><li>a<li>b</body>", R::EndsOpenElement},
      {"<body><table><tr><td>a<td>b</table></body>", R::EndsOpenElement},
      {"<body><h1>a<h2>b</h2></h1></body>", R::EndsOpenElement},
      {"<body><dl><dt>a<dt>b</dl></body>", R::EndsOpenElement},
      {"<body><a>a<a>b</a></a></body>", R::EndsOpenElement},
      {"<body><p>a<table></table></p></body>", R::EndsOpenElement},
      {"<html><body>a<body>b</body></body></html>", R::MisplacedTop},
      {"<html><head><head></head></head></html>", R::MisplacedTop},
      {"<p>a<html>b</html></p>", R::MisplacedTop},
      // What the reader leaves to the library.
      {"<body><template><p>t</p></template>x</body>", R::OtherElement},
      {"<body><iframe>i</iframe></body>", R::OtherElement},
      {"<body><xmp><b>x</b></xmp></body>", R::OtherElement},
      {"<body>a<wbr>b<source>c</body>", R::OtherElement},
      {"<body><script><!-- document.write('<script></script>') --></script>x</body>",
       R::CommentInScript},
      {"<body>&notit; &amp</body>", R::UnsureReference},
      {"<body>AT&T</body>", R::UnsureReference},
      {"<body><a title='&foo;'>x</a></body>", R::UnsureReference},
      {"<body><a title=&amp>x</a></body>", R::UnsureReference},
      {"<body>a<_b>c</body>", R::OddTagStart},
      {"<body><a b='1>x</a></body>", R::CutShort},
      {"<body><a/b>x</a></body>", R::OddTag},
      {"<body><a \"b\">x</a></body>", R::OddTag},
      {"<body>a\rb</body>", R::ControlByte},
      {"<body>a<", R::CutShort},
      {"\xEF\xBB\xBF<body>x</body>", R::ByteOrderMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    const Outcome outcome = Compare(c.html);
    ExpectTheSameInPieces(c.html);
    EXPECT_EQ(outcome.read, c.why == R::None);
    EXPECT_EQ(outcome.gaveUp.why, c.why)
        << bh::html::Describe(outcome.gaveUp.why) << " at " << outcome.gaveUp.at;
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

// The sixteen-byte scan for the end of a text run against the plain loop: every byte value
// at every place in and across a block, alone or before a stop, from and to places that
// cut the blocks otherwise.
TEST(WellNestedReader, TextRunScanFindsWhatThePlainLoopFinds) {
  for (int value = 0; value < 256; ++value)
    for (size_t at = 0; at < 35; ++at)
      for (const bool stopAfter : {false, true}) {
        std::string run(35, 'x');
        run[at] = static_cast<char>(value);
        if (stopAfter && at + 1 < run.size()) run[at + 1] = '&';
        for (size_t from = 0; from < 3; ++from)
          for (const size_t end : {run.size(), run.size() - 1, at, at + 1}) {
            if (end < from || end > run.size()) continue;
            bool wideBlank = false, plainBlank = false;
            const size_t wide = bh::html::NextTextStop<true>(run.data(), from, end, wideBlank);
            const size_t plain = bh::html::NextTextStop<false>(run.data(), from, end, plainBlank);
            ASSERT_EQ(wide, plain) << value << " at " << at << " from " << from << " to " << end;
            ASSERT_EQ(wideBlank, plainBlank)
                << value << " at " << at << " from " << from << " to " << end;
          }
      }
}

// The limit is only bracketed, not pinned: 50 open elements inside the body are read, 100 are not.
// None of them is closed, so the first half also shows that elements still open at the end of a
// page do not stop the reader.
TEST(WellNestedReader, DeepNestingIsLeftToTheNestingCap) {
  std::string page = "<body>";
  for (int i = 0; i < 50; ++i) page += "<div>";
  EXPECT_TRUE(Compare(page + "x").read);
  // Added to the same string, so the spans sit inside the 50 divs and bring the depth to 100. The
  // "x" went onto temporary copies and is not part of page.
  for (int i = 0; i < 50; ++i) page += "<span>";
  EXPECT_FALSE(Compare(page + "x").read);
}

// What the reader leaves to the nesting cap and the parser's limits, and where it says the
// construct starts.
TEST(WellNestedReader, NamesWhatItGaveUpOnAndWhere) {
  std::string deep = "<body>";
  for (int i = 0; i < 58; ++i) deep += "<b>";
  std::string attributes = "<body><a";
  for (int i = 0; i < 201; ++i) attributes += " a" + std::to_string(i);
  const struct {
    std::string html;
    R why;
    size_t at;
  } cases[] = {
      {deep + "<i>x", R::Deep, deep.size()},
      {attributes + ">x</a>", R::ManyAttributes, 6},
      {"<body>a<" + std::string(91, 'q') + ">b", R::LongName, 7},
      {"<body>a<b " + std::string(91, 'q') + "=1>b", R::LongName, 7},
      {"<body>a</" + std::string(91, 'q') + ">b", R::LongName, 7},
      {"<body>a<!" + std::string(1000, 'x') + ">b", R::Long, 7},
      {"<!DOCTYPE html><body><ul><li>a<li>b</ul>", R::EndsOpenElement, 30},
      {"<body>\nab &amp; c&d.</body>", R::UnsureReference, 6},
      {"<body><a title=x\fy>q</a></body>", R::OddTag, 6},
      {"<body>ok</body>", R::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html.substr(0, 80));
    const Outcome outcome = Compare(c.html);
    EXPECT_EQ(outcome.gaveUp.why, c.why) << bh::html::Describe(outcome.gaveUp.why);
    EXPECT_EQ(outcome.gaveUp.at, c.at);
    EXPECT_TRUE(outcome.same);
    ExpectTheSameInPieces(c.html);
  }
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
  // A macro that the build must define as the root of the source tree; the paths below are
  // relative to it.
  const fs::path source = BROWNHORN_SOURCE_DIR;
  for (const char* file : {"tests/engine/HtmlTextTest.cpp", "tests/engine/DisplayRulesTest.cpp",
                           "tests/engine/HtmlTokenizerTest.cpp", "tests/engine/PageCases.h",
                           "tests/engine/page_server.py", "tests/render/fixture_server.py",
                           "tests/e2e/outage_site.py"}) {
    const std::string text = Slurp(source / file);
    std::string all;
    for (size_t at = text.find('"'); at != std::string::npos;) {
      size_t end = at + 1;
      // A backslash skips the character after it, so an escaped quote does not end the literal: in
      // "a\"b" the scan steps over a, then over the pair, then b, and stops at the last quote. A
      // line end also stops it, so a stray quote spoils no more than its own line.
      while (end < text.size() && text[end] != '"' && text[end] != '\n')
        end += text[end] == '\\' ? 2 : 1;
      // The end can land one past the text when a backslash is its last character, hence the >=
      // here. A literal still open at the end of the file is dropped.
      if (end >= text.size()) break;
      const std::string literal = text.substr(at + 1, end - at - 1);
      // Escapes stay as they are written in the source, so \n reaches the parsers as a backslash
      // and an n. Literals without a < are mostly names and messages, not markup, and are passed
      // over.
      if (literal.find('<') != std::string::npos) {
        pages.push_back(literal);
        all += literal;
      }
      at = text.find('"', end + 1);
    }
    // Joined with nothing in between, so an element left open by one literal runs on into the
    // next, which gives nesting that no single fixture has.
    pages.push_back(all);
  }
  // The iterator throws if the folder does not exist, which fails the calling test instead of
  // quietly testing less. The order of the entries is unspecified, so nothing may depend on it.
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
    // Every way of giving up has its reason.
    EXPECT_EQ(outcome.read, outcome.gaveUp.why == R::None);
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
    // Every way of giving up has its reason.
    EXPECT_EQ(outcome.read, outcome.gaveUp.why == R::None);
    EXPECT_TRUE(outcome.same) << file << ": " << data << "\nread [" << outcome.text
                              << "], libxml2 [" << outcome.expected << "]";
  }
  std::cout << "read " << read << " of " << documents.size() << " tree-construction documents\n";
}

}  // namespace
