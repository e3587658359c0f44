#include "platform/engines/render/win32/Win32BrowserLink.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>

#include <thread>

#include "platform/engines/render/win32/DevToolsActivePort.h"
#include "platform/engines/render/win32/ProfileFolders.h"
#include "platform/engines/render/win32/WinHttpWebSocket.h"
#include "platform/win32/WindowsCommandLine.h"

namespace bh {

namespace {

constexpr std::chrono::milliseconds kPoll{50};

std::string Reason(const char* step, DWORD error) {
  return std::string(step) + " failed (error " + std::to_string(error) + ")";
}

std::wstring TempFolder(const std::wstring& chosen) {
  if (!chosen.empty()) return chosen.back() == L'\\' ? chosen : chosen + L'\\';
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(path, length);
}

// A folder nobody had: CreateDirectory fails on any name that exists, links included.
std::wstring FreshFolder(const std::wstring& parent) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned long long tag =
        GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
        (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    wchar_t name[40];
    swprintf(name, 40, L"%ls%016llx", kProfilePrefix, tag);
    const std::wstring folder = parent + name;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

std::string ReadSmallFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  char buffer[4096];
  DWORD read = 0;
  const BOOL ok = ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
  CloseHandle(file);
  return ok ? std::string(buffer, read) : std::string();
}

HANDLE BoundedJob(std::uint64_t memoryLimit) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_JOB_MEMORY;
  limits.JobMemoryLimit = static_cast<SIZE_T>(memoryLimit);
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// The job's processes, as far as it reports them.
std::vector<DWORD> JobProcesses(HANDLE job) {
  constexpr DWORD kMax = 256;
  std::vector<char> storage(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + kMax * sizeof(ULONG_PTR));
  auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(storage.data());
  // With more processes than room, the list holds the first of them.
  if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, list,
                                 static_cast<DWORD>(storage.size()), nullptr) &&
      GetLastError() != ERROR_MORE_DATA)
    return {};
  std::vector<DWORD> out;
  for (DWORD i = 0; i < list->NumberOfProcessIdsInList && i < kMax; ++i)
    out.push_back(static_cast<DWORD>(list->ProcessIdList[i]));
  return out;
}

DWORD ActiveProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                 sizeof(accounting), nullptr))
    return 0;
  return accounting.ActiveProcesses;
}

}  // namespace

std::vector<std::wstring> BrowserArguments(const BrowserLaunch& launch,
                                           const std::wstring& profile) {
  std::vector<std::wstring> arguments = {launch.program, L"--remote-debugging-port=0",
                                         L"--user-data-dir=" + profile};
  arguments.insert(arguments.end(), launch.switches.begin(), launch.switches.end());
  arguments.push_back(L"about:blank");
  return arguments;
}

