#include "app/windows/HeadlessCommand.h"

#include <windows.h>
#include <shellapi.h>

#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/headless/HeadlessCommands.h"
#include "app/windows/TestHooksCommand.h"
#include "platform/Catalogue.h"
#include "monitor/PageVerdict.h"
#include "platform/desktop/TestTimerPeriod.h"
#include "platform/engines/render/win32/WindowsPageEngine.h"
#include "platform/headless/HeadlessLog.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/headless/HeadlessToolkit.h"
#include "platform/win32/SettingsFolder.h"
#include "platform/hooks/AlertHookSender.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FolderLock.h"
#include "platform/win32/Win32HookTransport.h"
#include "platform/win32/Win32OsCalls.h"
#include "platform/win32/Win32ThreadTimer.h"
#include "shell/frmBrownhorn.h"

namespace bh {

namespace {

constexpr int kUsage = 2;
constexpr int kRefused = 1;
// Posted to the main thread when the console asks the program to end.
constexpr UINT kEndRequest = WM_APP + 31;

// Where standard output was sent, else the console of the one that started the program,
// else a console of its own: a program of the Windows subsystem has none by itself.
HANDLE ConsoleHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return handle;
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && !AllocConsole()) return nullptr;
  handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// A stream onto a console or a file: UTF-16 to a console, UTF-8 with CR LF to the rest,
// written at each flush.
class HandleBuffer final : public std::streambuf {
 public:
  explicit HandleBuffer(HANDLE handle) : handle_(handle) {}
  ~HandleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_ += static_cast<char>(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    if (pending_.empty() || handle_ == nullptr) return 0;
    std::string text;
    for (const char c : pending_) {
      if (c == '\n') text += '\r';
      text += c;
    }
    pending_.clear();
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle_, &mode)) {
      const Text wide = FromUtf8(text);
      WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
      WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    return 0;
  }

 private:
  HANDLE handle_;
  std::string pending_;
};

std::string LocalTimeNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  TIME_ZONE_INFORMATION zone{};
  const DWORD kind = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (kind == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  else if (kind == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return Iso8601(LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond},
                 -static_cast<int>(bias));
}

DWORD gMainThread = 0;
HANDLE gEnded = nullptr;

BOOL WINAPI ConsoleControl(DWORD) {
  PostThreadMessageW(gMainThread, kEndRequest, 0, 0);
  // A closed console ends the process once this returns: the save comes first.
  if (gEnded != nullptr) WaitForSingleObject(gEnded, 5000);
  return TRUE;
}

// A window of no size that nobody sees, so that a request to close the program's windows
// (taskkill, the end of the session) reaches it.
LRESULT CALLBACK EndWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || (message == WM_ENDSESSION && wParam)) {
    PostThreadMessageW(gMainThread, kEndRequest, 0, 0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND EndWindow() {
  WNDCLASSW type{};
  type.lpfnWndProc = EndWindowProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"BrownhornHeadless";
  RegisterClassW(&type);
  return CreateWindowExW(0, type.lpszClassName, L"Brownhorn", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                         nullptr, type.hInstance, nullptr);
}

int Watch(std::ostream& out, bool withTime, const std::wstring& folder) {
  HeadlessLog log(out, withTime ? std::function<std::string()>(LocalTimeNow) : nullptr);
  const auto line = [&log](const Text& text) { log.line(text); };
  const Text folderText(folder.begin(), folder.end());
  const auto period = TestTimerPeriod();
  HeadlessToolkit toolkit(
      folderText,
      [period](Timer& timer) { return std::make_unique<Win32ThreadTimer>(timer, period); },
      Win32SettingsFolder(folderText));
  HeadlessMessageBoxes boxes(line);
  auto engines = MakeWindowsPageEngine(EngineMode::Auto);
  AutoPageEngine& engine = engines->engine();
  Win32OsCalls os;
  Win32FileSystem files;
  Win32Clock clock;
  Win32RegionalFormat regional;
  // No tray to show a balloon from: an alert reaches the user through the hooks.
  Platform platform{toolkit, boxes, engine, os, files, clock, regional, nullptr};
  Win32HookTransport hookTransport;
  AlertHookSender hooks(ToUtf8(toolkit.settingsFolder()) + "\\" + kHookFileName, files,
                        hookTransport);
  platform.hooks = &hooks;

  headless::HeadlessWatch watch(platform, line);
  if (const auto status = watch.load()) return *status;
  frmBrownhorn& window = watch.window();
  engine.MarkedCodes = [&window] { return MarkedCodes(window.ui); };
  engine.ShowsCode = ShowsCodeUnder(window.state.options);
  // A code still listed must not end the render before one that script writes later.
  engine.AlertingCodes = [&window] { return window.monitor.CodesThatAlert(); };
  window.Unloaded = [] { PostQuitMessage(0); };
  gMainThread = GetCurrentThreadId();
  gEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HWND endWindow = EndWindow();
  SetConsoleCtrlHandler(ConsoleControl, TRUE);
  if (const auto status = watch.start()) return *status;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr && msg.message == kEndRequest) {
      window.cmdExit_Click();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  out.flush();
  SetEvent(gEnded);
  if (endWindow != nullptr) DestroyWindow(endWindow);
  return static_cast<int>(msg.wParam);
}

}  // namespace

std::optional<int> RunHeadlessCommand() {
  const std::vector<std::string> args = CommandArguments();
  if (args.empty()) return std::nullopt;
  const std::string& mode = args.front();
  if (mode != "--headless" && mode != "--configure" && mode != "--show-settings")
    return std::nullopt;
  HandleBuffer outBuffer(ConsoleHandle(STD_OUTPUT_HANDLE));
  HandleBuffer errBuffer(ConsoleHandle(STD_ERROR_HANDLE));
  std::ostream out(&outBuffer), err(&errBuffer);
  bool withTime = true;
  if (mode == "--headless") {
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] != "--no-time") {
        err << "brownhorn: " << Utf8WithPart(Tr(u"unknown option or argument '{}'"), args[i])
            << '\n';
        return kUsage;
      }
      withTime = false;
    }
  } else if (mode == "--show-settings" && args.size() > 1) {
    err << "brownhorn: " << ToUtf8(Tr(u"--show-settings takes nothing more")) << '\n';
    return kUsage;
  }
  std::optional<headless::ConfigureRequest> request;
  if (mode == "--configure") {
    request = headless::ParseConfigure(std::vector<std::string>(args.begin() + 1, args.end()), err);
    if (!request) return kUsage;
  }
  const std::wstring folder = ProgramFolderW();
  Win32FolderLock lock(folder);
  if (lock.heldElsewhere()) {
    // Its settings are the running copy's: a change here would be lost at its save.
    err << "brownhorn: "
        << ToUtf8(WithPart(Tr(u"a copy of the program already runs in {}; stop it first (Exit "
                              u"in its window, or end its task)."),
                           Text(folder.begin(), folder.end())))
        << '\n';
    return kRefused;
  }
  if (mode == "--headless") return Watch(out, withTime, folder);
  Win32OsCalls os;
  Win32FileSystem files;
  Win32Clock clock;
  Win32RegionalFormat regional;
  const headless::SystemParts parts{os, files, clock, regional,
                                    Win32SettingsFolder(Text(folder.begin(), folder.end()))};
  const int status = mode == "--show-settings" ? headless::RunShowSettings(parts, out, err)
                                               : headless::RunConfigure(parts, *request, out, err);
  out.flush();
  err.flush();
  return status;
}

}  // namespace bh
