#include "app/windows/TestHooksCommand.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "persist/SettingsFormat.h"
#include "platform/AppInfo.h"
#include "platform/Failure.h"
#include "persist/SavedUrl.h"
#include "platform/Catalogue.h"
#include "platform/hooks/HookFile.h"
#include "platform/hooks/HookTest.h"
#include "platform/win32/SettingsFolder.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32HookTransport.h"
#include "shell/MainFormDesign.h"

namespace bh {

namespace {

constexpr int kUsageError = 2;

std::string Usage() {
  std::string text = ToUtf8(Tr(u"usage: brownhorn.exe [OPTION]")) + '\n' +
                     ToUtf8(Tr(u"Watches the utility's outage page for your circuit codes and "
                               u"warns you when one\nis listed. Settings.ini and NetSend.ini, "
                               u"beside the program, keep its settings;\nwith saved codes it "
                               u"starts in the tray and watches by itself. A second start in\nthe "
                               u"same folder brings the running copy's window to the front.")) +
                     "\n\n";
  const struct {
    const char* name;
    const char16_t* help;
  } options[] = {
      {"--configure URL CODE...",
       ForTranslation(
           u"save the page and up to 14 codes (then --interval TEXT, --net-send on|off) and end")},
      {"--headless",
       ForTranslation(u"watch with no window, each line on standard output, on after an alert")},
      {"--help", ForTranslation(u"show this help and end")},
      {"--no-time", ForTranslation(u"with --headless: lines without their local time")},
      {"--show-settings", ForTranslation(u"print the saved settings and end")},
      {"--test-hooks",
       ForTranslation(
           u"send a test alert through every hook of Hooks.ini, one line a hook, and end")},
      {"--version", ForTranslation(u"show the version and end")},
  };
  for (const auto& [name, help] : options) {
    std::string left = std::string("  ") + name;
    // A long option takes a line of its own.
    left = left.size() < 22 ? left + std::string(22 - left.size(), ' ')
                            : left + '\n' + std::string(22, ' ');
    text += left + ' ' + ToUtf8(Tr(help)) + '\n';
  }
  return text;
}

// Console text and a message box alike take CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ProgramFolder() {
  const std::wstring path = ProgramFolderW();
  return ToUtf8(Text(path.begin(), path.end()));
}

// A program of the Windows subsystem has no console of its own: its output goes where
// the standard output was sent, or else to the console of the one that started it.
bool Print(const std::string& text, DWORD stream) {
  HANDLE out = GetStdHandle(stream);
  if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
    out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(out, &mode)) {
    const Text wide = FromUtf8(text);
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  return true;
}

int RunTestHooks() {
  Win32FileSystem files;
  const Text folder = Win32SettingsFolder(FromUtf8(ProgramFolder()));
  Win32HookTransport transport;
  // The test alert names the page that a real one would: the saved URL.
  const HookTestReport report =
      TestHooks(files, ToUtf8(folder) + "\\" + kHookFileName, transport,
                TestAlert(ToUtf8(SavedOutageUrl(files, folder, DefaultOutageUrl()))));
  std::string text;
  for (const std::string& line : report.lines) text += line + "\n";
  // The report is the answer, failed hooks and all: it goes where the output goes.
  if (!Print(WithCrLf(text), STD_OUTPUT_HANDLE)) PrintOrShow(text, report.status != 0);
  return report.status;
}

}  // namespace

std::vector<std::string> CommandArguments() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  if (words == nullptr) return out;
  for (int i = 1; i < count; ++i)
    out.push_back(ToUtf8(Text(words[i], words[i] + wcslen(words[i]))));
  LocalFree(words);
  return out;
}

std::wstring ProgramFolderW() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of(L'\\');
  path.resize(slash == std::wstring::npos ? 0 : slash);
  return path;
}

void PrintOrShow(const std::string& text, bool error) {
  const std::string lines = WithCrLf(text);
  if (Print(lines, error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) return;
  const Text wide = FromUtf8(lines);
  const std::wstring body(wide.begin(), wide.end());
  MessageBoxW(nullptr, body.c_str(), L"Brownhorn",
              MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

std::optional<int> AnswerCommandLine() {
  const std::vector<std::string> args = CommandArguments();
  if (args.empty()) return std::nullopt;
  // The first option that answers decides, as on Linux; without one, the first argument
  // is refused.
  for (const std::string& arg : args) {
    if (arg == "--test-hooks") return RunTestHooks();
    if (arg == "--help" || arg == "-h") {
      PrintOrShow(Usage(), false);
      return 0;
    }
    if (arg == "--version") {
      PrintOrShow(std::string("brownhorn ") + app::kVersion + " (" + app::kEdition + " edition)\n",
                  false);
      return 0;
    }
  }
  PrintOrShow("brownhorn: " + Utf8WithPart(Tr(u"unknown option or argument '{}'"), args.front()) +
                  '\n' + ToUtf8(Tr(u"Try 'brownhorn --help'.")) + '\n',
              true);
  return kUsageError;
}

}  // namespace bh
