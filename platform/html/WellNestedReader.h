#pragma once
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/html/InnerTextBuilder.h"

namespace bh::html {

// Why the reader left a page to libxml2: the first construct of it that it cannot follow.
enum class Reason : uint8_t {
  None,
  ByteOrderMark,    // one the decoder left in the text
  CutShort,         // the whole page ends inside a tag, comment or raw text
  TextAboveBody,    // text where the parser implies a body or leaves the head
  ControlByte,      // a NUL or carriage return
  UnsureReference,  // a named reference outside the short list, or one without ';'
  OddComment,       // <!-->, <!---> or --!>: the nesting cap ends them otherwise
  Long,             // a comment or declaration beyond the parser's limits
  BrInside,         // a </br> where the quirk rewrite changes what it is inside
  OddTagStart,      // '<' before '_', ':' or '.'
  LongName,         // a tag or attribute name the parser cuts
  OddTag,           // a lone '/', an odd attribute name, a form feed after a name...
  OtherElement,     // frames, template, xmp and the like
  EndsOpenElement,  // a start tag that ends the open element before it: <p>a<p>
  Deep,             // nesting that the nesting cap may reach
  ManyAttributes,   // beyond what the nesting cap leaves alone
  MisplacedTop,     // a second body, a head not at the top, an html inside
  CommentInScript,  // "<!--" in a script, which may then hold its own end tag
  OddEndTag,        // "</1", "</a b>", "</br x>"
  EndOfImplied,     // the end tag of an element the parser implied
};
// A few words for a person reading a diagnostic.
std::string_view Describe(Reason reason);

// Why, and the byte offset of the construct in the page given to the reader.
struct GaveUp {
  Reason why = Reason::None;
  size_t at = 0;
};

// Feeds builder, for a page of plainly nested markup, the very events libxml2 gives it for
// that page once the quirk rewrite and the nesting cap have passed over it, in a fraction
// of the time. It reads only what it can follow exactly: a start tag that would end an
// open element, an end tag of an element the parser implied, a reference outside a short
// list, an unusual comment or tag, deep nesting, a template and some rarer elements make it
// give up. False then, and the builder, fed part of the page, must be thrown away. Valid
// UTF-8 only. why, if given, is set when it gives up.
bool ReadWellNested(std::string_view utf8, InnerTextBuilder& builder, GaveUp* why = nullptr);

// ReadWellNested on a page read as it arrives: each call is given more of the same page, in
// the same place, and the last one all of it. The builder gets the events it would get
// from the whole page at once.
class WellNestedReading final {
 public:
  enum class Outcome { Read, GaveUp, Waiting };
  explicit WellNestedReading(InnerTextBuilder& builder);
  ~WellNestedReading();
  WellNestedReading(const WellNestedReading&) = delete;
  WellNestedReading& operator=(const WellNestedReading&) = delete;

  // Waiting only short of the whole page; after GaveUp, no more calls.
  Outcome readOn(std::string_view page, bool whole);
  // After GaveUp, why.
  GaveUp gaveUp() const;

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
};

}  // namespace bh::html
