#include "platform/html/Charset.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>

namespace bh::html {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

std::string_view Trim(std::string_view s) {
  const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string CanonicalCharset(std::string_view label) {
  const std::string l = Lower(Trim(label));
  if (l.empty() || l.size() > 64) return {};
  static constexpr std::array<std::string_view, 4> utf8 = {"utf-8", "utf8", "unicode-1-1-utf-8",
                                                            "x-unicode20utf8"};
  static constexpr std::array<std::string_view, 14> w1252 = {
      "windows-1252", "cp1252",   "x-cp1252", "iso-8859-1", "iso8859-1",  "iso_8859-1", "latin1",
      "l1",           "us-ascii", "ascii",    "ansi_x3.4-1968", "cp819", "ibm819",  "iso-ir-100"};
  if (std::find(utf8.begin(), utf8.end(), l) != utf8.end()) return kUtf8;
  if (std::find(w1252.begin(), w1252.end(), l) != w1252.end()) return kWindows1252;
  if (l == "utf-16" || l == "utf-16le" || l == "unicode") return kUtf16Le;
  if (l == "utf-16be") return kUtf16Be;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(l.c_str(), &status);
  if (converter != nullptr) ucnv_close(converter);
  return U_SUCCESS(status) && converter != nullptr ? l : std::string();
}

std::string ContentTypeCharset(std::string_view contentType) {
  const std::string ct = Lower(contentType);
  size_t at = 0;
  while ((at = ct.find("charset", at)) != std::string::npos) {
    size_t i = at + 7;
    at = i;
    while (i < ct.size() && (ct[i] == ' ' || ct[i] == '\t')) ++i;
    if (i >= ct.size() || ct[i] != '=') continue;
    ++i;
    while (i < ct.size() && (ct[i] == ' ' || ct[i] == '\t')) ++i;
    const bool quoted = i < ct.size() && (ct[i] == '"' || ct[i] == '\'');
    const char quote = quoted ? ct[i++] : ';';
    size_t end = i;
    while (end < ct.size() && ct[end] != quote && (quoted || (ct[end] != ' ' && ct[end] != ','))) ++end;
    return std::string(Trim(std::string_view(ct).substr(i, end - i)));
  }
  return {};
}

std::string MediaType(std::string_view contentType) {
  return Lower(Trim(contentType.substr(0, contentType.find(';'))));
}

std::string BomCharset(std::string_view head, size_t& bomLength) {
  bomLength = 0;
  if (head.substr(0, 3) == "\xEF\xBB\xBF") return bomLength = 3, kUtf8;
  if (head.substr(0, 2) == "\xFF\xFE") return bomLength = 2, kUtf16Le;
  if (head.substr(0, 2) == "\xFE\xFF") return bomLength = 2, kUtf16Be;
  return {};
}

}  // namespace bh::html
