#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace bh {

// The bounds of one render, the same on every platform.
inline constexpr std::chrono::milliseconds kRenderCap{20000};
// The browser and every process it started, summed every 250 ms.
inline constexpr std::uint64_t kRenderMemoryLimit = std::uint64_t{1} << 30;
// Characters of displayed text: the static engine's limit on a page's body.
inline constexpr std::size_t kRenderTextLimit = std::size_t{32} << 20;
// One protocol message from the browser; a bigger one ends the render.
inline constexpr std::size_t kProtocolMessageLimit = std::size_t{256} << 20;

}  // namespace bh
