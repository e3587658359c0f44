// One running copy per folder and user: the lock, and the hand-over to a copy that holds it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/qt/SingleInstance.h"

namespace bh {
namespace {

// A runtime folder and a program folder of the test's own.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brownhorn-single-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    work_ = pattern;
    runtime_ = work_ + "/runtime";
    program_ = work_ + "/program";
    ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(program_.c_str(), 0755), 0);
    const char* old = getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) oldRuntime_ = old;
    hadRuntime_ = old != nullptr;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntime_) setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(work_, ignored);
  }

  std::string work_, runtime_, program_, oldRuntime_;
  bool hadRuntime_ = false;
};

TEST_F(SingleInstanceTest, AnotherHolderOfTheProgramFolderDoesNotStopAStart) {
  // As any user may on a system-wide install, or an older copy did.
  const int folder = open(program_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  SingleInstance instance(program_);
  EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::First);
  close(folder);

  // The lock is the user's alone, beside the socket and named by the same hash.
  const std::string socket = SingleInstance::SocketPath(program_);
  ASSERT_EQ(socket.rfind(runtime_ + "/brownhorn/", 0), 0u) << socket;
  const std::string lock = SingleInstance::LockPath(socket);
  EXPECT_EQ(lock.substr(0, lock.size() - 5), socket.substr(0, socket.size() - 5));
  struct stat st {};
  ASSERT_EQ(lstat(lock.c_str(), &st), 0) << lock;
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, getuid());
}

TEST_F(SingleInstanceTest, TheHolderOfTheLockIsAskedToShowItsWindow) {
  const std::string path = SingleInstance::SocketPath(program_);
  ASSERT_FALSE(path.empty());
  // A running copy: it holds the lock and answers on the socket.
  const int lock = open(SingleInstance::LockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 1), 0);
  std::string asked;
  std::thread runningCopy([&] {
    const int client = accept(server, nullptr, nullptr);
    if (client < 0) return;
    char c = 0;
    while (asked.size() < 16 && read(client, &c, 1) == 1 && (asked += c, c != '\n')) {
    }
    [[maybe_unused]] const ssize_t n = write(client, "shown\n", 6);
    close(client);
  });
  {
    SingleInstance instance(program_);
    EXPECT_EQ(instance.outcome(), SingleInstance::Outcome::HandedOver);
  }
  shutdown(server, SHUT_RDWR);
  runningCopy.join();
  close(server);
  close(lock);
  EXPECT_EQ(asked, "show\n");

  // Once it has ended, the next start is the running copy.
  SingleInstance next(program_);
  EXPECT_EQ(next.outcome(), SingleInstance::Outcome::First);
}

}  // namespace
}  // namespace bh
