#pragma once
#include <cstdint>

namespace bh {

// A native window's handle as the OS calls take it; 0 while there is none.
using WindowHandle = int64_t;

}  // namespace bh
