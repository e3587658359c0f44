#pragma once
#include <windows.h>

namespace bh {

// Whether the file or folder open as file belongs to this program's user: owned by the
// token's user, or by the owner the token gives what it makes (an administrators group
// when elevated). False when that cannot be told.
bool OwnedByThisUser(HANDLE file);

}  // namespace bh
