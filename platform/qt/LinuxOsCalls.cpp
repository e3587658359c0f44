#include "platform/qt/LinuxOsCalls.h"

#include <sys/utsname.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

#include "platform/qt/ShellCommands.h"

namespace bh {

namespace {
constexpr uint32_t kPlatformWindows = 1;  // the family without the broadcast
}  // namespace

int32_t LinuxOsCalls::ShellExecuteA(WindowHandle, const std::optional<std::string>&,
                                    const std::string& file, const std::optional<std::string>& parameters,
                                    const std::optional<std::string>&, int32_t) {
  return ShellCommands::Execute(file, parameters);
}

int32_t LinuxOsCalls::SetForegroundWindow(WindowHandle window) {
  QWidget* w = QWidget::find(static_cast<WId>(window));
  if (w == nullptr) return 0;
  if (w->isVisible()) {
    w->raise();
    w->activateWindow();
  }
  return 1;
}

int32_t LinuxOsCalls::PostMessageA(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  // The program gives the message no meaning; it is queued and dropped.
  QWidget* w = QWidget::find(static_cast<WId>(window));
  if (w == nullptr) return 0;
  QCoreApplication::postEvent(w, new QEvent(static_cast<QEvent::Type>(QEvent::User + static_cast<int>(message & 0xFFF))));
  return 1;
}

int32_t LinuxOsCalls::GetVersionExA(OsVersionInfo& info) {
  utsname system{};
  if (uname(&system) == 0) {
    unsigned major = 0, minor = 0, build = 0;
    std::sscanf(system.release, "%u.%u.%u", &major, &minor, &build);
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.dwBuildNumber = build;
  }
  info.dwPlatformId = ShellCommands::BroadcastAvailable() ? kPlatformNt : kPlatformWindows;
  return 1;
}

}  // namespace bh
