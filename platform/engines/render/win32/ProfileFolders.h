#pragma once
#include <windows.h>

#include <string>

namespace bh {

// Every render's profile folder is named so, in the temporary folder, then 16 hex digits.
inline constexpr wchar_t kProfilePrefix[] = L"brownhorn-render-";

// Marks folder as in use while the handle stays open: a file in it, opened without sharing
// delete, which closes with the process however it ends. INVALID_HANDLE_VALUE when it cannot.
HANDLE HoldProfile(const std::wstring& folder);

// Removes the profile folders in temp (which ends in a separator) that renders left when
// their program was killed: of our name, folders themselves and not links, of this user,
// that no render holds. A folder without its file is taken for stale only when old.
void RemoveStaleProfiles(const std::wstring& temp);

}  // namespace bh
