/*
 * Forwards each call to the system's implementation and returns its result unchanged, so a file
 * layer built on it works on real files. A test sets the callbacks it needs before it uses the
 * file layer; those left empty are skipped. They run on the caller's thread, inside the call,
 * before the file layer sees the result.
 */
#pragma once
// This machine's calls, with a hook after the two that a test wants to watch or to race.
#include <functional>

#include "platform/posix/PosixCalls.h"

namespace bh::test {

class ForwardingPosixCalls final : public PosixCalls {
 public:
  std::function<void(const char* path, int flags, int fd)> afterOpen;
  std::function<void()> afterList;

  int open(const char* path, int flags, mode_t mode) override {
    const int fd = real_.open(path, flags, mode);
    // Called for failed opens too, with a negative fd, so the callback has to test it. The
    // descriptor belongs to the caller and must stay open.
    if (afterOpen) afterOpen(path, flags, fd);
    return fd;
  }
  int close(int fd) override { return real_.close(fd); }
  ssize_t write(int fd, const void* data, size_t count) override {
    return real_.write(fd, data, count);
  }
  ssize_t pread(int fd, void* data, size_t count, off_t offset) override {
    return real_.pread(fd, data, count, offset);
  }
  int fstat(int fd, struct stat* st) override { return real_.fstat(fd, st); }
  int fchmod(int fd, mode_t mode) override { return real_.fchmod(fd, mode); }
  int fsync(int fd) override { return real_.fsync(fd); }
  int stat(const char* path, struct stat* st) override { return real_.stat(path, st); }
  int lstat(const char* path, struct stat* st) override { return real_.lstat(path, st); }
  int readlink(const char* path, std::string& target) override {
    return real_.readlink(path, target);
  }
  int accessWrite(const char* path) override { return real_.accessWrite(path); }
  int rename(const char* from, const char* to) override { return real_.rename(from, to); }
  int unlink(const char* path) override { return real_.unlink(path); }
  int listFolder(int fd, std::vector<std::string>& names) override {
    const int result = real_.listFolder(fd, names);
    // The names are already collected but not yet acted on, which is the moment to change the
    // folder underneath.
    if (afterList) afterList();
    return result;
  }
  int fstatat(int dirFd, const char* name, struct stat* st, int flags) override {
    return real_.fstatat(dirFd, name, st, flags);
  }
  int unlinkat(int dirFd, const char* name, int flags) override {
    return real_.unlinkat(dirFd, name, flags);
  }
  pid_t getpid() override { return real_.getpid(); }
  uid_t geteuid() override { return real_.geteuid(); }
  bool processRuns(pid_t pid) override { return real_.processRuns(pid); }

 private:
  PosixCalls& real_ = SystemPosixCalls();
};

}  // namespace bh::test
