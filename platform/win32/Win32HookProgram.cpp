// A run hook through CreateProcessW: the argument vector quoted so that the program's
// own parsing gives it back word for word; an .exe or .com only, since any other file
// would be run through a command interpreter.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <mutex>
#include <optional>
#include <string>

#include "platform/hooks/HookOutput.h"
#include "platform/win32/CuttableHookJob.h"
#include "platform/win32/InheritOnly.h"
#include "platform/win32/Win32HookJobs.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/WindowsCommandLine.h"

namespace bh {

namespace {

using Kind = HookOutcome::Kind;

// True for a drive letter, a colon and a slash, or for a leading double backslash. "C:\tools"
// passes; "C:tools" and "\tools" do not, since they depend on the current folder or drive.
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
  // A name with a slash or colon is taken as a path and not looked up on PATH; whether the file
  // exists shows only when CreateProcessW is called.
  if (name.find_first_of(L"\\/:") != std::wstring::npos) {
    if (!IsAbsolute(name)) {
      why = "not an absolute path: " + ToUtf8(Text(name.begin(), name.end()));
      return std::nullopt;
    }
    return name;
  }
  std::wstring file = name;
  // Only a name without a dot gets the extension: "tool" is looked for as "tool.exe", but
  // "tool.bat" as it stands, and run() then turns it down.
  if (file.find(L'.') == std::wstring::npos) file += L".exe";
  // The first call gives the size with the terminating null, the second the length without it.
  // With no PATH both are 0, and the loop skips the single empty entry.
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

// Builds the child's environment: this process's own entries, less those the hook sets, then the
// hook's. Names are compared together with their "=" and without regard to case, so "Path"
// replaces "PATH=..." but leaves "PATHEXT=..." alone. Each entry ends in a null, and one more null
// ends the block.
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

HANDLE InheritableNul(DWORD access) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

// The program's stdout and stderr: a pipe of its own, read here as it writes, so that its
// output neither reaches this program's nor grows without bound. Named, for the read end
// to wait beside the process; one instance, local only, made here first or not at all.
struct OutputPipe {
  HANDLE read = INVALID_HANDLE_VALUE, write = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  char buffer[4096];
  bool pending = false, ended = false;

  OutputPipe() {
    static std::atomic<unsigned> counter{0};
    const std::wstring name =
        L"\\\\.\\pipe\\brownhorn-hook-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter.fetch_add(1));
    read = CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536,
        0, nullptr);
    if (read == INVALID_HANDLE_VALUE) return;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    write = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (write == INVALID_HANDLE_VALUE || overlapped.hEvent == nullptr) ended = true;
  }
  ~OutputPipe() {
    stop();
    for (HANDLE h : {read, write})
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
  }
  bool usable() const { return read != INVALID_HANDLE_VALUE && !ended; }
  // Once the child has its copy: the pipe ends when the child and all it started are gone.
  void closeWriteEnd() {
    if (write != INVALID_HANDLE_VALUE) CloseHandle(write);
    write = INVALID_HANDLE_VALUE;
  }
  // Starts the next read; false once the pipe has ended.
  bool next(HookOutput& output) {
    while (!ended && !pending) {
      DWORD got = 0;
      ResetEvent(overlapped.hEvent);
      if (ReadFile(read, buffer, sizeof buffer, &got, &overlapped)) {
        output.append(buffer, got);
      } else if (GetLastError() == ERROR_IO_PENDING) {
        pending = true;
      } else {
        ended = true;
      }
    }
    return !ended;
  }
  // The read that was pending has completed.
  void completed(HookOutput& output) {
    DWORD got = 0;
    pending = false;
    if (GetOverlappedResult(read, &overlapped, &got, FALSE)) output.append(buffer, got);
    else ended = true;
  }
  void stop() {
    if (!pending) return;
    CancelIoEx(read, &overlapped);
    DWORD got = 0;
    GetOverlappedResult(read, &overlapped, &got, TRUE);
    pending = false;
  }
};

// What a program that started others may still write once it has ended.
constexpr DWORD kDrainAfterExitMs = 500;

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
    OutputPipe pipe;
    STARTUPINFOW startup{};
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Standard input empty: the NUL device.
    startup.hStdInput = InheritableNul(GENERIC_READ);
    startup.hStdOutput = startup.hStdError =
        pipe.usable() ? pipe.write : InheritableNul(GENERIC_WRITE);
    PROCESS_INFORMATION process{};
    BOOL started = FALSE;
    DWORD error = 0;
    {
      std::lock_guard lock(mutex_);
      if (!cancelled_) {
        started = CreateProcessInheritingOnly(
            *path, line, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), startup,
            {startup.hStdInput, startup.hStdOutput}, process);
        error = GetLastError();
      }
    }
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput})
      if (h != nullptr && h != INVALID_HANDLE_VALUE && h != pipe.write) CloseHandle(h);
    pipe.closeWriteEnd();
    if (!started) {
      if (error == 0) return {Kind::TimedOut, 0, {}, {}};
      return {Kind::NotStarted,
              0,
              ToUtf8(Text(path->begin(), path->end())) + ": Windows error " + std::to_string(error),
              {}};
    }
    CloseHandle(process.hThread);
    HookOutput output;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limit_.count());
    bool exited = false, cut = false;
    ULONGLONG drainUntil = 0;
    for (;;) {
      const bool reading = pipe.next(output);
      const ULONGLONG now = GetTickCount64();
      const ULONGLONG until = exited ? std::min(deadline, drainUntil) : deadline;
      if ((exited && !reading) || now >= until) break;
      HANDLE events[3];
      DWORD count = 0;
      const DWORD processAt = exited ? MAXDWORD : count;
      if (!exited) events[count++] = process.hProcess;
      const DWORD cutAt = cut_ != nullptr ? count : MAXDWORD;
      if (cut_ != nullptr) events[count++] = cut_;
      const DWORD readAt = reading ? count : MAXDWORD;
      if (reading) events[count++] = pipe.overlapped.hEvent;
      const DWORD waited =
          WaitForMultipleObjects(count, events, FALSE, static_cast<DWORD>(until - now));
      if (waited == WAIT_TIMEOUT || waited == WAIT_FAILED) break;
      const DWORD which = waited - WAIT_OBJECT_0;
      if (which == cutAt) {
        cut = true;
        break;
      }
      if (which == processAt) {
        exited = true;
        drainUntil = GetTickCount64() + kDrainAfterExitMs;
      }
      if (which == readAt) pipe.completed(output);
    }
    pipe.stop();
    HookOutcome outcome{Kind::TimedOut, 0, {}, {}};
    if (exited) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      outcome = code == 0 ? HookOutcome{Kind::Sent, 0, {}, {}}
                          : HookOutcome{Kind::ExitStatus, static_cast<int>(code), {}, {}};
    } else {
      (void)cut;
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    outcome.output = output.kept();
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
