#include "platform/engines/render/linux/PipeBrowserLink.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engines/render/RenderLimits.h"
#include "platform/engines/render/linux/ProcessTree.h"
#include "platform/engines/render/linux/ProfileFolders.h"

extern char** environ;

namespace bh::linux_render {

namespace {

constexpr int kKillWaitMs = 3000;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string EnvironmentValue(const char* name, const char* otherwise) {
  const char* value = getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// Whether another user (the browser's, when we run as root) can pass through every folder
// of the absolute path folder.
bool OthersCanReach(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return false;
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    struct stat info {};
    const std::string prefix = end == std::string::npos ? folder : folder.substr(0, end);
    if (stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !(info.st_mode & S_IXOTH))
      return false;
    if (end == std::string::npos) return true;
  }
}

// Everything the child needs, made before the fork: after it only async-signal-safe calls.
struct ChildPlan {
  std::vector<std::string> argv, envp;
  std::vector<char*> argvPointers, envpPointers;
  bool dropToNobody = false;
  uid_t uid = 0;
  gid_t gid = 0;
  pid_t parent = 0;
  int commands = -1, results = -1, devnull = -1;

  void seal() {
    for (auto& arg : argv) argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);
    for (auto& var : envp) envpPointers.push_back(var.data());
    envpPointers.push_back(nullptr);
  }
};

[[noreturn]] void RunChild(const ChildPlan& plan) {
  setpgid(0, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (plan.dropToNobody &&
      (setgroups(0, nullptr) != 0 || setgid(plan.gid) != 0 || setuid(plan.uid) != 0))
    _exit(126);
  // After the change of user, which clears it; and the parent may be gone already.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != plan.parent) _exit(125);
  const int commands = fcntl(plan.commands, F_DUPFD, 10);
  const int results = fcntl(plan.results, F_DUPFD, 10);
  if (commands < 0 || results < 0 || dup2(commands, 3) != 3 || dup2(results, 4) != 4 ||
      dup2(plan.devnull, 0) != 0 || dup2(plan.devnull, 1) != 1 || dup2(plan.devnull, 2) != 2)
    _exit(124);
#ifdef SYS_close_range
  if (syscall(SYS_close_range, 5U, ~0U, 0U) != 0)
#endif
    for (int fd = 5; fd < 65536; ++fd) ::close(fd);
  execve(plan.argv[0].c_str(), plan.argvPointers.data(), plan.envpPointers.data());
  _exit(127);
}

}  // namespace

std::unique_ptr<PipeBrowserLink> PipeBrowserLink::Launch(const std::string& program,
                                                         const std::vector<std::string>& arguments,
                                                         std::string& problem) {
  std::unique_ptr<PipeBrowserLink> link(new PipeBrowserLink());
  ChildPlan plan;
  plan.parent = getpid();
  plan.dropToNobody = geteuid() == 0;
  if (plan.dropToNobody) {
    // The sandbox cannot run as root, and the sandbox is never turned off.
    const passwd* nobody = getpwnam("nobody");
    plan.uid = nobody != nullptr ? nobody->pw_uid : 65534;
    plan.gid = nobody != nullptr ? nobody->pw_gid : 65534;
  }
  std::string temp = EnvironmentValue("TMPDIR", "/tmp");
  if (plan.dropToNobody && !OthersCanReach(temp)) temp = "/tmp";
  // Those of renders whose program was killed would stay for ever, tens of MB each.
  RemoveStaleProfiles(temp, plan.dropToNobody ? plan.uid : geteuid());
  std::string pattern = temp + "/" + kProfilePrefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    problem = "no profile folder could be made in " + temp + ": " + std::strerror(errno);
    return nullptr;
  }
  link->profile_ = pattern;
  link->profileLock_ = HoldProfile(pattern);
  if (link->profileLock_ < 0) {
    problem = "the profile folder could not be locked: " + std::string(std::strerror(errno));
    return nullptr;  // the destructor removes it
  }
  if (plan.dropToNobody && chown(pattern.c_str(), plan.uid, plan.gid) != 0) {
    problem = "the profile folder could not be given to nobody";
    return nullptr;  // the destructor removes it
  }

