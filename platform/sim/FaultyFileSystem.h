#pragma once
#include "platform/FileSystem.h"

namespace bh::sim {

// The real file layer, with writes that can be made to fail as in a read-only folder.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real) : real_(real) {}
  void setWritesFail(bool fail) { writesFail_ = fail; }

  bool exists(const std::string& path) override { return real_.exists(path); }
  void remove(const std::string& path) override;
  std::unique_ptr<FileWriter> create(const std::string& path) override;
  std::unique_ptr<FileReader> openRead(const std::string& path) override {
    return real_.openRead(path);
  }

 private:
  FileSystem& real_;
  bool writesFail_ = false;
};

}  // namespace bh::sim