std::unique_ptr<Win32BrowserLink> Win32BrowserLink::Launch(const BrowserLaunch& launch,
                                                           const std::function<bool()>& cancelled,
                                                           std::string& problem) {
  std::unique_ptr<Win32BrowserLink> link(new Win32BrowserLink);
  const std::wstring temp = TempFolder(launch.tempFolder);
  // Those of renders whose program was killed would stay for ever, tens of MB each.
  if (!temp.empty()) RemoveStaleProfiles(temp);
  link->profile_ = temp.empty() ? std::wstring() : FreshFolder(temp);
  if (link->profile_.empty()) {
    problem = Reason("making the browser's profile folder", GetLastError());
    return nullptr;
  }
  link->profileLock_ = HoldProfile(link->profile_);
  if (link->profileLock_ == INVALID_HANDLE_VALUE) {
    problem = Reason("locking the browser's profile folder", GetLastError());
    link->close();
    return nullptr;
  }
  link->job_ = BoundedJob(launch.memoryLimit);
  if (link->job_ == nullptr) {
    problem = Reason("making the browser's job object", GetLastError());
    link->close();
    return nullptr;
  }

  std::wstring line = WindowsCommandLine(BrowserArguments(launch, link->profile_));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // Suspended until it is in the job, so nothing it starts escapes it; no handle inherited.
  if (!CreateProcessW(launch.program.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr,
                      nullptr, &startup, &process)) {
    problem = Reason("starting the browser", GetLastError());
    link->close();
    return nullptr;
  }
  link->process_ = process.hProcess;
  link->processId_ = process.dwProcessId;
  if (!AssignProcessToJobObject(link->job_, process.hProcess)) {
    problem = Reason("placing the browser in its job object", GetLastError());
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    link->close();
    return nullptr;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);

  // The browser writes the port it chose once it listens; a file still being written reads
  // as nothing yet, and a connection that fails is tried again with the file read anew.
  const std::wstring portFile = link->profile_ + L"\\DevToolsActivePort";
  const auto deadline = std::chrono::steady_clock::now() + launch.startTimeout;
  for (;;) {
    if (cancelled && cancelled()) {
      problem = "the render was stopped";
      break;
    }
    DWORD exitCode = 0;
    if (WaitForSingleObject(link->process_, 0) == WAIT_OBJECT_0) {
      GetExitCodeProcess(link->process_, &exitCode);
      problem = "the browser ended as it started (exit code " + std::to_string(exitCode) + ")";
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      if (problem.empty()) problem = "the browser did not open its DevTools port in time";
      break;
    }
    if (const auto endpoint = ParseDevToolsActivePort(ReadSmallFile(portFile))) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      link->socket_ =
          WinHttpWebSocket::Connect(endpoint->port, endpoint->path,
                                    std::min(left, std::chrono::milliseconds(10000)), problem);
      if (link->socket_) return link;
    }
    std::this_thread::sleep_for(kPoll);
  }
  link->close();
  return nullptr;
}

Win32BrowserLink::~Win32BrowserLink() {
  close();
  if (process_ != nullptr) CloseHandle(process_);
  if (job_ != nullptr) CloseHandle(job_);
}

bool Win32BrowserLink::send(const std::string& message) {
  return socket_ && socket_->send(message);
}

std::optional<std::string> Win32BrowserLink::receive(std::chrono::milliseconds timeout) {
  if (!socket_) return std::nullopt;
  return socket_->receive(timeout);
}

bool Win32BrowserLink::alive() {
  return socket_ && socket_->open() && process_ != nullptr &&
         WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::uint64_t Win32BrowserLink::memoryBytes() {
  std::uint64_t total = 0;
  if (job_ == nullptr) return total;
  for (const DWORD id : JobProcesses(job_)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) continue;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(process, &counters, sizeof(counters)))
      total += counters.WorkingSetSize;
    CloseHandle(process);
  }
  return total;
}

void Win32BrowserLink::close() {
  std::lock_guard lock(closing_);
  if (closed_) return;
  closed_ = true;
  if (socket_) socket_->close();
  if (job_ != nullptr) {
    TerminateJobObject(job_, 1);
    // Files in the profile stay open until the last process has gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ActiveProcesses(job_) > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (process_ != nullptr) WaitForSingleObject(process_, 10000);
  if (profile_.empty()) return;
  // Its own file goes with the rest; a sweep that finds the folder meanwhile removes it too.
  if (profileLock_ != INVALID_HANDLE_VALUE) CloseHandle(profileLock_);
  profileLock_ = INVALID_HANDLE_VALUE;
  // A file that a dying process held may take a moment to let go.
  for (int attempt = 0; attempt < 50 && !RemoveFolderTree(profile_); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool RemoveFolderTree(const std::wstring& folder) {
  RemoveFolderContents(folder);
  return RemoveDirectoryW(folder.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
         GetLastError() == ERROR_PATH_NOT_FOUND;
}

void RemoveFolderContents(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      const DWORD attributes = entry.dwFileAttributes;
      if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A junction or link goes itself; what it points at stays.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(path.c_str());
        else DeleteFileW(path.c_str());
      } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveFolderTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
}

}  // namespace bh
