// A stand-in for a command the program starts (msg.exe, Net.exe): it records the rest
// of its command line, as UTF-8, in "<its path>.got.<n>" and ends.
// Named trayclick.exe, it is the notification area instead: it sends the main window
// the message of a click on its icon, as the shell does (a wine tray docked in an X
// tray host gets no mouse input).
#include <windows.h>

#include <string>

namespace {

bool EndsWith(const std::wstring& s, const std::wstring& end) {
  return s.size() >= end.size() && _wcsicmp(s.c_str() + s.size() - end.size(), end.c_str()) == 0;
}

int ClickTrayIcon() {
  HWND main = FindWindowW(L"BrownhornForm", L"Brownhorn (Halvessa) version 1.0 ");
  if (main == nullptr) return 1;
  constexpr UINT kTrayCallback = WM_APP + 20;
  PostMessageW(main, kTrayCallback, 1, WM_LBUTTONDOWN);
  return PostMessageW(main, kTrayCallback, 1, WM_LBUTTONUP) ? 0 : 1;
}

}  // namespace

int main() {
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  if (EndsWith(std::wstring(module, length), L"\\trayclick.exe")) return ClickTrayIcon();
  std::wstring line = GetCommandLineW();
  size_t rest = 0;
  if (!line.empty() && line[0] == L'"') {
    rest = line.find(L'"', 1);
    rest = rest == std::wstring::npos ? line.size() : rest + 1;
  } else {
    rest = line.find(L' ');
    if (rest == std::wstring::npos) rest = line.size();
  }
  const std::wstring tail = line.substr(rest);
  std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, tail.c_str(), static_cast<int>(tail.size()),
                                                           nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, tail.c_str(), static_cast<int>(tail.size()), utf8.data(),
                      static_cast<int>(utf8.size()), nullptr, nullptr);
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  for (int i = 0; i < 1000; ++i) {
    const std::wstring part = std::wstring(self, n) + L".part";
    const std::wstring got = std::wstring(self, n) + L".got." + std::to_wstring(i);
    if (GetFileAttributesW(got.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
    // Whole or not at all: the test reads it as soon as it appears.
    return MoveFileExW(part.c_str(), got.c_str(), 0) ? 0 : 1;
  }
  return 1;
}
