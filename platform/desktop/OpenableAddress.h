#pragma once
#include <string>

namespace bh {

// Only web and mail addresses are opened: anything else (a path, a file: address, a
// program) would let a settings file make the program start something local.
bool IsOpenableAddress(const std::string& address);

}  // namespace bh
