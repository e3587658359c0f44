#include "platform/posix/PosixFileSystem.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>

#include "platform/Failure.h"

namespace bh {

namespace {

constexpr char kTempMark[] = ".tmp";
// As the system resolves a path: more links than this is a loop.
constexpr int kMaxLinks = 40;

class Fd {
 public:
  Fd(PosixCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) calls_.close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (calls_.close(fd) != 0) throw Failure::FromErrno(errno);
  }

 private:
  PosixCalls& calls_;
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(const std::string& s, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The process number in a temporary name of create() for the file base, or -1.
long long TempOwner(const std::string& name, const std::string& base) {
  const std::string prefix = base + kTempMark;
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  const size_t dash = name.find('-', prefix.size());
  if (dash == std::string::npos || !AllDigits(name, prefix.size(), dash) ||
      !AllDigits(name, dash + 1, name.size()) || dash - prefix.size() > 9)
    return -1;
  return std::stoll(name.substr(prefix.size(), dash - prefix.size()));
}

class PosixWriter final : public FileWriter {
 public:
  PosixWriter(PosixCalls& calls, std::string path, std::string tempPath, int fd)
      : calls_(calls), path_(std::move(path)), tempPath_(std::move(tempPath)), fd_(calls, fd) {}
  ~PosixWriter() override {
    if (!committed_) calls_.unlink(tempPath_.c_str());
  }

  void write(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = calls_.write(fd_.get(), bytes.data() + done, bytes.size() - done);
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
    if (calls_.fsync(fd_.get()) != 0) throw Failure::FromErrno(errno);
    fd_.close();
    if (calls_.rename(tempPath_.c_str(), path_.c_str()) != 0) throw Failure::FromErrno(errno);
    committed_ = true;
    // Until the folder is on disk, a power cut can bring the old name back.
    Fd dir(calls_, calls_.open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dir.get() < 0) throw Failure::FromErrno(errno);
    // Some file systems cannot sync a folder and say so with EINVAL.
    if (calls_.fsync(dir.get()) != 0 && errno != EINVAL) throw Failure::FromErrno(errno);
  }

 private:
  PosixCalls& calls_;
  std::string path_;
  std::string tempPath_;
  Fd fd_;
  bool committed_ = false;
};

class PosixReader final : public FileReader {
 public:
  PosixReader(PosixCalls& calls, int fd) : calls_(calls), fd_(calls, fd) {}

  int64_t length() override {
    struct stat st {};
    if (calls_.fstat(fd_.get(), &st) != 0) throw Failure::FromErrno(errno);
    return st.st_size;
  }

  std::string readFromStart(int64_t count) override {
    std::string out(static_cast<size_t>(count < 0 ? 0 : count), '\0');
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n =
          calls_.pread(fd_.get(), out.data() + done, out.size() - done, static_cast<off_t>(done));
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
  PosixCalls& calls_;
  Fd fd_;
};

}  // namespace

std::string PosixFileSystem::resolveLinks(const std::string& path) {
  std::string p = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (calls_.lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target;
    if (calls_.readlink(p.c_str(), target) != 0) throw Failure::FromErrno(errno);
    p = !target.empty() && target[0] == '/' ? target : FolderOf(p) + "/" + target;
  }
  throw Failure::FromErrno(ELOOP);
}

bool PosixFileSystem::exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && calls_.stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void PosixFileSystem::checkWritable(const std::string& path) {
  if (path.empty()) return;
  if (calls_.accessWrite(resolveLinks(path).c_str()) != 0 && errno != ENOENT)
    throw Failure::FromErrno(errno);
}

std::unique_ptr<FileWriter> PosixFileSystem::create(const std::string& path) {
  if (path.empty() || path.back() == '/') throw Failure::FromErrno(ENOENT);
  const std::string target = resolveLinks(path);
  // The new file keeps the old one's permissions, as a file written in place would. It
  // is created with them, so that no one may open it in between who may not read the
  // old one; the umask may have narrowed them, which the change of mode undoes.
  struct stat old {};
  const bool replacing = calls_.stat(target.c_str(), &old) == 0;
  const mode_t mode = replacing ? old.st_mode & 07777 : 0666;
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = target + kTempMark + std::to_string(calls_.getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    const int fd = calls_.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      auto writer = std::make_unique<PosixWriter>(calls_, target, temp, fd);
      if (replacing && calls_.fchmod(fd, mode) != 0) throw Failure::FromErrno(errno);
      return writer;
    }
    if (errno != EEXIST) throw Failure::FromErrno(errno);
  }
  throw Failure::FromErrno(EEXIST);
}

std::unique_ptr<FileReader> PosixFileSystem::openRead(const std::string& path) {
  const int fd = calls_.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) throw Failure::FromErrno(errno);
  return std::make_unique<PosixReader>(calls_, fd);
}

void PosixFileSystem::removeStaleTemporaries(const std::string& path) {
  std::string target;
  try {
    target = resolveLinks(path);
  } catch (const Failure&) {
    return;
  }
  // Listed and removed through one descriptor of the folder, so that a folder swapped
  // for a link meanwhile leads nowhere else; and only files of this user go.
  Fd folder(calls_, calls_.open(FolderOf(target).c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
  if (folder.get() < 0) return;
  std::vector<std::string> names;
  if (calls_.listFolder(folder.get(), names) != 0) return;
  const std::string base = NameOf(target);
  const pid_t self = calls_.getpid();
  const uid_t user = calls_.geteuid();
  for (const auto& name : names) {
    const long long owner = TempOwner(name, base);
    // Our own number at start can only be a dead process's, reused.
    if (owner < 0 || (owner != self && calls_.processRuns(static_cast<pid_t>(owner)))) continue;
    struct stat st {};
    if (calls_.fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == user)
      calls_.unlinkat(folder.get(), name.c_str(), 0);
  }
}

}  // namespace bh
