#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bh::linux_render {

// The whole of a file of /proc (or /sys), or as much as could be read: the process may
// end while it is read.
std::string ReadProcFile(const std::string& path);

// The browser's processes: its descendants, the members of its process group, and, when
// marker is given, every process whose command line names it (the profile folder: the
// crash handler leaves the group and the tree).
std::vector<pid_t> BrowserProcesses(pid_t browser, const std::string& marker = {});
// Their proportional resident memory, in bytes.
std::uint64_t BrowserMemory(pid_t browser);
// The resident memory of these processes that no file backs (statm's resident less shared),
// in bytes: cheap enough to read every few milliseconds.
std::uint64_t PrivateMemory(const std::vector<pid_t>& processes);
// Kills them all, and waits up to timeoutMs for them to be gone; whether they are.
bool KillBrowser(pid_t browser, const std::string& marker, int timeoutMs);

}  // namespace bh::linux_render
