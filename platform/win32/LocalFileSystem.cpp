#include "platform/LocalFileSystem.h"

#include "platform/win32/Win32FileSystem.h"

namespace bh {

std::unique_ptr<FileSystem> MakeLocalFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace bh
