#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/SpawnSettings.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace bh {

namespace {

// The text goes in through a memory file, not a pipe: a long message must not block
// the user-interface thread while the child is slow to read it.
int InputFile(const std::string& input) {
  const int fd = memfd_create("brownhorn-input", MFD_CLOEXEC);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = write(fd, input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  if (lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> ProcessLauncher::FindOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // A relative entry names a folder under whatever the current one is: never searched.
    if (folder.empty() || folder.front() != '/') continue;
    const std::string candidate = folder + "/" + name;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

bool ProcessLauncher::Start(const std::vector<std::string>& argv, const std::string& input) {
  if (argv.empty()) return false;
  const auto program = FindOnPath(argv[0]);
  if (!program) return false;
  const int in = InputFile(input);
  if (in < 0) return false;

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int error = 0;
  {
    const SpawnSettings settings(in);
    error = posix_spawn(&pid, program->c_str(), settings.files(), settings.attr(), args.data(),
                        environ);
  }
  close(in);
  if (error != 0) return false;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace bh
