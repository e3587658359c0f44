// A run hook through CreateProcessW: the argument vector quoted so that the program's
// own parsing gives it back word for word; an .exe or .com only, since any other file
// would be run through a command interpreter.
#include <windows.h>

#include <cwctype>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win32/CuttableHookJob.h"
#include "platform/win32/Win32HookJobs.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/WindowsCommandLine.h"

namespace bh {

namespace {

using Kind = HookOutcome::Kind;

bool IsAbsolute(const std::wstring& path) {
  return (path.size() > 2 && std::iswalpha(path[0]) && path[1] == L':' &&
          (path[2] == L'\\' || path[2] == L'/')) ||
         path.rfind(L"\\\\", 0) == 0;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool EndsWith(const std::wstring& s, const wchar_t* end) {
  const size_t n = wcslen(end);
  return s.size() >= n && _wcsicmp(s.c_str() + s.size() - n, end) == 0;
}

// The program's path, or why there is none.
std::optional<std::wstring> Resolve(const std::wstring& name, std::string& why) {
  if (name.find_first_of(L"\\/:") != std::wstring::npos) {
    if (!IsAbsolute(name)) {
      why = "not an absolute path: " + ToUtf8(Text(name.begin(), name.end()));
      return std::nullopt;
    }
    return name;
  }
  std::wstring file = name;
  if (file.find(L'.') == std::wstring::npos) file += L".exe";
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    start = end + 1;
    // A relative entry names a folder under whatever the current one is: never searched.
    if (!IsAbsolute(folder)) continue;
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    if (IsFile(folder + file)) return folder + file;
  }
  why = ToUtf8(Text(name.begin(), name.end())) + " not found on PATH";
  return std::nullopt;
}

std::wstring Environment(const HookProgram& program) {
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
      bool replaced = false;
      for (const auto& [key, value] : program.environment) {
        const std::wstring prefix = WideFromUtf8(key + "=");
        replaced = replaced || _wcsnicmp(entry, prefix.c_str(), prefix.size()) == 0;
      }
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
  }
  for (const auto& [key, value] : program.environment)
    block.append(WideFromUtf8(key + "=" + value)).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// Inheritable: the child's own copy.
HANDLE Inheritable(DWORD which, DWORD access) {
  HANDLE own = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own != nullptr && own != INVALID_HANDLE_VALUE &&
      DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS))
    return copy;
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

class ProgramJob final : public CuttableHookJob {
 public:
  ProgramJob(HookProgram program, std::chrono::milliseconds limit)
      : program_(std::move(program)), limit_(limit) {}

  HookOutcome run() override {
    const std::wstring name = WideFromUtf8(program_.argv.front());
    std::string why;
    const auto path = Resolve(name, why);
    if (!path) return {Kind::NotStarted, 0, why, {}};
    if (!EndsWith(*path, L".exe") && !EndsWith(*path, L".com"))
      return {Kind::NotStarted, 0, "not an .exe program: " + program_.argv.front(), {}};
    std::wstring line;
    for (const std::string& word : program_.argv) {
      if (!line.empty()) line += L' ';
      line += QuoteWindowsArgument(WideFromUtf8(word));
    }
    std::wstring environment = Environment(program_);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    // Standard input empty: the NUL device.
    startup.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr);
    startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE, GENERIC_WRITE);
    startup.hStdError = Inheritable(STD_ERROR_HANDLE, GENERIC_WRITE);
    PROCESS_INFORMATION process{};
    BOOL started = FALSE;
    DWORD error = 0;
    {
      std::lock_guard lock(mutex_);
      if (!cancelled_) {
        started = CreateProcessW(path->c_str(), line.data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                                 nullptr, &startup, &process);
        error = GetLastError();
      }
    }
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
      if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!started) {
      if (error == 0) return {Kind::TimedOut, 0, {}, {}};
      return {Kind::NotStarted,
              0,
              ToUtf8(Text(path->begin(), path->end())) + ": Windows error " + std::to_string(error),
              {}};
    }
    CloseHandle(process.hThread);
    const HANDLE events[] = {process.hProcess, cut_};
    const DWORD waited = WaitForMultipleObjects(cut_ != nullptr ? 2 : 1, events, FALSE,
                                                static_cast<DWORD>(limit_.count()));
    HookOutcome outcome{Kind::TimedOut, 0, {}, {}};
    if (waited == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      outcome = code == 0 ? HookOutcome{Kind::Sent, 0, {}, {}}
                          : HookOutcome{Kind::ExitStatus, static_cast<int>(code), {}, {}};
    } else {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    return outcome;
  }

 private:
  HookProgram program_;
  std::chrono::milliseconds limit_;
};

}  // namespace

std::unique_ptr<HookJob> Win32HookProgram(const HookProgram& program,
                                          std::chrono::milliseconds limit) {
  return std::make_unique<ProgramJob>(program, limit);
}

}  // namespace bh
