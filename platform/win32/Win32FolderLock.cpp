#include "platform/win32/Win32FolderLock.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>

namespace bh {

Win32FolderLock::Win32FolderLock(const std::wstring& folder) {
  // Folder names compare without case on Windows; a hash keeps the name short and free
  // of the backslashes an object name may not hold.
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : folder) {
    c = static_cast<wchar_t>(std::towupper(c));
    hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\Brownhorn-%016llx", static_cast<unsigned long long>(hash));
  mutex_ = CreateMutexW(nullptr, FALSE, name);
  heldElsewhere_ = mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

Win32FolderLock::~Win32FolderLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

}  // namespace bh
