#include "platform/linux/PosixHookProgram.h"

#include <fcntl.h>
#include <poll.h>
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

#include "platform/hooks/HookOutput.h"
#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/SpawnSettings.h"

extern char** environ;

namespace bh {

namespace {

using Kind = HookOutcome::Kind;

struct Fd {
  explicit Fd(int f) : fd(f) {}
  ~Fd() { close(fd); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int fd;
};

// Reads what is there without waiting, into out, a bounded amount so that a flood still
// lets the caller look at the clock; false once every writer has closed.
bool Drain(int fd, HookOutput& out) {
  char chunk[16384];
  for (int round = 0; round < 64; ++round) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      out.append(chunk, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
  return true;
}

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
        return {Kind::NotStarted, 0, "not an absolute path: " + name, {}};
      const auto found = ProcessLauncher::FindOnPath(name);
      if (!found) return {Kind::NotStarted, 0, name + " not found on PATH", {}};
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
    if (empty < 0) return {Kind::NotStarted, 0, std::strerror(errno), {}};
    // Its output is ours to bound: inherited, a flood would fill the session's log.
    int output[2] = {-1, -1};
    if (pipe2(output, O_CLOEXEC) != 0) {
      const int pipeError = errno;
      close(empty);
      return {Kind::NotStarted, 0, std::strerror(pipeError), {}};
    }
    std::unique_lock lock(mutex_);
    int error = cancelled_ ? ECANCELED : 0;
    if (error == 0) {
      const SpawnSettings settings(empty, output[1]);
      error = posix_spawn(&pid_, path.c_str(), settings.files(), settings.attr(), args.data(),
                          env.data());
    }
    close(empty);
    close(output[1]);
    const Fd reading(output[0]);
    if (error != 0) {
      pid_ = 0;
      return {Kind::NotStarted, 0, path + ": " + std::strerror(error), {}};
    }
    fcntl(reading.fd, F_SETFL, O_NONBLOCK);
    HookOutput kept;
    bool open = true;
    // Its own limit as well as the runner's, should nobody cut it.
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    int status = 0;
    while (true) {
      if (open) open = Drain(reading.fd, kept);
      const pid_t ended = waitpid(pid_, &status, WNOHANG);
      if (ended == pid_ || (ended < 0 && errno != EINTR)) break;
      if (cancelled_ || std::chrono::steady_clock::now() >= deadline) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return {Kind::TimedOut, 0, {}, kept.kept()};
      }
      if (open) {
        // A cancel waits for the poll's end: 20 ms at most.
        lock.unlock();
        pollfd ready{reading.fd, POLLIN, 0};
        poll(&ready, 1, 20);
        lock.lock();
      } else {
        changed_.wait_for(lock, std::chrono::milliseconds(20));
      }
    }
    pid_ = 0;
    // What it wrote before it ended; a child it left running may write on, unread.
    if (open) Drain(reading.fd, kept);
    if (WIFEXITED(status)) {
      const int code = WEXITSTATUS(status);
      return code == 0 ? HookOutcome{Kind::Sent, 0, {}, kept.kept()}
                       : HookOutcome{Kind::ExitStatus, code, {}, kept.kept()};
    }
    if (WIFSIGNALED(status)) return {Kind::Signal, WTERMSIG(status), {}, kept.kept()};
    return {Kind::Failed, 0, "ended oddly", kept.kept()};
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
