#include "app/windows/TestHooksCommand.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "persist/SavedUrl.h"
#include "platform/hooks/HookFile.h"
#include "platform/hooks/HookTest.h"
#include "platform/win32/SettingsFolder.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32HookTransport.h"
#include "shell/MainFormDesign.h"

namespace bh {

namespace {

bool AskedFor() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return false;
  const bool asked = count == 2 && std::wstring(words[1]) == L"--test-hooks";
  LocalFree(words);
  return asked;
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.find_last_of(L'\\') == std::wstring::npos ? 0 : path.find_last_of(L'\\'));
  return ToUtf8(Text(path.begin(), path.end()));
}

// A program of the Windows subsystem has no console of its own: its output goes where
// the standard output was sent, or else to the console of the one that started it.
void Print(const std::string& text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
    out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(out, &mode)) {
    const Text wide = FromUtf8(text);
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

}  // namespace

std::optional<int> RunTestHooksCommand() {
  if (!AskedFor()) return std::nullopt;
  Win32FileSystem files;
  const Text folder = Win32SettingsFolder(FromUtf8(ProgramFolder()));
  Win32HookTransport transport;
  // The test alert names the page that a real one would: the saved URL.
  const HookTestReport report =
      TestHooks(files, ToUtf8(folder) + "\\" + kHookFileName, transport,
                TestAlert(ToUtf8(SavedOutageUrl(files, folder, DefaultOutageUrl()))));
  std::string text;
  for (const std::string& line : report.lines) text += line + "\r\n";
  Print(text);
  return report.status;
}

}  // namespace bh
