#pragma once
// The system calls that the file layer makes, so that a test can put a disk of its own
// under the real layer and cut its power between any two calls. Each returns and sets
// errno as the system call of its name does.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace bh {

class PosixCalls {
 public:
  virtual ~PosixCalls() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t write(int fd, const void* data, size_t count) = 0;
  virtual ssize_t pread(int fd, void* data, size_t count, off_t offset) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fsync(int fd) = 0;
  virtual int stat(const char* path, struct stat* st) = 0;
  virtual int lstat(const char* path, struct stat* st) = 0;
  // The link's target, or -1 and errno.
  virtual int readlink(const char* path, std::string& target) = 0;
  // access(path, W_OK) for the effective user.
  virtual int accessWrite(const char* path) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  // The names in the folder open at fd, without "." and "..", or -1 and errno; fd stays
  // open.
  virtual int listFolder(int fd, std::vector<std::string>& names) = 0;
  virtual int fstatat(int dirFd, const char* name, struct stat* st, int flags) = 0;
  virtual int unlinkat(int dirFd, const char* name, int flags) = 0;
  virtual pid_t getpid() = 0;
  virtual uid_t geteuid() = 0;
  // Whether a process of this number runs (kill with signal 0 finds it).
  virtual bool processRuns(pid_t pid) = 0;
};

// The calls of this machine.
PosixCalls& SystemPosixCalls();

}  // namespace bh
