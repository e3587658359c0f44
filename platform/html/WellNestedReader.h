#pragma once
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

}  // namespace bh::html
