#pragma once
// Windows error codes as failures that read as on Linux ("13 - Permission denied"), so a
// failure box means the same on both systems.
#include <string>

#include "platform/Failure.h"

namespace bh {

// error is a GetLastError() code; path, when given, tells a folder from a file where
// Windows reports both as a denied access.
Failure FailureFromWin32(unsigned long error, const std::wstring& path = {});

}  // namespace bh
