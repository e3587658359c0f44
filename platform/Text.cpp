#include "platform/Text.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bh {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

int Utf8SequenceAt(std::string_view s, size_t i, size_t& bad) {
  bad = 1;
  const auto b0 = static_cast<uint8_t>(s[i]);
  int len;
  uint8_t lo = 0x80, hi = 0xBF;
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (int k = 1; k < len; ++k) {
    if (i + static_cast<size_t>(k) >= s.size()) return -1;
    const auto b = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
    if (b < lo || b > hi) return bad = static_cast<size_t>(k), 0;
    lo = 0x80, hi = 0xBF;
  }
  return len;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

namespace {

template <bool kVectors>
Text DecodeUtf8(std::string_view bytes) {
  // No sequence gives more code units than it has bytes, so the text is written in place.
  Text out(bytes.size(), u'\0');
  char16_t* const begin = out.data();
  char16_t* o = begin;
  const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t slowUntil = 0;  // past a block that was not all ASCII, byte by byte
  for (size_t i = 0; i < bytes.size();) {
#if defined(__SSE2__)
    // A page's text is mostly ASCII: sixteen bytes widened at once.
    if (kVectors && i >= slowUntil && i + 16 <= bytes.size()) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if (_mm_movemask_epi8(block) == 0) {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(block, zero));
        o += 16;
        i += 16;
        continue;
      }
      slowUntil = i + 16;
    }
#endif
    if (p[i] < 0x80) {
      *o++ = p[i++];
      continue;
    }
    size_t bad;
    const int len = Utf8SequenceAt(bytes, i, bad);
    if (len <= 0) {
      *o++ = 0xFFFD;
      i = len < 0 ? bytes.size() : i + bad;
      continue;
    }
    char32_t cp = p[i] & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
    i += static_cast<size_t>(len);
    if (cp < 0x10000) {
      *o++ = static_cast<char16_t>(cp);
    } else {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  out.resize(static_cast<size_t>(o - begin));
  return out;
}

}  // namespace

Text FromUtf8(std::string_view bytes) { return DecodeUtf8<true>(bytes); }

Text FromUtf8Portable(std::string_view bytes) { return DecodeUtf8<false>(bytes); }

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t bad;
    const int len = Utf8SequenceAt(bytes, i, bad);
    if (len <= 0) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

Text FromWindows1252(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    out += (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
  }
  return out;
}

}  // namespace bh
