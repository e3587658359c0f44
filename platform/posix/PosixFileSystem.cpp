#include "platform/posix/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Failure.h"

namespace bh {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw Failure::FromErrno(errno);
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class PosixWriter final : public FileWriter {
 public:
  PosixWriter(std::string path, std::string tempPath, int fd)
      : path_(std::move(path)), tempPath_(std::move(tempPath)), fd_(fd) {}
  ~PosixWriter() override {
    if (!committed_) ::unlink(tempPath_.c_str());
  }

  void write(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Failure::FromErrno(errno);
      }
      done += static_cast<size_t>(n);
    }
  }

  void commit() override {
    // The data must be on disk before the name points at it, or a power cut could
    // leave an empty settings file behind.
    if (::fsync(fd_.get()) != 0) throw Failure::FromErrno(errno);
    fd_.close();
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) throw Failure::FromErrno(errno);
    committed_ = true;
    Fd dir(::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
  }

 private:
  std::string path_;
  std::string tempPath_;
  Fd fd_;
  bool committed_ = false;
};

class PosixReader final : public FileReader {
 public:
  explicit PosixReader(int fd) : fd_(fd) {}

  int64_t length() override {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) throw Failure::FromErrno(errno);
    return st.st_size;
  }

  std::string readFromStart(int64_t count) override {
    std::string out(static_cast<size_t>(count), '\0');
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::pread(fd_.get(), out.data() + done, out.size() - done,
                                static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Failure::FromErrno(errno);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    out.resize(done);
    return out;
  }

 private:
  Fd fd_;
};

}  // namespace

bool PosixFileSystem::exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void PosixFileSystem::remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) throw Failure::FromErrno(errno);
}

std::unique_ptr<FileWriter> PosixFileSystem::create(const std::string& path) {
  if (path.empty() || path.back() == '/') throw Failure::FromErrno(ENOENT);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::make_unique<PosixWriter>(path, temp, fd);
    if (errno != EEXIST) throw Failure::FromErrno(errno);
  }
  throw Failure::FromErrno(EEXIST);
}

std::unique_ptr<FileReader> PosixFileSystem::openRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure::FromErrno(errno);
  return std::make_unique<PosixReader>(fd);
}

}  // namespace bh
