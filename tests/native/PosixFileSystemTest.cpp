// What only the POSIX file layer has to get right: links, permissions, other processes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Failure.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/native/ForwardingPosixCalls.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

// The shortest complete save: without commit the target would keep its old content.
void Save(FileSystem& fs, const std::string& path, const std::string& bytes) {
  auto writer = fs.create(path);
  writer->write(bytes);
  writer->commit();
}

TEST(PosixFileSystem, ALinkKeepsItsPlaceAndItsTargetGetsTheNewContent) {
  struct Case {
    const char* name;
    std::string target;  // as stored in the link
    bool targetExists;
  };
  for (const auto& c : std::vector<Case>{{"relative", "real/Settings.ini", true},
                                         {"absolute", "", true},
                                         {"dangling", "real/new.ini", false}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "real");
    // An absolute target can only be built here, once this round's folder exists.
    const std::string target = c.target.empty() ? folder.file("real/Settings.ini") : c.target;
    // A relative target counts from the folder that holds the link, so it is joined to that folder
    // to find the real file.
    const auto targetPath =
        c.target.empty() ? std::filesystem::path(target) : folder.path() / target;
    // The dangling case skips this, so the save has to create the file that the link names.
    if (c.targetExists) std::ofstream(targetPath) << "old";
    std::filesystem::create_symlink(target, folder.path() / "Settings.ini");
    PosixFileSystem fs;
    Save(fs, folder.file("Settings.ini"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "Settings.ini"));
    EXPECT_EQ(folder.read("Settings.ini"), "new");
    // The link's stored text has to stay as it was, not be rewritten as a resolved path.
    EXPECT_EQ(std::filesystem::read_symlink(folder.path() / "Settings.ini"), target);
    // The target's folder holds the target and nothing else, so the temporary written beside it is
    // gone.
    EXPECT_EQ(std::vector<std::string>{targetPath.filename()}, [&] {
      std::vector<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(folder.path() / "real"))
        names.push_back(e.path().filename());
      return names;
    }());
  }
}

