#include "platform/engines/render/linux/ProcessTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace bh::linux_render {

// The whole of a file of /proc, or as much as could be read: the process may end while
// it is read (streams would throw then).
std::string ReadProcFile(const std::string& path) {
  std::string data;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return data;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return data;
}

namespace {

struct Stat {
  pid_t parent = 0, group = 0;
  bool zombie = false;
};

std::map<pid_t, Stat> AllProcesses() {
  std::map<pid_t, Stat> all;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return all;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    const std::string line = ReadProcFile("/proc/" + std::string(entry->d_name) + "/stat");
    if (line.empty()) continue;
    // pid (comm) state ppid pgrp: comm may hold anything, so read from its end.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    Stat stat;
    rest >> state >> stat.parent >> stat.group;
    stat.zombie = state == 'Z' || state == 'X';
    all[static_cast<pid_t>(pid)] = stat;
  }
  closedir(proc);
  return all;
}

bool Names(pid_t pid, const std::string& marker) {
  return ReadProcFile("/proc/" + std::to_string(pid) + "/cmdline").find(marker) !=
         std::string::npos;
}

std::uint64_t Pss(pid_t pid) {
  const std::string rollup = ReadProcFile("/proc/" + std::to_string(pid) + "/smaps_rollup");
  const size_t pss = rollup.find("\nPss:");
  if (pss != std::string::npos) return std::strtoull(rollup.c_str() + pss + 5, nullptr, 10) * 1024;
  // Without smaps: the resident pages.
  std::istringstream statm(ReadProcFile("/proc/" + std::to_string(pid) + "/statm"));
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

std::vector<pid_t> BrowserProcesses(pid_t browser, const std::string& marker) {
  const auto all = AllProcesses();
  std::set<pid_t> found;
  if (all.count(browser) && !all.at(browser).zombie) found.insert(browser);
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, stat] : all) {
      if (stat.zombie || found.count(pid)) continue;
      if (stat.group == browser || found.count(stat.parent)) {
        found.insert(pid);
        grew = true;
      }
    }
  }
  if (!marker.empty())
    for (const auto& [pid, stat] : all)
      if (!stat.zombie && !found.count(pid) && pid != getpid() && Names(pid, marker))
        found.insert(pid);
  return {found.begin(), found.end()};
}

std::uint64_t BrowserMemory(pid_t browser) {
  std::uint64_t sum = 0;
  for (pid_t pid : BrowserProcesses(browser)) sum += Pss(pid);
  return sum;
}

std::uint64_t PrivateMemory(const std::vector<pid_t>& processes) {
  std::uint64_t pages = 0;
  for (pid_t pid : processes) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char text[256];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) continue;
    text[n] = '\0';
    unsigned long long size = 0, resident = 0, shared = 0;
    if (std::sscanf(text, "%llu %llu %llu", &size, &resident, &shared) == 3 && resident > shared)
      pages += resident - shared;
  }
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

bool KillBrowser(pid_t browser, const std::string& marker, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  ::kill(-browser, SIGKILL);
  for (;;) {
    const auto left = BrowserProcesses(browser, marker);
    if (left.empty()) return true;
    for (pid_t pid : left) ::kill(pid, SIGKILL);
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace bh::linux_render
