/*
 * Compares the owner recorded on an open file with the user and the default owner in this
 * process's token, and answers true if either matches. The security functions are looked up by
 * name first, and a missing one gives false before the file is queried. A failed query also ends
 * in false instead of an exception.
 */
#include "platform/win32/Win32FileOwner.h"

#include <aclapi.h>

#include <vector>

namespace bh {

namespace {

// Found at run time: a program of the base system DLLs alone (the scenario driver) links
// this layer too.
template <typename Function>
Function* SecurityCall(const char* name) {
  static const HMODULE advapi =
      LoadLibraryExW(L"advapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return advapi == nullptr
             ? nullptr
             : reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(advapi, name)));
}

}  // namespace

bool OwnedByThisUser(HANDLE file) {
  const auto getSecurityInfo = SecurityCall<decltype(GetSecurityInfo)>("GetSecurityInfo");
  const auto openProcessToken = SecurityCall<decltype(OpenProcessToken)>("OpenProcessToken");
  const auto getTokenInformation =
      SecurityCall<decltype(GetTokenInformation)>("GetTokenInformation");
  const auto equalSid = SecurityCall<decltype(EqualSid)>("EqualSid");
  if (!getSecurityInfo || !openProcessToken || !getTokenInformation || !equalSid) return false;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (getSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  bool ours = false;
  HANDLE token = nullptr;
  if (owner != nullptr && openProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    for (const TOKEN_INFORMATION_CLASS which : {TokenUser, TokenOwner}) {
      DWORD size = 0;
      // Called without a buffer, this only reports the size needed, which varies because the SID
      // lies behind the structure in the same block. A size still 0 skips this class and leaves
      // the other to decide.
      getTokenInformation(token, which, nullptr, 0, &size);
      std::vector<unsigned char> info(size);
      if (size == 0 || !getTokenInformation(token, which, info.data(), size, &size)) continue;
      const PSID sid = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid
                                          : reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner;
      if (equalSid(owner, sid)) ours = true;
    }
    CloseHandle(token);
  }
  // owner points into descriptor, so the block is freed after the last comparison.
  LocalFree(descriptor);
  return ours;
}

}  // namespace bh
