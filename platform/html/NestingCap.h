#pragma once
#include <string>
#include <string_view>

namespace bh::html {

// Browsers put an element that would nest deeper than a few hundred levels beside its
// parent instead; libxml2 nests it, and then walks its open elements for end tags, so
// that a page of deep nesting and stray end tags takes quadratic time. Here start tags
// beyond that depth are left out (their content stays, flat), and on deeply nested pages
// so are the end tags the parser would ignore: every tag then costs bounded work. The
// open elements are followed as libxml2 builds them, closely but not exactly, so a page
// that never nests deeply is left as it is. A tag of hundreds of attributes keeps only
// those that change the text beyond the first few hundred, as libxml2 compares each with
// all before it. False, with out untouched, when nothing changes.
bool CapNesting(std::string_view utf8, std::string& out);

// The depth beyond which start tags are left out.
inline constexpr size_t kMaxNesting = 512;

}  // namespace bh::html
