#include "platform/engines/render/linux/ProcessTree.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace bh::linux_render {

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
    std::ifstream file("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    if (!std::getline(file, line)) continue;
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
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return line.find(marker) != std::string::npos;
}

std::uint64_t Pss(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  std::uint64_t kib = 0;
  while (file >> key) {
    if (key == "Pss:") {
      file >> kib;
      return kib * 1024;
    }
    file.ignore(4096, '\n');
  }
  // Without smaps: the resident pages.
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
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
