#include "platform/win32/Win32Toolkit.h"

#include <string>

#include "platform/win32/SettingsFolder.h"
#include "platform/win32/Win32FormWindow.h"
#include "platform/win32/Win32Text.h"

namespace bh {

Win32Toolkit::~Win32Toolkit() {
  for (auto& [form, window] : windows_) delete window;
}

void Win32Toolkit::formCreated(Form& form, const FormDesign& design) {
  windows_[&form] = new Win32FormWindow(form, design, testTimerPeriodMs_);
}

void Win32Toolkit::formDestroyed(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  // The window goes by itself once the message being handled is done: this may run
  // inside a notification of one of its own controls.
  it->second->detach();
  windows_.erase(it);
}

Text Win32Toolkit::executableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? Text() : FromWide(path.c_str(), slash);
}

Text Win32Toolkit::settingsFolder() {
  if (!settingsFolder_) settingsFolder_ = Win32SettingsFolder(executableFolder());
  return *settingsFolder_;
}

int Win32Toolkit::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (Win32FormWindow::DialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace bh
