#include "platform/engines/render/linux/RenderUser.h"
#include "platform/engines/render/linux/ProcessTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

namespace bh::linux_render {

namespace {

// Every id that a process runs as, user and group alike.
std::set<unsigned long> IdsInUse() {
  std::set<unsigned long> ids;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return ids;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    std::strtol(entry->d_name, &end, 10);
    if (*end != '\0') continue;
    const std::string status = ReadProcFile("/proc/" + std::string(entry->d_name) + "/status");
    for (const char* field : {"\nUid:", "\nGid:"}) {
      const size_t at = status.find(field);
      if (at == std::string::npos) continue;
      std::istringstream values(status.substr(at + 5, status.find('\n', at + 1) - at - 5));
      unsigned long id = 0;
      while (values >> id) ids.insert(id);
    }
  }
  closedir(proc);
  return ids;
}

bool Named(uid_t id) {
  // Looked up by number: a name service that fails counts as naming it.
  errno = 0;
  if (getpwuid(id) != nullptr || errno != 0) return true;
  errno = 0;
  return getgrgid(static_cast<gid_t>(id)) != nullptr || errno != 0;
}

}  // namespace

std::optional<RenderUser> PickRenderUser() {
  // At random, so that two programs picking at once do not meet on one.
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<uid_t> offset(0, kRenderUidCount - 1);
  const std::set<unsigned long> inUse = IdsInUse();
  for (int attempt = 0; attempt < 64; ++attempt) {
    const uid_t id = kRenderUidFirst + offset(random);
    if (inUse.count(id) || Named(id)) continue;
    return RenderUser{id, static_cast<gid_t>(id)};
  }
  return std::nullopt;
}

bool PassableByAll(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  for (size_t end = 1;; ++end) {
    end = path.find('/', end);
    const std::string prefix = path.substr(0, end);
    struct stat st {};
    if (stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IXOTH) == 0)
      return false;
    if (end == std::string::npos) return true;
  }
}

}  // namespace bh::linux_render
