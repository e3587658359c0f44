#include "platform/qt/LinuxOsCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/linux/ShellCommands.h"

namespace bh {

namespace {
constexpr uint32_t kPlatformWindows = 1;  // the family without the broadcast
}  // namespace

int32_t LinuxOsCalls::ShellExecuteA(WindowHandle owner, const std::optional<std::string>&,
                                    const std::string& file,
                                    const std::optional<std::string>& parameters,
                                    const std::optional<std::string>&, int32_t showCommand) {
  ShellCommands shell;
  return ExecuteShellRequest(shell, owner, file, parameters, showCommand);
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
  QCoreApplication::postEvent(
      w, new QEvent(static_cast<QEvent::Type>(QEvent::User + static_cast<int>(message & 0xFFF))));
  return 1;
}

int32_t LinuxOsCalls::GetVersionExA(OsVersionInfo& info) {
  // The logic asks only whether the broadcast exists; there is no version to tell.
  info.dwPlatformId = ShellCommands().canBroadcast() ? kPlatformNt : kPlatformWindows;
  return 1;
}

}  // namespace bh
