#include "platform/engines/render/win32/Win32BrowserLink.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>

#include <thread>

#include "platform/engines/render/RenderLimits.h"
#include "platform/engines/render/win32/ProfileFolders.h"
#include "platform/win32/InheritOnly.h"
#include "platform/win32/WindowsCommandLine.h"

namespace bh {

namespace {

constexpr std::chrono::milliseconds kPoll{50};
// The answer Launch waits for; the DevTools core counts its own ids up from 1.
constexpr int kProbeId = 2000000000;
constexpr DWORD kChunk = 65536;

void CloseIfOpen(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

// The handle's value as the browser reads it from its command line.
std::wstring HandleValue(HANDLE handle) {
  return std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)));
}

bool IsProbeAnswer(const std::string& message) {
  return message.find("\"id\":" + std::to_string(kProbeId)) != std::string::npos;
}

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

std::vector<std::wstring> BrowserArguments(const BrowserLaunch& launch, const std::wstring& profile,
                                           HANDLE commands, HANDLE results) {
  std::vector<std::wstring> arguments = {
      launch.program, L"--remote-debugging-pipe",
      L"--remote-debugging-io-pipes=" + HandleValue(commands) + L"," + HandleValue(results),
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

  // Made uninheritable; only the browser's ends become inheritable, and only the browser
  // is given them (every other child of this program gets an explicit list too).
  HANDLE commands = INVALID_HANDLE_VALUE, results = INVALID_HANDLE_VALUE;
  if (!CreatePipe(&commands, &link->toBrowser_, nullptr, 1 << 20) ||
      !CreatePipe(&link->fromBrowser_, &results, nullptr, 1 << 20) ||
      !SetHandleInformation(commands, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) ||
      !SetHandleInformation(results, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    problem = Reason("making the browser's pipe", GetLastError());
    CloseIfOpen(commands);
    CloseIfOpen(results);
    link->close();
    return nullptr;
  }

  std::wstring line =
      WindowsCommandLine(BrowserArguments(launch, link->profile_, commands, results));
  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // Suspended until it is in the job, so nothing it starts escapes it.
  const BOOL started = CreateProcessInheritingOnly(
      launch.program, line, CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
      nullptr, startup, {commands, results}, process);
  const DWORD startError = GetLastError();
  // The browser's own copies are all there are now: the pipe ends when the browser does.
  CloseIfOpen(commands);
  CloseIfOpen(results);
  if (!started) {
    problem = Reason("starting the browser", startError);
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
  link->reader_ = CreateThread(nullptr, 0, &Win32BrowserLink::ReadLoop, link.get(), 0, nullptr);
  if (link->reader_ == nullptr) {
    problem = Reason("starting the browser's reader", GetLastError());
    link->close();
    return nullptr;
  }

  // A pipe that ends as the browser does: the browser's exit code says more.
  const auto gone = [&] {
    DWORD exitCode = 0;
    if (WaitForSingleObject(link->process_, 2000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(link->process_, &exitCode))
      return "the browser ended as it started (exit code " + std::to_string(exitCode) + ")";
    return std::string("the browser closed its pipe as it started");
  };
  // The browser reads the pipe once it is up: its answer says it is.
  if (!link->send("{\"id\":" + std::to_string(kProbeId) + ",\"method\":\"Browser.getVersion\"}")) {
    problem = gone();
    link->close();
    return nullptr;
  }
  const auto deadline = std::chrono::steady_clock::now() + launch.startTimeout;
  for (;;) {
    if (cancelled && cancelled()) {
      problem = "the render was stopped";
      break;
    }
    if (WaitForSingleObject(link->process_, 0) == WAIT_OBJECT_0) {
      problem = gone();
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      problem = "the browser did not answer on its pipe in time";
      break;
    }
    if (const auto message = link->receive(kPoll)) {
      if (IsProbeAnswer(*message)) return link;
      continue;
    }
    bool ended = false;
    {
      std::lock_guard lock(link->mutex_);
      ended = link->ended_;
    }
    if (ended) {
      problem = gone();
      break;
    }
  }
  link->close();
  return nullptr;
}

Win32BrowserLink::~Win32BrowserLink() {
  close();
  CloseIfOpen(toBrowser_);
  CloseIfOpen(fromBrowser_);
  if (process_ != nullptr) CloseHandle(process_);
  if (job_ != nullptr) CloseHandle(job_);
}

DWORD WINAPI Win32BrowserLink::ReadLoop(void* self) {
  static_cast<Win32BrowserLink*>(self)->readLoop();
  return 0;
}

void Win32BrowserLink::readLoop() {
  std::string chunk(kChunk, '\0');
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The browser waits on a full pipe meanwhile: a flood costs it time, not us memory.
      changed_.wait(lock, [&] { return closed_ || complete_ - head_ <= kUnreadLimit; });
      if (closed_) return;
    }
    DWORD got = 0;
    const bool read = ReadFile(fromBrowser_, chunk.data(), kChunk, &got, nullptr) && got > 0;
    std::lock_guard lock(mutex_);
    if (!read) {
      ended_ = true;
      changed_.notify_all();
      return;
    }
    const std::size_t from = buffer_.size();
    buffer_.append(chunk, 0, got);
    const std::size_t last = buffer_.rfind('\0');
    if (last != std::string::npos && last >= from) complete_ = last + 1;
    if (buffer_.size() - complete_ > kProtocolMessageLimit) {
      ended_ = true;  // a message past any page's worth
      changed_.notify_all();
      return;
    }
    if (complete_ > from) changed_.notify_all();
  }
}

std::optional<std::string> Win32BrowserLink::take() {
  if (head_ == complete_) return std::nullopt;
  const std::size_t end = buffer_.find('\0', head_);
  std::string message = buffer_.substr(head_, end - head_);
  head_ = end + 1;
  // Taken bytes are dropped in bulk, not one message at a time.
  if (head_ == buffer_.size() || head_ > (std::size_t{1} << 20)) {
    buffer_.erase(0, head_);
    complete_ -= head_;
    head_ = 0;
  }
  changed_.notify_all();
  return message;
}

bool Win32BrowserLink::send(const std::string& message) {
  {
    std::lock_guard lock(mutex_);
    if (closed_ || ended_) return false;
  }
  std::string data = message;
  data.push_back('\0');
  for (std::size_t sent = 0; sent < data.size();) {
    DWORD wrote = 0;
    // Blocks only while the browser is slow to read; close() kills it, which ends the write.
    if (!WriteFile(toBrowser_, data.data() + sent, static_cast<DWORD>(data.size() - sent), &wrote,
                   nullptr))
      return false;
    sent += wrote;
  }
  return true;
}

std::optional<std::string> Win32BrowserLink::receive(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return closed_ || ended_ || complete_ > head_; });
  if (closed_) return std::nullopt;
  return take();
}

bool Win32BrowserLink::alive() {
  {
    std::lock_guard lock(mutex_);
    if (closed_ || (ended_ && complete_ == head_)) return false;
  }
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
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
  std::lock_guard closing(closing_);
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    changed_.notify_all();
  }
  if (job_ != nullptr) {
    TerminateJobObject(job_, 1);
    // Files in the profile stay open until the last process has gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ActiveProcesses(job_) > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (process_ != nullptr) WaitForSingleObject(process_, 10000);
  if (reader_ != nullptr) {
    // Its read ends with the browser's end of the pipe; nothing else holds that.
    if (WaitForSingleObject(reader_, 5000) == WAIT_TIMEOUT) {
      CancelSynchronousIo(reader_);
      WaitForSingleObject(reader_, INFINITE);
    }
    CloseHandle(reader_);
    reader_ = nullptr;
  }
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
