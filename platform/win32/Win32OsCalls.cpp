#include "platform/win32/Win32OsCalls.h"

#include <windows.h>
#include <shellapi.h>

#include <string_view>

#include "platform/desktop/ShellRequest.h"
#include "platform/win32/InheritOnly.h"
#include "platform/win32/Win32Text.h"

namespace bh {

namespace {

HWND Handle(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }

// The system's own folder only: the program's folder is often Downloads, and the current
// folder and PATH may hold a same-named file that another program put there.
std::wstring SystemFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

std::optional<std::wstring> Find(const std::wstring& folder, const std::wstring& program) {
  if (folder.empty()) return std::nullopt;
  const std::wstring path = folder + L"\\" + program;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  return path;
}

bool NetHasSend() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // Vista took the send command out of Net.exe.
  return GetVersionExW(&info) && info.dwMajorVersion < 6;
}

// Started and let go of: the program neither waits for the command nor reads its result.
// Its standard input is empty, so a command that would ask for text ends instead.
bool Start(const std::wstring& folder, const Win32OsCalls::Command& command) {
  const auto path = Find(folder, command.program);
  if (!path) return false;
  std::wstring line = L"\"" + *path + L"\"" + command.arguments;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nothing =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  if (nothing != INVALID_HANDLE_VALUE) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nothing;
  }
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessInheritingOnly(*path, line, CREATE_NO_WINDOW, nullptr, startup,
                                                   {nothing}, process);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (!started) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

Win32OsCalls::Command Win32OsCalls::BroadcastCommandFor(const std::string& text, bool netHasSend) {
  if (netHasSend) return Command{L"Net.exe", L" Send * " + WideFromUtf8(text)};
  return Command{L"msg.exe", L" * " + WideFromUtf8(text)};
}

std::optional<Win32OsCalls::Command> Win32OsCalls::BroadcastCommand(
    const std::optional<std::string>& parameters, bool netHasSend) {
  const ShellRequest request = DecodeShellRequest("Net.exe", parameters);
  if (request.intent != ShellRequest::Intent::Broadcast) return std::nullopt;
  return BroadcastCommandFor(request.text, netHasSend);
}

int32_t Win32OsCalls::ShellExecuteA(WindowHandle owner, const std::optional<std::string>&,
                                    const std::string& file,
                                    const std::optional<std::string>& parameters,
                                    const std::optional<std::string>&, int32_t showCommand) {
  return ExecuteShellRequest(*this, owner, file, parameters, showCommand);
}

int32_t Win32OsCalls::openAddress(WindowHandle owner, const std::string& address,
                                  int32_t showCommand) {
  const std::wstring wide = WideFromUtf8(address);
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteW(Handle(owner), nullptr, wide.c_str(), nullptr, nullptr, showCommand));
  return static_cast<int32_t>(result);
}

bool Win32OsCalls::broadcast(const std::string& text) {
  return Start(commandFolder(), BroadcastCommandFor(text, NetHasSend()));
}

bool Win32OsCalls::canBroadcast() {
  return Find(commandFolder(), BroadcastCommandFor({}, NetHasSend()).program).has_value();
}

std::wstring Win32OsCalls::commandFolder() const {
  return commandFolder_.empty() ? SystemFolder() : commandFolder_;
}

int32_t Win32OsCalls::SetForegroundWindow(WindowHandle window) {
  return ::SetForegroundWindow(Handle(window));
}

int32_t Win32OsCalls::PostMessageA(WindowHandle window, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  return PostMessageW(Handle(window), message, wParam, lParam);
}

int32_t Win32OsCalls::GetVersionExA(OsVersionInfo& info) {
  // The manifest names the systems the program knows, so the answer is the true one.
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) return 0;
  info.dwMajorVersion = version.dwMajorVersion;
  info.dwMinorVersion = version.dwMinorVersion;
  info.dwBuildNumber = version.dwBuildNumber;
  info.dwPlatformId = version.dwPlatformId;
  const std::string service =
      ToUtf8(FromWide(version.szCSDVersion, wcsnlen(version.szCSDVersion, 128)));
  info.szCSDVersion.fill('\0');
  service.copy(info.szCSDVersion.data(), std::min(service.size(), info.szCSDVersion.size() - 1));
  return 1;
}

}  // namespace bh
