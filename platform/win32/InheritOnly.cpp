#include "platform/win32/InheritOnly.h"

#include <algorithm>

namespace bh {

BOOL CreateProcessInheritingOnly(const std::wstring& path, std::wstring& line, DWORD flags,
                                 void* environment, STARTUPINFOW startup,
                                 const std::vector<HANDLE>& handles, PROCESS_INFORMATION& process) {
  std::vector<HANDLE> list;
  for (HANDLE handle : handles)
    // The same handle twice makes the call fail.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        std::find(list.begin(), list.end(), handle) == list.end())
      list.push_back(handle);
  if (list.empty()) {
    startup.cb = sizeof(startup);
    return CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, flags, environment,
                          nullptr, &startup, &process);
  }
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return FALSE;
  BOOL started = FALSE;
  if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, list.data(),
                                list.size() * sizeof(HANDLE), nullptr, nullptr)) {
    STARTUPINFOEXW extended{};
    extended.StartupInfo = startup;
    extended.StartupInfo.cb = sizeof(extended);
    extended.lpAttributeList = attributes;
    started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                             flags | EXTENDED_STARTUPINFO_PRESENT, environment, nullptr,
                             &extended.StartupInfo, &process);
  }
  const DWORD error = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  SetLastError(error);
  return started;
}

}  // namespace bh
