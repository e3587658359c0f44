#include "platform/html/CaseFoldedText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/html/CaseFoldingTable.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bh::html {

namespace {

char32_t ApplyRuns(std::span<const FoldingRun> runs, char32_t c) {
  auto run = std::upper_bound(runs.begin(), runs.end(), c,
                              [](char32_t v, const FoldingRun& r) { return v < r.first; });
  if (run == runs.begin()) return c;
  --run;
  if (c > run->last || (c - run->first) % static_cast<char32_t>(run->step) != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->offset);
}

char32_t FoldCodePoint(char32_t c) { return ApplyRuns(FoldingRuns(), c); }

bool IsIgnorable(char32_t c) {
  const auto ranges = IgnorableRanges();
  auto range = std::upper_bound(ranges.begin(), ranges.end(), c,
                                [](char32_t v, const CodeRange& r) { return v < r.first; });
  return range != ranges.begin() && c <= (--range)->last;
}

// What a reader does not see folds to nothing.
constexpr char32_t kUnseen = 0xFFFFFFFF;

// c as a reader takes it, case folded: nothing for a character no one sees, the plain form
// of a full-width or half-width one; one code unit for each original one.
char32_t SeenFolding(char32_t c) {
  if (IsIgnorable(c)) return kUnseen;
  const char32_t f = FoldCodePoint(ApplyRuns(WidthRuns(), c));
  return (f < 0x10000) == (c < 0x10000) ? f : c;
}

// A table only for the first 2048 code points: building one for the whole BMP cost more
// than folding a small page, and the scripts with case are mostly below U+0800.
constexpr char16_t kTableEnd = 0x800;
// In the low table, a unit that folds to nothing; no code point below the table's end
// folds to it.
constexpr char16_t kUnseenUnit = 0xFFFF;

struct Tables {
  std::array<char16_t, kTableEnd> low;
  // From the table's end up to U+FFFF, a bit for each that is not seen, has another form
  // or folds into ASCII: a page in another script then costs no look-up in the runs.
  std::array<uint64_t, 0x10000 / 64> odd;
  bool isOdd(char16_t c) const { return ((odd[c / 64] >> (c % 64)) & 1) != 0; }
};

const Tables& SeenTables() {
  static const auto tables = [] {
    // Built once a process, for its first search, so from the runs: a look-up of every
    // code point in them cost more than the fold of a small page.
    Tables t{};
    for (char32_t c = 0; c < kTableEnd; ++c) t.low[c] = static_cast<char16_t>(c);
    for (const FoldingRun& run : FoldingRuns())
      for (char32_t c = run.first; c <= run.last && c < 0x10000;
           c += static_cast<char32_t>(run.step)) {
        const auto f = static_cast<char32_t>(static_cast<int32_t>(c) + run.offset);
        if (c < kTableEnd && f < 0x10000) t.low[c] = static_cast<char16_t>(f);
        if (c >= kTableEnd && f < 0x80) t.odd[c / 64] |= uint64_t{1} << (c % 64);  // Kelvin
      }
    const auto odd = [&t](char32_t c) {
      if (c < kTableEnd) t.low[c] = static_cast<char16_t>(SeenFolding(c));
      else if (c < 0x10000) t.odd[c / 64] |= uint64_t{1} << (c % 64);
    };
    for (const FoldingRun& run : WidthRuns())
      for (char32_t c = run.first; c <= run.last; c += static_cast<char32_t>(run.step)) odd(c);
    for (const CodeRange& r : IgnorableRanges())
      for (char32_t c = r.first; c <= r.last && c < 0x10000; ++c) {
        if (c < kTableEnd) t.low[c] = kUnseenUnit;
        else odd(c);
      }
    t.low[0xA0] = u' ';
    return t;
  }();
  return tables;
}

// One BMP code unit that is not a surrogate: its folding, or kUnseen.
char32_t FoldUnit(char16_t c, const Tables& tables) {
  if (c < kTableEnd) return tables.low[c] == kUnseenUnit ? kUnseen : tables.low[c];
  if (tables.isOdd(c)) return SeenFolding(c);
  const char32_t f = FoldCodePoint(c);
  return f < 0x10000 ? f : c;
}

// Where needle first occurs in text at or after from. Several codes are each looked for
// through the whole of a long page, so eight places are tried at once for the needle's
// first two code units.
template <bool kVectors>
size_t FindUnits(std::u16string_view text, std::u16string_view needle, size_t from) {
  if (needle.size() < 2 || text.size() < needle.size()) return text.find(needle, from);
  const size_t last = text.size() - needle.size();  // the last place it can start
  size_t i = from;
#if defined(__SSE2__)
  if constexpr (kVectors) {
    const __m128i first = _mm_set1_epi16(static_cast<short>(needle[0]));
    const __m128i second = _mm_set1_epi16(static_cast<short>(needle[1]));
    const std::u16string_view rest = needle.substr(2);
    for (; i + 8 <= last + 1; i += 8) {
      // Reads text[i + 8] at most, which is within the text as the needle has two units.
      const auto* at = reinterpret_cast<const __m128i*>(text.data() + i);
      const __m128i a = _mm_loadu_si128(at);
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
      auto mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second))));
      while (mask != 0) {
        const auto k = static_cast<size_t>(__builtin_ctz(mask)) / 2;
        if (text.substr(i + k + 2, rest.size()) == rest) return i + k;
        mask &= ~(3u << (2 * k));
      }
    }
  }
