#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/win32/LongPath.h"
#include "platform/win32/Win32FileOwner.h"
#include "platform/win32/Win32Errors.h"

namespace bh {

namespace {

// In the extended form: a folder whose path passes MAX_PATH holds settings like any other.
std::wstring Wide(const std::string& utf8) {
  const Text text = FromUtf8(utf8);
  return LongPath(std::wstring(text.begin(), text.end()));
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  void reset() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }
  void close(const std::wstring& path) {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) throw FailureFromWin32(GetLastError(), path);
  }

 private:
  HANDLE h_;
};

class Win32Writer final : public FileWriter {
 public:
  Win32Writer(std::wstring path, std::wstring tempPath, HANDLE h)
      : path_(std::move(path)), tempPath_(std::move(tempPath)), file_(h) {}
  ~Win32Writer() override {
    // An open file cannot be deleted.
    file_.reset();
    if (!committed_) DeleteFileW(tempPath_.c_str());
  }

  void write(const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes.data() + done, chunk, &written, nullptr))
        throw FailureFromWin32(GetLastError(), path_);
      done += written;
    }
  }

  void commit() override {
    // The data must be on disk before the name points at it, or a power cut could
    // leave an empty settings file behind.
    if (!FlushFileBuffers(file_.get())) throw FailureFromWin32(GetLastError(), path_);
    file_.close(path_);
    // WRITE_THROUGH returns only once the rename itself is on disk.
    if (!MoveFileExW(tempPath_.c_str(), path_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      throw FailureFromWin32(GetLastError(), path_);
    committed_ = true;
  }

 private:
  std::wstring path_;
  std::wstring tempPath_;
  Handle file_;
  bool committed_ = false;
};

class Win32Reader final : public FileReader {
 public:
  Win32Reader(HANDLE h, std::wstring path) : file_(h), path_(std::move(path)) {}

  int64_t length() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size)) throw FailureFromWin32(GetLastError(), path_);
    return size.QuadPart;
  }

  std::string readFromStart(int64_t count) override {
    std::string out(static_cast<size_t>(count < 0 ? 0 : count), '\0');
    size_t done = 0;
    while (done < out.size()) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(done & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(done) >> 32);
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(out.size() - done, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(file_.get(), out.data() + done, chunk, &got, &at)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        throw FailureFromWin32(error, path_);
      }
      if (got == 0) break;
      done += got;
    }
    out.resize(done);
    return out;
  }

 private:
  Handle file_;
  std::wstring path_;
};

bool AllDigits(const std::wstring& s, size_t from, size_t to) {
  if (from >= to || to - from > 10) return false;
  for (size_t i = from; i < to; ++i)
    if (s[i] < L'0' || s[i] > L'9') return false;
  return true;
}

// The process number in a temporary name of create() for the file base, or 0.
DWORD TempOwner(const std::wstring& name, const std::wstring& base) {
  const std::wstring prefix = base + L".tmp";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const size_t dash = name.find(L'-', prefix.size());
  if (dash == std::wstring::npos || !AllDigits(name, prefix.size(), dash) ||
      !AllDigits(name, dash + 1, name.size()))
    return 0;
  return static_cast<DWORD>(std::stoull(name.substr(prefix.size(), dash - prefix.size())));
}

// Where a symbolic link finally points, so that a save replaces the target and keeps the
// link, as on Linux. A link to nothing is replaced itself: the system cannot name its target.
std::wstring FinalPath(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return path;
  Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return path;
  std::wstring target(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD n = GetFinalPathNameByHandleW(file.get(), target.data(),
                                              static_cast<DWORD>(target.size()), VOLUME_NAME_DOS);
    if (n == 0) return path;
    if (n < target.size()) {
      target.resize(n);
      return target;
    }
    target.resize(n);
  }
  return path;
}

bool ProcessRuns(DWORD pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

// Deletes path if it is a plain file of ours. The check and the delete go through one
// handle, opened on a link itself rather than its target, so nothing swapped in between
// can be deleted instead.
void RemoveOwnFile(const std::wstring& path) {
  Handle file(CreateFileW(path.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0 ||
      !OwnedByThisUser(file.get()))
    return;
  FILE_DISPOSITION_INFO dispose{};
  dispose.DeleteFile = TRUE;
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
}

}  // namespace

bool Win32FileSystem::exists(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Win32FileSystem::checkWritable(const std::string& path) {
  if (path.empty()) return;
  const std::wstring wide = FinalPath(Wide(path));
  // Opening for writing, and nothing more, asks what a direct write would meet: the
  // read-only attribute, the file's access list and other programs' sharing modes.
  const HANDLE h = CreateFileW(wide.c_str(), FILE_WRITE_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
    throw FailureFromWin32(error, wide);
}

std::unique_ptr<FileWriter> Win32FileSystem::create(const std::string& path) {
  if (path.empty() || EndsInSeparator(path)) throw FailureFromWin32(ERROR_PATH_NOT_FOUND);
  const std::wstring wide = FinalPath(Wide(path));
  // The new file keeps the old one's hidden and system marks, as a file written in place would.
  const DWORD old = GetFileAttributesW(wide.c_str());
  const DWORD kept =
      old == INVALID_FILE_ATTRIBUTES ? 0 : old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring temp = wide + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter.fetch_add(1));
    const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return std::make_unique<Win32Writer>(wide, temp, h);
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      throw FailureFromWin32(error, wide);
  }
  throw FailureFromWin32(ERROR_FILE_EXISTS);
}

std::unique_ptr<FileReader> Win32FileSystem::openRead(const std::string& path) {
  const std::wstring wide = Wide(path);
  // Sharing delete as well, so a save can replace the file while it is being read, as on Linux.
  const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw FailureFromWin32(GetLastError(), wide);
  return std::make_unique<Win32Reader>(h, wide);
}

void Win32FileSystem::removeStaleTemporaries(const std::string& path) {
  if (path.empty() || EndsInSeparator(path)) return;
  const std::wstring wide = FinalPath(Wide(path));
  const size_t slash = wide.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : wide.substr(0, slash + 1);
  const std::wstring base = wide.substr(folder.size());
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((wide + L".tmp*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const DWORD self = GetCurrentProcessId();
  do {
    const std::wstring name = found.cFileName;
    const DWORD owner = TempOwner(name, base);
    // Our own number at start can only be a dead process's, reused.
    if (owner != 0 && (owner == self || !ProcessRuns(owner))) RemoveOwnFile(folder + name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace bh
