#pragma once
// The transport of the system the program is built for: QtNetwork and posix_spawn on
// Linux (platform/qt/), WinHTTP and CreateProcessW on Windows (platform/win32/).
#include <memory>

#include "platform/hooks/HookTransport.h"

namespace bh {

std::unique_ptr<HookTransport> MakeHookTransport();

}  // namespace bh
