#pragma once
#include <cstdint>
#include <span>

namespace bh::html {

// first, first + step, ... up to last each fold to themselves plus offset.
struct FoldingRun {
  char32_t first, last;
  int32_t step, offset;
};

struct CodeRange {
  char32_t first, last;
};

// Unicode simple case folding, in order of first; code points in no run fold to themselves.
std::span<const FoldingRun> FoldingRuns();
// The full-width and half-width forms to their plain forms, alike.
std::span<const FoldingRun> WidthRuns();
// The code points a reader does not see (Default_Ignorable_Code_Point), in order.
std::span<const CodeRange> IgnorableRanges();

}  // namespace bh::html
