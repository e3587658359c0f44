#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engines/render/linux/RenderUser.h"

namespace bh::linux_render {

// The program that makes a transient scope of systemd's for the browser, with the render's
// memory bound in it, when this machine's manager can make one (the user's own, or the
// system's for root) and cgroup v2 has the memory controller; empty otherwise.
// BROWNHORN_SCOPE_RUNNER names another program that takes systemd-run's arguments.
std::string ScopeRunner(bool root);

// The command that starts browser (its argv) in such a scope, with exactly environment; for
// root, as user. The runner itself needs only what reaches the manager.
std::vector<std::string> ScopedCommand(const std::string& runner,
                                       const std::vector<std::string>& browser,
                                       const std::vector<std::string>& environment,
                                       const std::optional<RenderUser>& user);
// What the runner's own environment holds beside environment.
std::vector<std::string> RunnerEnvironment(const std::vector<std::string>& environment);

// The memory.events file of the cgroup that process runs in, when that is a scope; empty
// otherwise. The times the kernel's OOM killer acted in it, from such a file.
std::string ScopeEventsOf(pid_t process);
long long OomKills(const std::string& eventsFile);

}  // namespace bh::linux_render
