#include "platform/engines/render/linux/ProfileFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace bh::linux_render {

namespace {

constexpr char kLockName[] = "brownhorn.lock";
// Deeper than any profile the browser writes; a bound on descriptors held at once.
constexpr int kMaxDepth = 48;
// Renders end at their cap, minutes at most: an unlocked folder this old is no one's.
constexpr time_t kUnlockedAge = 60 * 60;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::vector<std::string> NamesIn(int folder) {
  std::vector<std::string> names;
  const int listing = ::dup(folder);
  if (listing < 0) return names;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

void RemoveContents(int folder, int depth) {
  for (const std::string& name : NamesIn(folder)) {
    // Unlinking a link removes the link: nothing is followed.
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno != EISDIR) continue;
    if (depth < kMaxDepth) {
      const Fd inner(
          ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inner.get() < 0) continue;
      RemoveContents(inner.get(), depth + 1);
    }
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
  }
}

bool IsProfileName(const std::string& name) {
  const size_t prefix = sizeof kProfilePrefix - 1;
  if (name.size() != prefix + 6 || name.compare(0, prefix, kProfilePrefix) != 0) return false;
  for (size_t i = prefix; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Whether no render holds the folder; the lock taken stays with lock until it closes.
bool Unheld(int folder, const struct stat& st, int& lock) {
  lock = ::openat(folder, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (lock < 0) return errno == ENOENT && std::time(nullptr) - st.st_mtime > kUnlockedAge;
  struct stat ls {};
  return ::fstat(lock, &ls) == 0 && S_ISREG(ls.st_mode) && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

int HoldProfile(const std::string& folder) {
  const int fd = ::open((folder + "/" + kLockName).c_str(),
                        O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void RemoveStaleProfiles(const std::string& temp, uid_t owner, uid_t owners) {
  const Fd parent(::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.get() < 0) return;
  for (const std::string& name : NamesIn(parent.get())) {
    if (!IsProfileName(name)) continue;
    const Fd folder(
        ::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (folder.get() < 0 || ::fstat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid < owner || st.st_uid - owner >= owners)
      continue;
    int held = -1;
    const bool stale = Unheld(folder.get(), st, held);
    const Fd lock(held);
    if (!stale) continue;
    RemoveContents(folder.get(), 0);
    ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);
  }
}

void RemoveProfile(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  const std::string parentPath = slash == std::string::npos ? "."
                                 : slash == 0               ? "/"
                                                            : folder.substr(0, slash);
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  const Fd parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.get() < 0) return;
  {
    const Fd inner(
        ::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inner.get() < 0) return;
    RemoveContents(inner.get(), 0);
  }
  ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);
}

}  // namespace bh::linux_render
