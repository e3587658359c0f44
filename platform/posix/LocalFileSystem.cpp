#include "platform/LocalFileSystem.h"

#include "platform/posix/PosixFileSystem.h"

namespace bh {

std::unique_ptr<FileSystem> MakeLocalFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace bh
