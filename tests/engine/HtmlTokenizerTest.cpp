#include <gtest/gtest.h>

#include "platform/html/DocumentBuilder.h"
#include "platform/html/PageTextDocument.h"

namespace {

std::string TextOf(std::string_view html) {
  auto document = bh::html::DocumentBuilder::Build("text/html; charset=utf-8", html);
  return bh::ToUtf8(dynamic_cast<bh::html::PageTextDocument&>(*document).text());
}

struct TokenCase {
  const char* html;
  const char* text;  // as a browser displays it
};

// Markup that an HTML4 tokenizer shows as text, or reads otherwise than a browser does: each
// a false or a missed alert on a real page.
TEST(HtmlTokenizer, ReadsMarkupAsABrowserTokenizesIt) {
  const TokenCase cases[] = {
      // A script ends only at its own end tag, whatever markup it builds.
      {"<table><tr><td><script>h += '</td><td>K12';</script>Q9", "Q9"},
      {"<p>a<script>x = '</p>K12'</script>Q9", "aQ9"},
      {"<p><script>if (a</b) K12()</script>Q9", "Q9"},
      {"<div><script>$('#x').html('<span>'+a+'</span>K12');</script>Q9</div>", "Q9"},
      {"<style>p:after { content: '</p>K12' }</style>Q9", "Q9"},
      // Processing instructions, such as PHP source a server failed to run, are comments.
      {"<? mysql_connect(K12) ?>Q9", "Q9"},
      {"<?= $K12 ?>Q9", "Q9"},
      {"<?php mysql_connect('db', 'K12'); ?>Q9", "Q9"},
      // CDATA outside foreign content is a comment up to its first '>'.
      {"<![CDATA[K12]]>Q9", "Q9"},
      {"<div><![CDATA[x > K12]]></div>", "K12]]>"},
      // Named references without a semicolon, and upper-case &AMP;.
      {"K&ampQ &AMP; &lt3 &gt &copy2026", "K&Q & <3 > \u00A92026"},
      {"&notit; &noti &Amp; &ampx;", "\u00ACit; \u00ACi &Amp; &x;"},
      {"<a href='?a=1&copy=2'>&#x4B;&#49;2</a>", "K12"},
      // Empty and abrupt comments end where a browser ends them.
      {"<!-->K12", "K12"},
      {"<!--->K12", "K12"},
      {"a<!-- x --!>b", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(TextOf(c.html), c.text);
  }
}

}  // namespace