#endif
  if (i > last) return Text::npos;
  return text.find(needle, i);
}

// The folding of the unit at i into out: none for a character no one sees, two units for
// a surrogate pair. Gives how many it took and sets how many it wrote.
size_t FoldAt(std::u16string_view text, size_t i, char16_t* out, size_t& written,
              const Tables& tables) {
  const char16_t c = text[i];
  written = 1;
  if (c < 0x80) {
    out[0] = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
             text[i + 1] <= 0xDFFF) {
    const char32_t f = SeenFolding(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
    written = f == kUnseen ? 0 : 2;
    if (written != 0) {
      out[0] = static_cast<char16_t>(0xD800 + ((f - 0x10000) >> 10));
      out[1] = static_cast<char16_t>(0xDC00 + ((f - 0x10000) & 0x3FF));
    }
    return 2;
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    out[0] = c;
  } else {
    const char32_t f = FoldUnit(c, tables);
    if (f == kUnseen) written = 0;
    else out[0] = static_cast<char16_t>(f);
  }
  return 1;
}

// FindUnits on bytes. An absent code costs a pass over the whole page, so a block of 128
// places is tried with a few instructions for each sixteen and one test for them all.
template <bool kVectors>
size_t FindBytes(std::string_view text, std::string_view needle, size_t from) {
  if (needle.size() < 2 || text.size() < needle.size()) return text.find(needle, from);
  const size_t last = text.size() - needle.size();
  size_t i = from;
#if defined(__SSE2__)
  if constexpr (kVectors) {
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[1]);
    const std::string_view rest = needle.substr(2);
    const auto load = [&](size_t at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    };
    // Byte k set where the first byte is at at + k, for 64 places.
    const auto firsts = [&](size_t at) {
      return _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(load(at), first), _mm_cmpeq_epi8(load(at + 16), first)),
          _mm_or_si128(_mm_cmpeq_epi8(load(at + 32), first), _mm_cmpeq_epi8(load(at + 48), first)));
    };
    // Byte k set where the first two bytes start at at + k; reads text[at + 16] at most,
    // which is within the text while at + 16 <= last + 1, as the needle has two bytes.
    const auto starts = [&](size_t at) {
      return _mm_and_si128(_mm_cmpeq_epi8(load(at), first), _mm_cmpeq_epi8(load(at + 1), second));
    };
    const auto bits = [](__m128i m) { return static_cast<uint64_t>(_mm_movemask_epi8(m)); };
    // The first of the places at + k, for each bit k of mask, at which the needle starts.
    const auto check = [&](size_t at, uint64_t mask) {
      for (; mask != 0; mask &= mask - 1) {
        const auto k = static_cast<size_t>(__builtin_ctzll(mask));
        if (text.substr(at + k + 2, rest.size()) == rest) return at + k;
      }
      return std::string_view::npos;
    };
    // A code's first letter is mostly rare in a page: while it is, a block is tried for it
    // alone, and for both bytes only where it is; once it is in a quarter of the blocks,
    // for both at once.
    bool firstAlone = true;
    for (size_t blocks = 0, hits = 0; i + 128 <= last + 1; i += 128) {
      if (firstAlone) {
        while (i + 128 <= last + 1 &&
               _mm_movemask_epi8(_mm_or_si128(firsts(i), firsts(i + 64))) == 0)
          i += 128, ++blocks;
        if (i + 128 > last + 1) break;
        firstAlone = ++hits * 4 <= ++blocks + 16;
      }
      const __m128i m0 = starts(i), m1 = starts(i + 16), m2 = starts(i + 32), m3 = starts(i + 48),
                    m4 = starts(i + 64), m5 = starts(i + 80), m6 = starts(i + 96),
                    m7 = starts(i + 112);
      const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3)),
                                       _mm_or_si128(_mm_or_si128(m4, m5), _mm_or_si128(m6, m7)));
      if (_mm_movemask_epi8(any) == 0) continue;
      size_t at = check(i, bits(m0) | bits(m1) << 16 | bits(m2) << 32 | bits(m3) << 48);
      if (at == std::string_view::npos)
        at = check(i + 64, bits(m4) | bits(m5) << 16 | bits(m6) << 32 | bits(m7) << 48);
      if (at != std::string_view::npos) return at;
    }
    for (; i + 16 <= last + 1; i += 16)
      if (const size_t at = check(i, bits(starts(i))); at != std::string_view::npos) return at;
  }
