#pragma once
#include <memory>
#include <string_view>

#include "platform/html/InnerTextBuilder.h"

namespace bh::html {

// Feeds builder, for a page of plainly nested markup, the very events libxml2 gives it for
// that page once the quirk rewrite and the nesting cap have passed over it, in a fraction
// of the time. It reads only what it can follow exactly: a start tag that would end an
// open element, an end tag of an element the parser implied, a reference outside a short
// list, an unusual comment or tag, deep nesting, a template and some rarer elements make it
// give up. False then, and the builder, fed part of the page, must be thrown away. Valid
// UTF-8 only.
bool ReadWellNested(std::string_view utf8, InnerTextBuilder& builder);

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

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
};

}  // namespace bh::html
