#pragma once
// The file layer of the system the program is built for; platform/posix/ and
// platform/win32/ each define it, and the build links one.
#include <memory>

#include "platform/FileSystem.h"

namespace bh {

std::unique_ptr<FileSystem> MakeLocalFileSystem();

}  // namespace bh
