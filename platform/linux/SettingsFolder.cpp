#include "platform/linux/SettingsFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace bh {

bool KeepsSettingsBeside(const std::string& folder) {
  if (access(folder.c_str(), W_OK) != 0) return false;
  if (access((folder + "/" + kSharedInstallMark).c_str(), F_OK) == 0) return false;
  if (geteuid() != 0) return true;
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}

Text SettingsFolder(const Text& programFolder, const char* (*environment)(const char*)) {
  if (KeepsSettingsBeside(ToUtf8(programFolder))) return programFolder;
  std::string base;
  // A relative value is to be ignored, as the base directory rules say.
  if (const char* config = environment("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
    base = config;
  else if (const char* home = environment("HOME"); home != nullptr && home[0] == '/')
    base = std::string(home) + "/.config";
  else return programFolder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // What cannot be made shows in the first save's box, which names the failure.
  ::mkdir(base.c_str(), 0700);
  const std::string folder = base + "/brownhorn";
  ::mkdir(folder.c_str(), 0700);
  return FromUtf8(folder);
}

}  // namespace bh
