#include "platform/linux/ExecutableFolder.h"

#include <filesystem>

namespace bh {

Text ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return FromUtf8(std::filesystem::current_path().string());
  return FromUtf8(exe.parent_path().string());
}

}  // namespace bh
