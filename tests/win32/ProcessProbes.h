#pragma once
// What the Windows render tests look at: this test's folder, files, processes.
#include <windows.h>

#include <string>
#include <vector>

namespace bh::probes {

// The folder of this test program.
inline std::wstring Here() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring self(path, n);
  return self.substr(0, self.rfind(L'\\'));
}

inline bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The first 64 KiB of a file the stand-in wrote; empty when it is not there.
inline std::string ReadAll(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string out(1 << 16, '\0');
  DWORD read = 0;
  ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &read, nullptr);
  CloseHandle(file);
  out.resize(read);
  return out;
}

inline bool Running(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return false;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// The names in folder, without "." and "..".
inline std::vector<std::wstring> Entries(const std::wstring& folder) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") out.push_back(name);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return out;
}

}  // namespace bh::probes
