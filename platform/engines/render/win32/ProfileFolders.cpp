#include "platform/engines/render/win32/ProfileFolders.h"

#include <vector>

#include "platform/engines/render/win32/Win32BrowserLink.h"
#include "platform/win32/Win32FileOwner.h"

namespace bh {

namespace {

constexpr wchar_t kLockName[] = L"\\brownhorn.lock";
// Renders end at their cap, minutes at most: a folder without its lock this old is no one's.
constexpr ULONGLONG kUnheldAge = 60ull * 60 * 10000000;  // in 100 ns

bool IsProfileName(const std::wstring& name) {
  const size_t prefix = std::char_traits<wchar_t>::length(kProfilePrefix);
  if (name.size() != prefix + 16 || name.compare(0, prefix, kProfilePrefix) != 0) return false;
  for (size_t i = prefix; i < name.size(); ++i)
    if (!((name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f')))
      return false;
  return true;
}

ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Whether no render holds the folder: its file opens for deleting only once no render has
// it open.
bool Unheld(const std::wstring& folder, const BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE lock = CreateFileW((folder + kLockName).c_str(), DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (lock != INVALID_HANDLE_VALUE) {
    CloseHandle(lock);
    return true;
  }
  if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return Ticks(now) > Ticks(info.ftLastWriteTime) + kUnheldAge;
}

}  // namespace

HANDLE HoldProfile(const std::wstring& folder) {
  return CreateFileW((folder + kLockName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void RemoveStaleProfiles(const std::wstring& temp) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileExW((temp + kProfilePrefix + L"*").c_str(), FindExInfoBasic,
                                       &entry, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (IsProfileName(entry.cFileName)) names.emplace_back(entry.cFileName);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  for (const std::wstring& name : names) {
    const std::wstring path = temp + name;
    // Opened on a link itself, and without sharing delete, so that it cannot be renamed or
    // swapped while it is checked and emptied.
    const HANDLE folder = CreateFileW(
        path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) continue;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(folder, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && OwnedByThisUser(folder) &&
        Unheld(path, info)) {
      RemoveFolderContents(path);
      CloseHandle(folder);
      // Empty now: whatever took its name meanwhile, at most a link itself could go.
      RemoveDirectoryW(path.c_str());
      continue;
    }
    CloseHandle(folder);
  }
}

}  // namespace bh
