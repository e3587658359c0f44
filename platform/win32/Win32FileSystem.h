#pragma once
#include "platform/FileSystem.h"

namespace bh {

// The file layer on the local file system of Windows. Paths are UTF-8.
class Win32FileSystem final : public FileSystem {
 public:
  bool exists(const std::string& path) override;
  void checkWritable(const std::string& path) override;
  std::unique_ptr<FileWriter> create(const std::string& path) override;
  std::unique_ptr<FileReader> openRead(const std::string& path) override;
  void removeStaleTemporaries(const std::string& path) override;
};

}  // namespace bh
