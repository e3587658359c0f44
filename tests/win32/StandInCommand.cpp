// A stand-in for a command the program starts (msg.exe, Net.exe): it records the rest
// of its command line, as UTF-8, in "<its path>.got.<n>" and ends.
// Named trayclick.exe, it is the notification area instead: it sends the main window
// the message of a click on its icon, as the shell does (a wine tray docked in an X
// tray host gets no mouse input); named balloonclick.exe, that of a click on its
// balloon (wine relays none). Named traytips.exe, it prints the texts of the desktop's
// tooltip windows, where wine keeps each tray icon's tip and draws a balloon:
// "tip<TAB>text" and "balloon<TAB>title<TAB>text", one a line, in UTF-8 (wine 8's
// tooltips give no title back: it is empty there).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

bool EndsWith(const std::wstring& s, const std::wstring& end) {
  return s.size() >= end.size() && _wcsicmp(s.c_str() + s.size() - end.size(), end.c_str()) == 0;
}

int ClickTrayIcon(bool balloon) {
  HWND main = FindWindowW(L"BrownhornForm", L"Brownhorn (Halvessa) version 1.0 ");
  if (main == nullptr) return 1;
  constexpr UINT kTrayCallback = WM_APP + 20;
  if (balloon) return PostMessageW(main, kTrayCallback, 1, NIN_BALLOONUSERCLICK) ? 0 : 1;
  PostMessageW(main, kTrayCallback, 1, WM_LBUTTONDOWN);
  return PostMessageW(main, kTrayCallback, 1, WM_LBUTTONUP) ? 0 : 1;
}

// One line each: a line break in a text is written as the two characters \\n.
std::string Utf8(std::wstring text) {
  for (size_t at = 0; (at = text.find_first_of(L"\r\n", at)) != std::wstring::npos;) {
    const size_t n = text.compare(at, 2, L"\r\n") == 0 ? 2 : 1;
    text.replace(at, n, L"\\n");
  }
  std::string out(
      static_cast<size_t>(WideCharToMultiByte(
          CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
      '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                      static_cast<int>(out.size()), nullptr, nullptr);
  return out;
}

// The tooltip belongs to another process (explorer.exe): its messages get buffers in
// that process's memory.
BOOL CALLBACK PrintTooltip(HWND window, LPARAM) {
  wchar_t cls[64];
  if (GetClassNameW(window, cls, 64) == 0 || _wcsicmp(cls, TOOLTIPS_CLASSW) != 0) return TRUE;
  const bool balloon = (GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) != 0;
  if (balloon && !IsWindowVisible(window)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return TRUE;
  constexpr size_t kChars = 1024;
  struct Remote {
    TTTOOLINFOW info;
    TTGETTITLE title;
    wchar_t text[kChars];
    wchar_t titleText[kChars];
  };
  auto* remote = static_cast<Remote*>(
      VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
  const int tools = static_cast<int>(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
  for (int i = 0; remote != nullptr && i < tools; ++i) {
    Remote local{};
    local.info.cbSize = sizeof(TTTOOLINFOW);
    SIZE_T moved = 0;
    WriteProcessMemory(process, remote, &local, sizeof(local), &moved);
    if (!SendMessageW(window, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&remote->info))) continue;
    ReadProcessMemory(process, remote, &local, sizeof(local), &moved);
    local.info.lpszText = remote->text;
    local.title.dwSize = sizeof(TTGETTITLE);
    local.title.cch = kChars;
    local.title.pszTitle = remote->titleText;
    WriteProcessMemory(process, remote, &local, sizeof(local), &moved);
    SendMessageW(window, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(&remote->info));
    if (balloon) SendMessageW(window, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&remote->title));
    ReadProcessMemory(process, remote, &local, sizeof(local), &moved);
    local.text[kChars - 1] = local.titleText[kChars - 1] = L'\0';
    const std::string line = balloon ? "balloon\t" + Utf8(local.titleText) + "\t" + Utf8(local.text)
                                     : "tip\t" + Utf8(local.text);
    std::printf("%s\n", line.c_str());
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return TRUE;
}

}  // namespace

int main() {
  wchar_t module[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::wstring name(module, length);
  if (EndsWith(name, L"\\trayclick.exe")) return ClickTrayIcon(false);
  if (EndsWith(name, L"\\balloonclick.exe")) return ClickTrayIcon(true);
  if (EndsWith(name, L"\\traytips.exe")) return EnumWindows(PrintTooltip, 0) ? 0 : 1;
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
  std::string utf8(
      static_cast<size_t>(WideCharToMultiByte(
          CP_UTF8, 0, tail.c_str(), static_cast<int>(tail.size()), nullptr, 0, nullptr, nullptr)),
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
