#include "platform/win32/SettingsFolder.h"

#include <windows.h>

#include <string>

#include "platform/win32/LongPath.h"

namespace bh {

namespace {

std::wstring Wide(const Text& text) { return std::wstring(text.begin(), text.end()); }

// Asked by trying: the folder's rights, its read-only mark and the system's own rules all
// have their say, as they will at the first save.
bool MayCreateIn(const Text& folder) {
  const std::wstring probe = LongPath(Wide(folder) + L"\\Brownhorn-write-test-" +
                                      std::to_wstring(GetCurrentProcessId()) + L".tmp");
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

Text Win32SettingsFolder(const Text& programFolder) {
  const std::wstring mark = LongPath(Wide(programFolder) + L"\\settings-per-user");
  const bool shared = GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (programFolder.empty() || (!shared && MayCreateIn(programFolder))) return programFolder;
  wchar_t buffer[32768];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", buffer, 32768);
  if (n == 0 || n >= 32768) return programFolder;
  std::wstring folder(buffer, n);
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  folder += L"\\Brownhorn";
  // What cannot be made shows in the first save's box, which names the failure.
  CreateDirectoryW(LongPath(folder).c_str(), nullptr);
  return Text(folder.begin(), folder.end());
}

}  // namespace bh