TEST(PosixFileSystem, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  folder.write("Settings.ini", "old");
  ::chmod(folder.file("Settings.ini").c_str(), 0600);
  PosixFileSystem fs;
  Save(fs, folder.file("Settings.ini"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(folder.file("Settings.ini").c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode holds as well. A new file made with the usual
  // defaults would be readable by others, so 0600 can only come from the old file.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Runs check in a child process as an ordinary user, since root may write any file.
bool AsOrdinaryUser(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  // The child leaves through _exit, which skips the exit handlers and stream buffers it inherited
  // from the test process.
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // A failed change exits with 3, which counts as false.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only a normal exit with 0 counts as success; death by a signal does not.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whoever may open the new file while it is written may read the new settings.
TEST(PosixFileSystem, TheNewFileIsCreatedWithTheOldOnesPermissions) {
  TempFolder folder;
  folder.write("Settings.ini", "old");
  ::chmod(folder.file("Settings.ini").c_str(), 0600);
  ForwardingPosixCalls calls;
  mode_t created = 0;
  // Reads the mode the moment the file is opened, so a chmod afterwards cannot hide a wider one.
  // Opens that do not create and opens that failed are passed over; if no file were created, the
  // mode would stay 0 and the test would fail.
  calls.afterOpen = [&](const char*, int flags, int fd) {
    struct stat st {};
    if ((flags & O_CREAT) != 0 && fd >= 0 && ::fstat(fd, &st) == 0) created = st.st_mode & 07777;
  };
  PosixFileSystem fs(calls);
  Save(fs, folder.file("Settings.ini"), "new");
  EXPECT_EQ(created, 0600u);
}

TEST(PosixFileSystem, AFileThatMayNotBeWrittenIsRefusedBeforeAnyReplace) {
  // Everyone may write in the folder, so a refusal can only come from the file's own mode.
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0777);
  folder.write("protected.ini", "kept");
  folder.write("open.ini", "x");
  ::chmod(folder.file("protected.ini").c_str(), 0444);
  ::chmod(folder.file("open.ini").c_str(), 0666);
  const std::string dir = folder.path().string();
  // The checks run in the child, where a failed EXPECT would not reach the parent's results, so
  // the outcome travels back as a bool.
  EXPECT_TRUE(AsOrdinaryUser([&] {
    PosixFileSystem fs;
    try {
      fs.checkWritable(dir + "/protected.ini");
      return false;
    } catch (const Failure& failure) {
      if (failure.number() != EACCES) return false;
    }
    fs.checkWritable(dir + "/open.ini");
    fs.checkWritable(dir + "/missing.ini");
    return true;
  }));
  EXPECT_EQ(folder.read("protected.ini"), "kept");
}

TEST(PosixFileSystem, StaleTemporariesOfEndedProcessesGoThoseOfRunningOnesStay) {
  // The parent waits for the child so that its number is released; until then an ended child
  // remains as a zombie and still counts as a process.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  TempFolder folder;
  const std::string gone = "Settings.ini.tmp" + std::to_string(ended) + "-0";
  // The parent of the test process serves as another process that is still running.
  const std::string running = "Settings.ini.tmp" + std::to_string(::getppid()) + "-3";
  folder.write(gone, "x");
  folder.write(running, "x");
  PosixFileSystem fs;
  fs.removeStaleTemporaries(folder.file("Settings.ini"));
  EXPECT_FALSE(folder.has(gone));
  EXPECT_TRUE(folder.has(running));
}

// A process number that no process has now.
pid_t EndedProcess() {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  return ended;
}

// Only regular files of this user go: a link, a pipe or someone else's file that merely
// bears such a name stays.
TEST(PosixFileSystem, StaleTemporariesAreOnlyThisUsersRegularFiles) {
  TempFolder folder;
  const std::string prefix = "Settings.ini.tmp" + std::to_string(EndedProcess()) + "-";
  folder.write("elsewhere", "keep");
  folder.write(prefix + "0", "half a save");
  // The link leads to a regular file, so a check that followed links would take it for a temporary
  // to remove.
  std::filesystem::create_symlink(folder.path() / "elsewhere", folder.path() / (prefix + "1"));
  ASSERT_EQ(::mkfifo(folder.file(prefix + "2").c_str(), 0600), 0);
  // Only root may give a file to another user, so this case is built and checked only then.
  const bool root = ::geteuid() == 0;
  if (root) {
    folder.write(prefix + "3", "another user's");
    ASSERT_EQ(::chown(folder.file(prefix + "3").c_str(), 65534, 65534), 0);
  }
  PosixFileSystem fs;
  fs.removeStaleTemporaries(folder.file("Settings.ini"));
  EXPECT_FALSE(folder.has(prefix + "0"));
  // Looks at the link itself, not at the file it leads to.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / (prefix + "1")));
  EXPECT_TRUE(std::filesystem::is_fifo(folder.path() / (prefix + "2")));
  if (root) {
    EXPECT_TRUE(folder.has(prefix + "3"));
  }
  EXPECT_EQ(folder.read("elsewhere"), "keep");
}

// The folder swapped for a link to another one between the listing and the removal: the
// names listed are removed from the folder listed, never from the other one.
TEST(PosixFileSystem, StaleTemporariesGoFromTheFolderListedEvenIfItIsSwapped) {
  TempFolder root;
  const std::filesystem::path program = root.path() / "program", other = root.path() / "other";
  std::filesystem::create_directory(program);
  std::filesystem::create_directory(other);
  // Both folders hold a file of the same name, so a removal through the wrong folder shows.
  const std::string stale = "Settings.ini.tmp" + std::to_string(EndedProcess()) + "-0";
  root.write("program/" + stale, "half a save");
  root.write("other/" + stale, "someone's file");
  ForwardingPosixCalls calls;
  // Runs between the listing and the removal. From then on the path program/ leads to other, while
  // the folder that was listed is now called moved.
  calls.afterList = [&] {
    std::filesystem::rename(program, root.path() / "moved");
    std::filesystem::create_directory_symlink(other, program);
  };
  PosixFileSystem fs(calls);
  fs.removeStaleTemporaries((program / "Settings.ini").string());
  EXPECT_EQ(root.read("other/" + stale), "someone's file");
  // The listed folder's own file has to go despite its new name, which works only if the removal
  // uses the opened folder and not its path.
  EXPECT_FALSE(root.has("moved/" + stale));
}

}  // namespace
}  // namespace bh::test
