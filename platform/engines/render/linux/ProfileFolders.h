#pragma once
#include <sys/types.h>

#include <string>

namespace bh::linux_render {

// Every render's profile folder is named so, in the temporary folder, then six characters.
inline constexpr char kProfilePrefix[] = "brownhorn-browser-";

// Marks folder as in use while the returned descriptor stays open: a lock on a file in it,
// which ends with the process, however it ends. -1 when it cannot.
int HoldProfile(const std::string& folder);

// Removes the profile folders in temp that renders left when their program was killed:
// of our name, folders themselves and not links, owned by a uid from owner to
// owner + owners - 1, whose lock no render holds. A folder without a lock is taken for
// stale only when old.
void RemoveStaleProfiles(const std::string& temp, uid_t owner, uid_t owners = 1);

// Removes a folder and everything in it through descriptors; links in it are removed,
// never followed.
void RemoveProfile(const std::string& folder);

}  // namespace bh::linux_render
