#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bh::html {

// Scanning eight bytes of a page at a time in plain C++: a word's lowest flagged byte is
// exact, the ones above it may not be, so only the first hit is read off, and only where
// the lowest byte comes first.
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

inline uint64_t LoadWord(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline constexpr uint64_t kByteOnes = 0x0101010101010101ull;

// The high bit of the bytes below n, n at most 128.
constexpr uint64_t BytesBelow(uint64_t word, uint8_t n) {
  return (word - kByteOnes * n) & ~word & (kByteOnes * 0x80);
}

constexpr uint64_t BytesEqual(uint64_t word, char c) {
  return BytesBelow(word ^ (kByteOnes * static_cast<uint8_t>(c)), 1);
}

// Where in the word the first flagged byte is; flags not zero.
inline size_t FirstFlagged(uint64_t flags) {
  return static_cast<size_t>(std::countr_zero(flags)) / 8;
}

// Tag names are a few bytes: a loop beats a call to memcmp.
constexpr bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// Bytes that end a run of text for the fast reader.
inline constexpr auto kTextStops = [] {
  std::array<bool, 256> stops{};
  stops['<'] = stops['&'] = stops['\0'] = stops['\r'] = true;
  return stops;
}();

// The first byte of [from, end) that ends a run of text, or end; blank is set when a byte
// at or below a space comes before it. kVectors false: the plain loop alone, which the
// tests hold the vector one to.
template <bool kVectors = true>
[[gnu::always_inline]] inline size_t NextTextStop(const char* s, size_t from, size_t end,
                                                  bool& blank) {
#if defined(__SSE2__)
  if constexpr (kVectors) {
    // Runs are mostly a few bytes: sixteen at a time, a run's length costs no branch.
    while (end - from >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
      const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
      const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(' ')), v);
      const auto stopMask = static_cast<unsigned>(_mm_movemask_epi8(stops));
      const auto lowMask = static_cast<unsigned>(_mm_movemask_epi8(low));
      if (stopMask != 0) {
        const int at = std::countr_zero(stopMask);
        blank |= (lowMask & ((1u << at) - 1)) != 0;
        return from + static_cast<size_t>(at);
      }
      blank |= lowMask != 0;
      from += 16;
    }
  }
#endif
  while (from < end && !kTextStops[static_cast<uint8_t>(s[from])]) {
    blank |= static_cast<uint8_t>(s[from]) <= ' ';
    ++from;
  }
  return from;
}

}  // namespace bh::html
