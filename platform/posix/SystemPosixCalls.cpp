#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/PosixCalls.h"

namespace bh {

namespace {

class SystemCalls final : public PosixCalls {
 public:
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  int close(int fd) override { return ::close(fd); }
  ssize_t write(int fd, const void* data, size_t count) override {
    return ::write(fd, data, count);
  }
  ssize_t pread(int fd, void* data, size_t count, off_t offset) override {
    return ::pread(fd, data, count, offset);
  }
  int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int fsync(int fd) override { return ::fsync(fd); }
  int stat(const char* path, struct stat* st) override { return ::stat(path, st); }
  int lstat(const char* path, struct stat* st) override { return ::lstat(path, st); }
  int readlink(const char* path, std::string& target) override {
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t n = ::readlink(path, buffer.data(), buffer.size());
      if (n < 0) return -1;
      if (static_cast<size_t>(n) < buffer.size()) {
        target.assign(buffer.data(), static_cast<size_t>(n));
        return 0;
      }
      buffer.resize(buffer.size() * 2);
    }
  }
  int accessWrite(const char* path) override {
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
  }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
  int listFolder(int fd, std::vector<std::string>& names) override {
    // The stream takes a descriptor of its own, so fd outlives it.
    const int copy = ::dup(fd);
    if (copy < 0) return -1;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
      ::close(copy);
      return -1;
    }
    ::rewinddir(dir);
    names.clear();
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return 0;
  }
  int fstatat(int dirFd, const char* name, struct stat* st, int flags) override {
    return ::fstatat(dirFd, name, st, flags);
  }
  int unlinkat(int dirFd, const char* name, int flags) override {
    return ::unlinkat(dirFd, name, flags);
  }
  pid_t getpid() override { return ::getpid(); }
  uid_t geteuid() override { return ::geteuid(); }
  bool processRuns(pid_t pid) override { return ::kill(pid, 0) == 0 || errno == EPERM; }
};

}  // namespace

PosixCalls& SystemPosixCalls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace bh
