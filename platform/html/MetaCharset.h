#pragma once
#include <string>
#include <string_view>

namespace bh::html {

// How far into a page its own charset declaration is looked for, as browsers do.
inline constexpr size_t kMetaPrescanBytes = 1024;

// The charset a <meta> element in head declares (charset="..." or an http-equiv
// Content-Type), as written, or empty.
std::string MetaCharset(std::string_view head);

}  // namespace bh::html
