#pragma once
#include <string>
#include <string_view>

namespace bh::html {

// How far into a page its own charset declaration is looked for, as browsers do.
inline constexpr size_t kMetaPrescanBytes = 1024;

// The charset a <meta> element in head declares (charset="..." or an http-equiv
// Content-Type), as written, or empty.
std::string MetaCharset(std::string_view head);

// The charset one <meta> element declares, from its attributes (name, value, ..., nullptr;
// may be nullptr), as written, or empty.
std::string DeclaredCharset(const char* const* attrs);

}  // namespace bh::html
