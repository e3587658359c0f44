#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace bh::linux_render {

// The user a render of root's runs as: a uid of its own, never a shared account such as
// nobody, whose other processes could trace the browser.
struct RenderUser {
  uid_t uid = 0;
  gid_t gid = 0;
};

// Renders' uids and gids are taken from here; stale profiles of any of them are ours.
inline constexpr uid_t kRenderUidFirst = 0x74000000;
inline constexpr uid_t kRenderUidCount = 0x01000000;

// A uid of the range, its gid the same number, that no account or group names and no
// process runs as (real, effective, saved or file-system id); nullopt when none is found.
std::optional<RenderUser> PickRenderUser();

// Whether every folder on the way to path, path too, lets any user pass: a profile in it
// must be reachable by the render's user.
bool PassableByAll(const std::string& path);

}  // namespace bh::linux_render
