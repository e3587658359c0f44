#pragma once
#include "platform/FileSystem.h"
#include "platform/posix/PosixCalls.h"

namespace bh {

// The file layer on the local file system. A replace writes "NAME.tmpPID-N" beside the
// file, makes it durable, renames it over the file and makes the folder durable.
class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(PosixCalls& calls = SystemPosixCalls()) : calls_(calls) {}

  bool exists(const std::string& path) override;
  void checkWritable(const std::string& path) override;
  std::unique_ptr<FileWriter> create(const std::string& path) override;
  std::unique_ptr<FileReader> openRead(const std::string& path) override;
  void removeStaleTemporaries(const std::string& path) override;

 private:
  std::string resolveLinks(const std::string& path);

  PosixCalls& calls_;
};

}  // namespace bh