#endif
  if (i > last) return std::string_view::npos;
  return text.find(needle, i);
}

// The byte FoldAscii gives for a code point from U+0080 that is not a surrogate, or -1 when
// it gives none.
int AsciiFolding(char32_t c, const Tables& tables) {
  if (c < kTableEnd) {
    const char16_t f = tables.low[c];
    return f < 0x80 ? f : f == kUnseenUnit ? -1 : 0x80;
  }
  if (c >= 0x10000) return IsIgnorable(c) ? -1 : 0x80;
  if (!tables.isOdd(static_cast<char16_t>(c))) return 0x80;
  const char32_t f = SeenFolding(c);
  return f < 0x80 ? static_cast<int>(f) : f == kUnseen ? -1 : 0x80;
}

char LowerAscii(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

// FoldAscii(FromUtf8(utf8)) without the UTF-16 text: ASCII bytes are lowered where they
// are, and only the other sequences are decoded, by the rule FromUtf8 decodes them by.
template <bool kVectors>
std::string FoldUtf8(std::string_view utf8) {
  const Tables& tables = SeenTables();
  std::string out(utf8.size(), '\0');  // never more units than bytes
  const auto* const p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  char* const begin = out.data();
  char* o = begin;
  for (size_t i = 0; i < n;) {
#if defined(__SSE2__)
    if constexpr (kVectors) {
      // Sixteen bytes lowered and stored at once; as o never passes i, the store stays
      // within out, and what lies past the ASCII ones is written over after.
      while (i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8('A' - 1)),
                                            _mm_cmplt_epi8(block, _mm_set1_epi8('Z' + 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                         _mm_add_epi8(block, _mm_and_si128(upper, _mm_set1_epi8(32))));
        const auto other = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (other != 0) {
          const auto ascii = static_cast<size_t>(__builtin_ctz(other));
          i += ascii, o += ascii;
          break;
        }
        i += 16, o += 16;
      }
      if (i == n) break;
    }
#endif
    if (p[i] < 0x80) {
      *o++ = LowerAscii(p[i++]);
      continue;
    }
    size_t bad;
    const int len = Utf8SequenceAt(utf8, i, bad);
    if (len <= 0) {
      *o++ = '\x80';  // U+FFFD
      i = len < 0 ? n : i + bad;
    } else {
      char32_t c = p[i] & (0x7F >> len);
      for (int k = 1; k < len; ++k) c = (c << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
      const int folded = AsciiFolding(c, tables);
      if (folded >= 0) {
        *o++ = static_cast<char>(folded);
        if (len == 4) *o++ = '\x80';  // a surrogate pair, folded or not
      }
      i += static_cast<size_t>(len);
    }
  }
  out.resize(static_cast<size_t>(o - begin));
  return out;
}

}  // namespace

Text CaseFoldedText::Fold(std::u16string_view text) {
  const Tables& tables = SeenTables();
  Text out(text.size(), u'\0');
  size_t o = 0;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out[o++] = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    size_t written;
    i += FoldAt(text, i, &out[o], written, tables);
    o += written;
  }
  out.resize(o);
  return out;
}

