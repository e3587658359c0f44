#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace bh {

// CreateProcessW that lets the child inherit these handles and no other: any handle this
// program made inheritable for another child meanwhile (a render's pipe) stays its own.
// Each handle must be inheritable; none given, nothing is inherited. startup.cb is set here.
BOOL CreateProcessInheritingOnly(const std::wstring& path, std::wstring& line, DWORD flags,
                                 void* environment, STARTUPINFOW startup,
                                 const std::vector<HANDLE>& handles, PROCESS_INFORMATION& process);

}  // namespace bh
