#include "platform/win32/Win32Errors.h"

#include <windows.h>

namespace bh {

namespace {

struct Mapped {
  DWORD error;
  int32_t number;
  const char16_t* description;
};

// Linux's numbers and glibc's texts: the C runtime of Windows numbers some differently.
constexpr Mapped kMapped[] = {
    {ERROR_FILE_NOT_FOUND, 2, u"No such file or directory"},
    {ERROR_PATH_NOT_FOUND, 2, u"No such file or directory"},
    {ERROR_INVALID_NAME, 2, u"No such file or directory"},
    {ERROR_BAD_PATHNAME, 2, u"No such file or directory"},
    {ERROR_INVALID_DRIVE, 2, u"No such file or directory"},
    {ERROR_BAD_NETPATH, 2, u"No such file or directory"},
    {ERROR_BAD_NET_NAME, 2, u"No such file or directory"},
    {ERROR_INVALID_DATA, 5, u"Input/output error"},
    {ERROR_CRC, 5, u"Input/output error"},
    {ERROR_READ_FAULT, 5, u"Input/output error"},
    {ERROR_WRITE_FAULT, 5, u"Input/output error"},
    {ERROR_GEN_FAILURE, 5, u"Input/output error"},
    {ERROR_IO_DEVICE, 5, u"Input/output error"},
    {ERROR_NOT_READY, 5, u"Input/output error"},
    {ERROR_INVALID_HANDLE, 9, u"Bad file descriptor"},
    {ERROR_NOT_ENOUGH_MEMORY, 12, u"Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, 12, u"Cannot allocate memory"},
    {ERROR_ACCESS_DENIED, 13, u"Permission denied"},
    {ERROR_SHARING_VIOLATION, 13, u"Permission denied"},
    {ERROR_LOCK_VIOLATION, 13, u"Permission denied"},
    {ERROR_FILE_EXISTS, 17, u"File exists"},
    {ERROR_ALREADY_EXISTS, 17, u"File exists"},
    {ERROR_NOT_SAME_DEVICE, 18, u"Invalid cross-device link"},
    {ERROR_DIRECTORY, 20, u"Not a directory"},
    {ERROR_TOO_MANY_OPEN_FILES, 24, u"Too many open files"},
    {ERROR_DISK_FULL, 28, u"No space left on device"},
    {ERROR_HANDLE_DISK_FULL, 28, u"No space left on device"},
    {ERROR_WRITE_PROTECT, 30, u"Read-only file system"},
    {ERROR_FILENAME_EXCED_RANGE, 36, u"File name too long"},
    {ERROR_DIR_NOT_EMPTY, 39, u"Directory not empty"},
};

bool IsFolder(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The system's own text, for an error Linux has no counterpart of.
Text SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  Text text = n == 0 ? u"Unknown error" : Text(buffer, buffer + n);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u'.' ||
                           text.back() == u' '))
    text.pop_back();
  return text;
}

}  // namespace

Failure FailureFromWin32(unsigned long error, const std::wstring& path) {
  // Windows denies opening, deleting or replacing a folder; Linux says what it is.
  if (error == ERROR_ACCESS_DENIED && IsFolder(path)) return Failure(21, u"Is a directory");
  for (const Mapped& m : kMapped)
    if (m.error == error) return Failure(m.number, m.description);
  return Failure(static_cast<int32_t>(error), SystemMessage(error));
}

}  // namespace bh
