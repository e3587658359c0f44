#pragma once
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

namespace bh {

// posix_spawn's settings for a program we start: standard input from in, standard output
// and error to out when given, a session of its own (so it and its children end
// together), and no signal blocked or ignored as ours may be.
class SpawnSettings {
 public:
  explicit SpawnSettings(int in, int out = -1) {
    posix_spawn_file_actions_init(&files_);
    posix_spawn_file_actions_adddup2(&files_, in, STDIN_FILENO);
    if (out >= 0) {
      posix_spawn_file_actions_adddup2(&files_, out, STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&files_, out, STDERR_FILENO);
    }
    posix_spawnattr_init(&attr_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setflags(&attr_,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attr_);
    posix_spawn_file_actions_destroy(&files_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* files() const { return &files_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t files_;
  posix_spawnattr_t attr_;
};

}  // namespace bh