  int commands[2] = {-1, -1}, results[2] = {-1, -1};
  if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(results, O_CLOEXEC) != 0 ||
      pipe2(link->wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    problem = std::string("no pipe for the browser: ") + std::strerror(errno);
    for (int fd : {commands[0], commands[1], results[0], results[1]})
      if (fd >= 0) ::close(fd);
    return nullptr;
  }
  link->toBrowser_ = commands[1];
  link->fromBrowser_ = results[0];
  plan.commands = commands[0];
  plan.results = results[1];
  plan.devnull = open("/dev/null", O_RDWR | O_CLOEXEC);

  plan.argv.push_back(program);
  plan.argv.insert(plan.argv.end(), arguments.begin(), arguments.end());
  plan.argv.push_back("--remote-debugging-pipe");
  plan.argv.push_back("--user-data-dir=" + link->profile_);
  plan.argv.push_back("about:blank");
  // Nothing of this program's environment but the search path: no session bus, no display.
  plan.envp = {"PATH=" + EnvironmentValue("PATH", "/usr/bin:/bin"), "HOME=" + link->profile_,
               "XDG_CONFIG_HOME=" + link->profile_ + "/config",
               "XDG_CACHE_HOME=" + link->profile_ + "/cache", "LANG=C.UTF-8"};
  plan.seal();

  const pid_t pid = fork();
  if (pid == 0) RunChild(plan);
  const int forkError = errno;
  ::close(plan.commands);
  ::close(plan.results);
  if (plan.devnull >= 0) ::close(plan.devnull);
  if (pid < 0) {
    problem = std::string("the browser could not be started: ") + std::strerror(forkError);
    return nullptr;
  }
  link->pid_ = pid;
  fcntl(link->toBrowser_, F_SETFL, O_NONBLOCK);
  return link;
}

PipeBrowserLink::~PipeBrowserLink() {
  close();
  CloseFd(toBrowser_);
  CloseFd(fromBrowser_);
  CloseFd(wake_[0]);
  CloseFd(wake_[1]);
}

bool PipeBrowserLink::send(const std::string& message) {
  std::string data = message;
  data.push_back('\0');
  size_t sent = 0;
  while (sent < data.size()) {
    if (closed_ || interrupted_) return false;
    const ssize_t n = ::write(toBrowser_, data.data() + sent, data.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd fds[2] = {{toBrowser_, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, 1000) < 0 && errno != EINTR) return false;
    if (fds[1].revents != 0) return false;
  }
  return true;
}

std::optional<std::string> PipeBrowserLink::receive(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      std::string message = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return message;
    }
    if (closed_ || ended_ || interrupted_) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fds[2] = {{fromBrowser_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (fds[1].revents != 0) return std::nullopt;
    if (fds[0].revents == 0) continue;
    char chunk[65536];
    const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      return std::nullopt;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    if (buffer_.size() > kProtocolMessageLimit && buffer_.find('\0') == std::string::npos) {
      ended_ = true;  // a message past any page's worth
      buffer_.clear();
      return std::nullopt;
    }
  }
}

bool PipeBrowserLink::alive() {
  if (closed_ || ended_ || interrupted_) return false;
  siginfo_t info{};
  // Without reaping it: its number must stay its own until it is killed.
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
      info.si_pid == pid_)
    return false;
  return true;
}

std::uint64_t PipeBrowserLink::memoryBytes() { return closed_ ? 0 : BrowserMemory(pid_); }

void PipeBrowserLink::interrupt() {
  interrupted_ = true;
  if (wake_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }
}

void PipeBrowserLink::close() {
  std::lock_guard<std::mutex> lock(closing_);
  if (closed_.exchange(true)) return;
  interrupt();
  if (pid_ > 0) {
    KillBrowser(pid_, profile_, kKillWaitMs);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (!profile_.empty()) RemoveProfile(profile_);
  CloseFd(profileLock_);
}

}  // namespace bh::linux_render