std::string CaseFoldedText::FoldAscii(std::u16string_view text, bool portable) {
  const Tables& tables = SeenTables();
  std::string out(text.size(), '\0');
  size_t o = 0;          // o never passes i, so a block's store stays within out
  size_t slowUntil = 0;  // past a block that was not all ASCII, unit by unit
  for (size_t i = 0; i < text.size();) {
#if defined(__SSE2__)
    // Sixteen ASCII units at once: narrowed, then A-Z lowered.
    if (!portable && i >= slowUntil && i + 16 <= text.size()) {
      const auto* at = reinterpret_cast<const __m128i*>(text.data() + i);
      const __m128i a = _mm_loadu_si128(at);
      const __m128i b = _mm_loadu_si128(at + 1);
      const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(-0x80));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
        const __m128i bytes = _mm_packus_epi16(a, b);
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
        const __m128i lowered = _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(32)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[o]), lowered);
        i += 16;
        o += 16;
        continue;
      }
      slowUntil = i + 16;
    }
#endif
    const char16_t c = text[i];
    if (c < 0x80) {
      out[o++] = static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    char16_t folded[2];
    size_t written;
    i += FoldAt(text, i, folded, written, tables);
    for (size_t k = 0; k < written; ++k)
      out[o++] = folded[k] < 0x80 ? static_cast<char>(folded[k]) : '\x80';
  }
  out.resize(o);
  return out;
}

std::string CaseFoldedText::FoldAsciiUtf8(std::string_view utf8, bool portable) {
  return portable ? FoldUtf8<false>(utf8) : FoldUtf8<true>(utf8);
}

CaseFoldedText::CaseFoldedText(std::shared_ptr<const Text> text)
    : text_(std::move(text)), ascii_(FoldAscii(*text_)) {}

CaseFoldedText::CaseFoldedText(std::shared_ptr<const std::string> utf8)
    : utf8_(std::move(utf8)), ascii_(FoldAsciiUtf8(*utf8_)) {}

char16_t CaseFoldedText::unitAt(size_t pos) const {
  const auto unit = static_cast<unsigned char>(ascii_[pos]);
  if (unit < 0x80) return unit;
  std::call_once(foldOnce_, [this] { folded_ = Fold(text_ ? *text_ : FromUtf8(*utf8_)); });
  return folded_[pos];
}

size_t CaseFoldedText::find(std::u16string_view needle, size_t from, bool portable) const {
  if (from > ascii_.size()) return Text::npos;
  const Text folded = Fold(needle);
  // A code of characters no one sees is never shown: it must not match everywhere.
  if (folded.empty() && !needle.empty()) return Text::npos;
  std::string bytes;
  for (const char16_t c : folded) {
    if (c >= 0x80) {
      std::call_once(foldOnce_, [this] { folded_ = Fold(text_ ? *text_ : FromUtf8(*utf8_)); });
      return portable ? FindUnits<false>(folded_, folded, from)
                      : FindUnits<true>(folded_, folded, from);
    }
    bytes += static_cast<char>(c);
  }
  return portable ? FindBytes<false>(ascii_, bytes, from) : FindBytes<true>(ascii_, bytes, from);
}

}  // namespace bh::html
