#include <windows.h>

#include "platform/engines/render/win32/BrowserDiscovery.h"

namespace bh {

namespace {

std::optional<std::wstring> Expanded(const std::wstring& value) {
  const DWORD size = ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring out(size, L'\0');
  if (ExpandEnvironmentStringsW(value.c_str(), out.data(), size) == 0) return std::nullopt;
  out.resize(wcsnlen(out.c_str(), out.size()));
  return out;
}

std::optional<std::wstring> RegistryString(HKEY root, REGSAM view, const std::wstring& key,
                                           const wchar_t* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0, bytes = 0;
  std::optional<std::wstring> out;
  if (RegQueryValueExW(opened, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0 && bytes < 65536) {
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) == ERROR_SUCCESS) {
      value.resize(wcsnlen(value.c_str(), value.size()));
      out = type == REG_EXPAND_SZ ? Expanded(value) : value;
    }
  }
  RegCloseKey(opened);
  return out;
}

class SystemView final : public BrowserSearchView {
 public:
  std::optional<std::wstring> registryDefault(Hive hive, const std::wstring& key) const override {
    HKEY root = hive == Hive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    const REGSAM view = hive == Hive::LocalMachine32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    return RegistryString(root, view, key, nullptr);
  }

  std::optional<std::wstring> environment(const std::wstring& name) const override {
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    value.resize(length);
    return value;
  }

  bool elevated() const override {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const BOOL read =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size);
    CloseHandle(token);
    // Unknown counts as elevated: the narrower search is the safe one.
    return !read || elevation.TokenIsElevated != 0;
  }

  // Where the known folders come from, in a key only administrators write (shell32's own
  // call would add a DLL to every program).
  std::vector<std::wstring> programFiles() const override {
    constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    std::vector<std::wstring> out;
    for (const wchar_t* name : {L"ProgramFilesDir", L"ProgramFilesDir (x86)"})
      if (auto folder = RegistryString(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kKey, name))
        out.push_back(std::move(*folder));
    return out;
  }

  bool isFile(const std::wstring& path) const override {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
};

}  // namespace

const BrowserSearchView& SystemBrowserSearchView() {
  static const SystemView view;
  return view;
}

}  // namespace bh
