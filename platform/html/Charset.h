#pragma once
// Character set labels as web pages and servers write them.
#include <cstddef>
#include <string>
#include <string_view>

namespace bh::html {

inline constexpr char kUtf8[] = "utf-8";
inline constexpr char kWindows1252[] = "windows-1252";
inline constexpr char kUtf16Le[] = "utf-16le";
inline constexpr char kUtf16Be[] = "utf-16be";
inline constexpr char kUserDefined[] = "x-user-defined";

// The decoder's name for a label, or empty for a label browsers do not accept. Latin-1
// and ASCII labels mean Windows-1252, as in browsers.
std::string CanonicalCharset(std::string_view label);
// The charset parameter of a Content-Type value, or empty.
std::string ContentTypeCharset(std::string_view contentType);
// The media type of a Content-Type value, lower case and without parameters.
std::string MediaType(std::string_view contentType);
// The charset a byte-order mark names, with the mark's length; empty without one.
std::string BomCharset(std::string_view head, size_t& bomLength);

}  // namespace bh::html
