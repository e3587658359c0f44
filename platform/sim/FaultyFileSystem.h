#pragma once
#include <exception>
#include <map>
#include <set>

#include "platform/FileSystem.h"

namespace bh::sim {

// The real file layer, with writes that can be made to fail as in a read-only folder and
// files that can be made unreadable; it counts the replaces of each file.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& real) : real_(real) {}
  // Every creation, write, commit and deletion fails while this is on.
  void setWritesFail(bool fail) { writesFail_ = fail; }
  // Opening path for reading throws failure, by default an input/output error.
  void setReadFails(const std::string& path, std::exception_ptr failure = nullptr);
  // path is protected against writing, as a file that this process may not write.
  void setWriteProtected(const std::string& path) { protected_.insert(path); }
  // How many times create has been asked for path, failed attempts included.
  int created(const std::string& path) const;

  bool exists(const std::string& path) override { return real_.exists(path); }
  void checkWritable(const std::string& path) override;
  std::unique_ptr<FileWriter> create(const std::string& path) override;
  std::unique_ptr<FileReader> openRead(const std::string& path) override;
  void removeStaleTemporaries(const std::string& path) override {
    if (!writesFail_) real_.removeStaleTemporaries(path);
  }

 private:
  FileSystem& real_;
  bool writesFail_ = false;
  std::map<std::string, std::exception_ptr> unreadable_;
  std::set<std::string> protected_;
  std::map<std::string, int> created_;
};

}  // namespace bh::sim
