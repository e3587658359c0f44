#include "app/desktop/AutostartEntry.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/desktop/DesktopEntryText.h"

namespace bh::desktop {

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& problem) {
  const std::string temporary = path + ".part";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    problem = std::strerror(errno);
    std::remove(temporary.c_str());
  }
  return ok;
}

}  // namespace

std::string AutostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/autostart";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/autostart";
}

std::string AutostartEntryName(const std::string& folder) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha256)
          .toHex()
          .left(24);
  return "brownhorn-" + hash.toStdString() + ".desktop";
}

std::string AutostartEntryText(const std::string& exe, const std::string& folder) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=Brownhorn\n"
         "Comment=" +
         DesktopEntryString("Starts the copy in " + folder + " at login") +
         "\n"
         "Exec=" +
         DesktopEntryExec(exe) +
         "\n"
         "Path=" +
         DesktopEntryString(folder) +
         "\n"
         "Icon=brownhorn\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool SetAutostart(bool on, const std::string& exe, const std::string& folder, std::string& where,
                  std::string& problem) {
  const std::string dir = AutostartFolder();
  where = dir + "/" + AutostartEntryName(folder);
  if (!on) {
    if (std::remove(where.c_str()) == 0 || errno == ENOENT) return true;
    problem = std::strerror(errno);
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    problem = error.message();
    return false;
  }
  return WriteWhole(where, AutostartEntryText(exe, folder), problem);
}

}  // namespace bh::desktop
