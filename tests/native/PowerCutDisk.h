#pragma once
// A disk in memory under the real POSIX file layer that keeps what was written apart from
// what was made durable, as a disk's cache does, and a power cut that drops the former.
// Written data survives a cut only after fsync of its file; a new, renamed or removed
// name only after fsync of its folder.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/PosixCalls.h"

namespace bh::test {

class PowerCutDisk final : public PosixCalls {
 public:
  PowerCutDisk();

  // Durable at once; the parent folder must exist.
  void makeFolder(const std::string& path);
  void putFile(const std::string& path, const std::string& bytes);
  // The content of a file as the program would read it now.
  std::optional<std::string> file(const std::string& path) const;
  std::vector<std::string> names(const std::string& folder) const;

  // The power goes just before the call after the next `calls` calls that change the
  // disk: that call and every later one fails with EIO.
  void cutAfter(int calls);
  bool powerWentOut() const { return out_; }
  // Drops everything not durable; the power comes back.
  void powerCut();

  int open(const char* path, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t write(int fd, const void* data, size_t count) override;
  ssize_t pread(int fd, void* data, size_t count, off_t offset) override;
  int fstat(int fd, struct stat* st) override;
  int fchmod(int fd, mode_t mode) override;
  int fsync(int fd) override;
  int stat(const char* path, struct stat* st) override;
  int lstat(const char* path, struct stat* st) override { return stat(path, st); }
  int readlink(const char* path, std::string& target) override;
  int accessWrite(const char* path) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int listFolder(int fd, std::vector<std::string>& names) override;
  int fstatat(int dirFd, const char* name, struct stat* st, int flags) override;
  int unlinkat(int dirFd, const char* name, int flags) override;
  pid_t getpid() override { return 4242; }
  uid_t geteuid() override { return kUser; }
  bool processRuns(pid_t) override { return false; }

 private:
  static constexpr uid_t kUser = 1000;
  struct Node {
    bool folder = false;
    mode_t mode = 0644;
    std::string data, durableData;
    std::map<std::string, int> entries, durableEntries;
  };
  struct Open {
    int node;
    bool writes;
  };

  int find(const std::string& path) const;
  // The folder node of path and its last name, or -1.
  int parentOf(const std::string& path, std::string& name) const;
  // False, with errno EIO, once the power is out; counts a change.
  bool change();
  Node* openNode(int fd);

  std::map<int, Node> nodes_;
  std::map<int, Open> fds_;
  int nextNode_ = 2;
  int nextFd_ = 3;
  int changesLeft_ = -1;
  bool out_ = false;
};

}  // namespace bh::test
