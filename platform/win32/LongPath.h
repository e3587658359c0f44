#pragma once
#include <string>

namespace bh {

// path as the system's extended form ("\\?\C:\...", "\\?\UNC\server\share\..."), which
// passes MAX_PATH: made absolute and normalised first, since that form is taken as it
// stands. Device and extended paths, and a path the system cannot complete, come back as they are.
std::wstring LongPath(const std::wstring& path);

}  // namespace bh
