#include "platform/engines/render/linux/MemoryScope.h"
#include "platform/engines/render/linux/ProcessTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "platform/engines/render/RenderLimits.h"

namespace bh::linux_render {

namespace {

std::string Executable(std::initializer_list<const char*> candidates) {
  for (const char* path : candidates)
    if (access(path, X_OK) == 0) return path;
  return {};
}

bool HasMemoryController(const std::string& group) {
  const std::string controllers = ReadProcFile("/sys/fs/cgroup" + group + "/cgroup.controllers");
  return (" " + controllers + " ").find(" memory ") != std::string::npos ||
         (" " + controllers).find(" memory\n") != std::string::npos;
}

// The cgroup of the user's manager that this process runs under, which the manager may
// hand the memory controller to; empty when it runs under none.
std::string UserManagerGroup() {
  const std::string groups = ReadProcFile("/proc/self/cgroup");
  const size_t unified = groups.find("0::/");
  if (unified == std::string::npos || (unified != 0 && groups[unified - 1] != '\n')) return {};
  const std::string path = groups.substr(unified + 3, groups.find('\n', unified) - unified - 3);
  const std::string manager = "/user@" + std::to_string(getuid()) + ".service";
  const size_t at = path.find(manager);
  if (at == std::string::npos) return {};
  return path.substr(0, at + manager.size());
}

}  // namespace

std::string ScopeRunner(bool root) {
  const char* named = std::getenv("BROWNHORN_SCOPE_RUNNER");
  if (named != nullptr && named[0] == '/') return named;
  const std::string runner = Executable({"/usr/bin/systemd-run", "/bin/systemd-run"});
  if (runner.empty()) return {};
  struct stat st {};
  if (root)
    return stat("/run/systemd/system", &st) == 0 && S_ISDIR(st.st_mode) && HasMemoryController("")
               ? runner
               : "";
  // The user's manager, on its own socket in the user's runtime folder, with the memory
  // controller handed to it: without, a scope would start with no bound.
  const std::string manager = UserManagerGroup();
  if (manager.empty() || !HasMemoryController(manager)) return {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return {};
  const std::string socket = std::string(runtime) + "/systemd/private";
  return lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid() ? runner
                                                                                          : "";
}

std::vector<std::string> ScopedCommand(const std::string& runner,
                                       const std::vector<std::string>& browser,
                                       const std::vector<std::string>& environment,
                                       const std::optional<RenderUser>& user) {
  std::vector<std::string> command = {runner};
  if (!user) command.push_back("--user");
  for (const char* word : {"--scope", "--quiet", "--collect", "--property"})
    command.push_back(word);
  command.push_back("MemoryMax=" + std::to_string(kRenderMemoryLimit));
  command.push_back("--property");
  command.push_back("MemorySwapMax=0");
  command.push_back("--");
  if (user) {
    // The manager's scope is made as root; only then is the user changed, every id of it.
    const std::string uid = std::to_string(user->uid), gid = std::to_string(user->gid);
    command.insert(command.end(),
                   {Executable({"/usr/bin/setpriv", "/bin/setpriv"}), "--reuid=" + uid,
                    "--regid=" + gid, "--clear-groups", "--pdeathsig=KILL", "--"});
  }
  // The browser gets none of what the runner needed to reach the manager.
  command.insert(command.end(), {Executable({"/usr/bin/env", "/bin/env"}), "-i"});
  command.insert(command.end(), environment.begin(), environment.end());
  command.insert(command.end(), browser.begin(), browser.end());
  return command;
}

std::vector<std::string> RunnerEnvironment(const std::vector<std::string>& environment) {
  std::vector<std::string> all = environment;
  for (const char* name : {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"}) {
    const char* value = std::getenv(name);
    if (value != nullptr) all.push_back(std::string(name) + "=" + value);
  }
  return all;
}

std::string ScopeEventsOf(pid_t process) {
  const std::string groups = ReadProcFile("/proc/" + std::to_string(process) + "/cgroup");
  for (size_t start = 0; start < groups.size();) {
    const size_t end = std::min(groups.find('\n', start), groups.size());
    const std::string line = groups.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 4, "0::/") != 0) continue;
    const std::string path = line.substr(3);
    if (path.size() < 7 || path.compare(path.size() - 6, 6, ".scope") != 0 ||
        path.find("/..") != std::string::npos)
      return {};
    return "/sys/fs/cgroup" + path + "/memory.events";
  }
  return {};
}

long long OomKills(const std::string& eventsFile) {
  if (eventsFile.empty()) return 0;
  const std::string events = ReadProcFile(eventsFile);
  const size_t at = events.find("oom_kill ");
  return at == std::string::npos ? 0 : std::atoll(events.c_str() + at + 9);
}

}  // namespace bh::linux_render
