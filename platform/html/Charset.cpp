#include "platform/html/Charset.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <utility>

namespace bh::html {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return out;
}

std::string_view Trim(std::string_view s) {
  const auto ws = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
  };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string CanonicalCharset(std::string_view label) {
  // The labels browsers accept, each with the decoder that reads it; a label not here
  // (UTF-7, SCSU, BOCU-1, UTF-32 ...) is refused as browsers refuse it. Labels of the
  // "replacement" decoder are refused too, so such a page is read as the fallback.
  static constexpr auto kLabels = std::to_array<std::pair<std::string_view, std::string_view>>({
      {"866", "ibm866"},
      {"ansi_x3.4-1968", "windows-1252"},
      {"arabic", "iso-8859-6"},
      {"ascii", "windows-1252"},
      {"asmo-708", "iso-8859-6"},
      {"big5", "big5-hkscs"},
      {"big5-hkscs", "big5-hkscs"},
      {"chinese", "gb18030"},
      {"cn-big5", "big5-hkscs"},
      {"cp1250", "windows-1250"},
      {"cp1251", "windows-1251"},
      {"cp1252", "windows-1252"},
      {"cp1253", "windows-1253"},
      {"cp1254", "windows-1254"},
      {"cp1255", "windows-1255"},
      {"cp1256", "windows-1256"},
      {"cp1257", "windows-1257"},
      {"cp1258", "windows-1258"},
      {"cp819", "windows-1252"},
      {"cp866", "ibm866"},
      {"csbig5", "big5-hkscs"},
      {"cseuckr", "windows-949"},
      {"cseucpkdfmtjapanese", "euc-jp"},
      {"csgb2312", "gb18030"},
      {"csibm866", "ibm866"},
      {"csiso2022jp", "iso-2022-jp"},
      {"csiso58gb231280", "gb18030"},
      {"csiso88596e", "iso-8859-6"},
      {"csiso88596i", "iso-8859-6"},
      {"csiso88598e", "iso-8859-8"},
      {"csiso88598i", "iso-8859-8"},
      {"csisolatin1", "windows-1252"},
      {"csisolatin2", "iso-8859-2"},
      {"csisolatin3", "iso-8859-3"},
      {"csisolatin4", "iso-8859-4"},
      {"csisolatin5", "windows-1254"},
      {"csisolatin6", "iso-8859-10"},
      {"csisolatin9", "iso-8859-15"},
      {"csisolatinarabic", "iso-8859-6"},
      {"csisolatincyrillic", "iso-8859-5"},
      {"csisolatingreek", "iso-8859-7"},
      {"csisolatinhebrew", "iso-8859-8"},
      {"cskoi8r", "koi8-r"},
      {"csksc56011987", "windows-949"},
      {"csmacintosh", "macintosh"},
      {"csshiftjis", "windows-31j"},
      {"csunicode", "utf-16le"},
      {"cyrillic", "iso-8859-5"},
      {"dos-874", "windows-874"},
      {"ecma-114", "iso-8859-6"},
      {"ecma-118", "iso-8859-7"},
      {"elot_928", "iso-8859-7"},
      {"euc-jp", "euc-jp"},
      {"euc-kr", "windows-949"},
      {"gb18030", "gb18030"},
      {"gb2312", "gb18030"},
      {"gb_2312", "gb18030"},
      {"gb_2312-80", "gb18030"},
      {"gbk", "gb18030"},
      {"greek", "iso-8859-7"},
      {"greek8", "iso-8859-7"},
      {"hebrew", "iso-8859-8"},
      {"ibm819", "windows-1252"},
      {"ibm866", "ibm866"},
      {"iso-10646-ucs-2", "utf-16le"},
      {"iso-2022-jp", "iso-2022-jp"},
      {"iso-8859-1", "windows-1252"},
      {"iso-8859-10", "iso-8859-10"},
      {"iso-8859-11", "windows-874"},
      {"iso-8859-13", "iso-8859-13"},
      {"iso-8859-14", "iso-8859-14"},
      {"iso-8859-15", "iso-8859-15"},
      {"iso-8859-16", "iso-8859-16"},
      {"iso-8859-2", "iso-8859-2"},
      {"iso-8859-3", "iso-8859-3"},
      {"iso-8859-4", "iso-8859-4"},
      {"iso-8859-5", "iso-8859-5"},
      {"iso-8859-6", "iso-8859-6"},
      {"iso-8859-6-e", "iso-8859-6"},
      {"iso-8859-6-i", "iso-8859-6"},
      {"iso-8859-7", "iso-8859-7"},
      {"iso-8859-8", "iso-8859-8"},
      {"iso-8859-8-e", "iso-8859-8"},
      {"iso-8859-8-i", "iso-8859-8"},
      {"iso-8859-9", "windows-1254"},
      {"iso-ir-100", "windows-1252"},
      {"iso-ir-101", "iso-8859-2"},
      {"iso-ir-109", "iso-8859-3"},
      {"iso-ir-110", "iso-8859-4"},
      {"iso-ir-126", "iso-8859-7"},
      {"iso-ir-127", "iso-8859-6"},
      {"iso-ir-138", "iso-8859-8"},
      {"iso-ir-144", "iso-8859-5"},
      {"iso-ir-148", "windows-1254"},
      {"iso-ir-149", "windows-949"},
      {"iso-ir-157", "iso-8859-10"},
      {"iso-ir-58", "gb18030"},
      {"iso8859-1", "windows-1252"},
      {"iso8859-10", "iso-8859-10"},
      {"iso8859-11", "windows-874"},
      {"iso8859-13", "iso-8859-13"},
      {"iso8859-14", "iso-8859-14"},
      {"iso8859-15", "iso-8859-15"},
      {"iso8859-2", "iso-8859-2"},
      {"iso8859-3", "iso-8859-3"},
      {"iso8859-4", "iso-8859-4"},
      {"iso8859-5", "iso-8859-5"},
      {"iso8859-6", "iso-8859-6"},
      {"iso8859-7", "iso-8859-7"},
      {"iso8859-8", "iso-8859-8"},
      {"iso8859-9", "windows-1254"},
      {"iso88591", "windows-1252"},
      {"iso885910", "iso-8859-10"},
      {"iso885911", "windows-874"},
      {"iso885913", "iso-8859-13"},
      {"iso885914", "iso-8859-14"},
      {"iso885915", "iso-8859-15"},
      {"iso88592", "iso-8859-2"},
      {"iso88593", "iso-8859-3"},
      {"iso88594", "iso-8859-4"},
      {"iso88595", "iso-8859-5"},
      {"iso88596", "iso-8859-6"},
      {"iso88597", "iso-8859-7"},
      {"iso88598", "iso-8859-8"},
      {"iso88599", "windows-1254"},
      {"iso_8859-1", "windows-1252"},
      {"iso_8859-15", "iso-8859-15"},
      {"iso_8859-1:1987", "windows-1252"},
      {"iso_8859-2", "iso-8859-2"},
      {"iso_8859-2:1987", "iso-8859-2"},
      {"iso_8859-3", "iso-8859-3"},
      {"iso_8859-3:1988", "iso-8859-3"},
      {"iso_8859-4", "iso-8859-4"},
      {"iso_8859-4:1988", "iso-8859-4"},
      {"iso_8859-5", "iso-8859-5"},
      {"iso_8859-5:1988", "iso-8859-5"},
      {"iso_8859-6", "iso-8859-6"},
      {"iso_8859-6:1987", "iso-8859-6"},
      {"iso_8859-7", "iso-8859-7"},
      {"iso_8859-7:1987", "iso-8859-7"},
      {"iso_8859-8", "iso-8859-8"},
      {"iso_8859-8:1988", "iso-8859-8"},
      {"iso_8859-9", "windows-1254"},
      {"iso_8859-9:1989", "windows-1254"},
      {"koi", "koi8-r"},
      {"koi8", "koi8-r"},
      {"koi8-r", "koi8-r"},
      {"koi8-ru", "koi8-u"},
      {"koi8-u", "koi8-u"},
      {"koi8_r", "koi8-r"},
      {"korean", "windows-949"},
      {"ks_c_5601-1987", "windows-949"},
      {"ks_c_5601-1989", "windows-949"},
      {"ksc5601", "windows-949"},
      {"ksc_5601", "windows-949"},
      {"l1", "windows-1252"},
      {"l2", "iso-8859-2"},
      {"l3", "iso-8859-3"},
      {"l4", "iso-8859-4"},
      {"l5", "windows-1254"},
      {"l6", "iso-8859-10"},
      {"l9", "iso-8859-15"},
      {"latin1", "windows-1252"},
      {"latin2", "iso-8859-2"},
      {"latin3", "iso-8859-3"},
      {"latin4", "iso-8859-4"},
      {"latin5", "windows-1254"},
      {"latin6", "iso-8859-10"},
      {"logical", "iso-8859-8"},
      {"mac", "macintosh"},
      {"macintosh", "macintosh"},
      {"ms932", "windows-31j"},
      {"ms_kanji", "windows-31j"},
      {"shift-jis", "windows-31j"},
      {"shift_jis", "windows-31j"},
      {"sjis", "windows-31j"},
      {"sun_eu_greek", "iso-8859-7"},
      {"tis-620", "windows-874"},
      {"ucs-2", "utf-16le"},
      {"unicode", "utf-16le"},
      {"unicode-1-1-utf-8", "utf-8"},
      {"unicode11utf8", "utf-8"},
      {"unicode20utf8", "utf-8"},
      {"unicodefeff", "utf-16le"},
      {"unicodefffe", "utf-16be"},
      {"us-ascii", "windows-1252"},
      {"utf-16", "utf-16le"},
      {"utf-16be", "utf-16be"},
      {"utf-16le", "utf-16le"},
      {"utf-8", "utf-8"},
      {"utf8", "utf-8"},
      {"visual", "iso-8859-8"},
      {"windows-1250", "windows-1250"},
      {"windows-1251", "windows-1251"},
      {"windows-1252", "windows-1252"},
      {"windows-1253", "windows-1253"},
      {"windows-1254", "windows-1254"},
      {"windows-1255", "windows-1255"},
      {"windows-1256", "windows-1256"},
      {"windows-1257", "windows-1257"},
      {"windows-1258", "windows-1258"},
      {"windows-31j", "windows-31j"},
      {"windows-874", "windows-874"},
      {"windows-949", "windows-949"},
      {"x-cp1250", "windows-1250"},
      {"x-cp1251", "windows-1251"},
      {"x-cp1252", "windows-1252"},
      {"x-cp1253", "windows-1253"},
      {"x-cp1254", "windows-1254"},
      {"x-cp1255", "windows-1255"},
      {"x-cp1256", "windows-1256"},
      {"x-cp1257", "windows-1257"},
      {"x-cp1258", "windows-1258"},
      {"x-euc-jp", "euc-jp"},
      {"x-gbk", "gb18030"},
      {"x-mac-cyrillic", "x-mac-cyrillic"},
      {"x-mac-roman", "macintosh"},
      {"x-mac-ukrainian", "x-mac-cyrillic"},
      {"x-sjis", "windows-31j"},
      {"x-unicode20utf8", "utf-8"},
      {"x-user-defined", "x-user-defined"},
      {"x-x-big5", "big5-hkscs"},
  });
  static_assert(std::is_sorted(kLabels.begin(), kLabels.end()));
  const std::string l = Lower(Trim(label));
  const auto it =
      std::lower_bound(kLabels.begin(), kLabels.end(), l,
                       [](const auto& row, const std::string& key) { return row.first < key; });
  if (it == kLabels.end() || it->first != l) return {};
  const std::string decoder(it->second);
  if (decoder == kUtf8 || decoder == kWindows1252 || decoder == kUserDefined) return decoder;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(decoder.c_str(), &status);
  if (converter != nullptr) ucnv_close(converter);
  return U_SUCCESS(status) && converter != nullptr ? decoder : std::string();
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
    while (end < ct.size() && ct[end] != quote && (quoted || (ct[end] != ' ' && ct[end] != ',')))
      ++end;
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
