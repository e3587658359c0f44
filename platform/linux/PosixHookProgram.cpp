#include "platform/linux/PosixHookProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/SpawnSettings.h"

extern char** environ;

namespace bh {

namespace {

using Kind = HookOutcome::Kind;

class ProgramJob final : public HookJob {
 public:
  ProgramJob(HookProgram program, std::chrono::milliseconds limit)
      : program_(std::move(program)), limit_(limit) {}

  HookOutcome run() override {
    const std::string& name = program_.argv.front();
    std::string path = name;
    if (name.front() != '/') {
      // A relative path names a program under whatever the current folder is.
      if (name.find('/') != std::string::npos)
        return {Kind::NotStarted, 0, "not an absolute path: " + name};
      const auto found = ProcessLauncher::FindOnPath(name);
      if (!found) return {Kind::NotStarted, 0, name + " not found on PATH"};
      path = *found;
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const auto& [key, value] : program_.environment)
        replaced = replaced || entry.compare(0, key.size() + 1, key + "=") == 0;
      if (!replaced) environment.push_back(entry);
    }
    for (const auto& [key, value] : program_.environment) environment.push_back(key + "=" + value);
    std::vector<char*> args, env;
    for (auto& a : program_.argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : environment) env.push_back(e.data());
    env.push_back(nullptr);

    const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (empty < 0) return {Kind::NotStarted, 0, std::strerror(errno)};
    std::unique_lock lock(mutex_);
    int error = cancelled_ ? ECANCELED : 0;
    if (error == 0) {
      const SpawnSettings settings(empty);
      error = posix_spawn(&pid_, path.c_str(), settings.files(), settings.attr(), args.data(),
                          env.data());
    }
    close(empty);
    if (error != 0) {
      pid_ = 0;
      return {Kind::NotStarted, 0, path + ": " + std::strerror(error)};
    }
    // Its own limit as well as the runner's, should nobody cut it.
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    int status = 0;
    while (true) {
      const pid_t ended = waitpid(pid_, &status, WNOHANG);
      if (ended == pid_ || (ended < 0 && errno != EINTR)) break;
      if (cancelled_ || std::chrono::steady_clock::now() >= deadline) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return {Kind::TimedOut, 0, {}};
      }
      changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
    pid_ = 0;
    if (WIFEXITED(status)) {
      const int code = WEXITSTATUS(status);
      return code == 0 ? HookOutcome{Kind::Sent, 0, {}} : HookOutcome{Kind::ExitStatus, code, {}};
    }
    if (WIFSIGNALED(status)) return {Kind::Signal, WTERMSIG(status), {}};
    return {Kind::Failed, 0, "ended oddly"};
  }

  void cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

 private:
  HookProgram program_;
  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool cancelled_ = false;
  pid_t pid_ = 0;
};

}  // namespace

std::unique_ptr<HookJob> PosixHookProgram(const HookProgram& program,
                                          std::chrono::milliseconds limit) {
  return std::make_unique<ProgramJob>(program, limit);
}

}  // namespace bh
