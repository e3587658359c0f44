#pragma once
#include <cstdint>
#include <span>

namespace bh::html {

// first, first + step, ... up to last each fold to themselves plus offset.
struct FoldingRun {
  char32_t first, last;
  int32_t step, offset;
};

// Unicode simple case folding, in order of first; code points in no run fold to themselves.
std::span<const FoldingRun> FoldingRuns();

}  // namespace bh::html
