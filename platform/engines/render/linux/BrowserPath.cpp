#include "platform/engines/render/linux/BrowserPath.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace bh::linux_render {

namespace {

std::string OnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty() || folder[0] != '/') continue;  // never a folder relative to here
    const std::string candidate = folder + '/' + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

std::string FindBrowser(const std::string& named) {
  if (!named.empty()) return OnPath(named);
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    std::string found = OnPath(name);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace bh::linux_render
