#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

}  // namespace bh::html
