// What only the POSIX file layer has to get right: links, permissions, other processes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Failure.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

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
    const std::string target = c.target.empty() ? folder.file("real/Settings.ini") : c.target;
    const auto targetPath = c.target.empty() ? std::filesystem::path(target) : folder.path() / target;
    if (c.targetExists) std::ofstream(targetPath) << "old";
    std::filesystem::create_symlink(target, folder.path() / "Settings.ini");
    PosixFileSystem fs;
    Save(fs, folder.file("Settings.ini"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "Settings.ini"));
    EXPECT_EQ(folder.read("Settings.ini"), "new");
    EXPECT_EQ(std::filesystem::read_symlink(folder.path() / "Settings.ini"), target);
    EXPECT_EQ(std::vector<std::string>{targetPath.filename()},
              [&] {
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
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Runs check in a child process as an ordinary user, since root may write any file.
bool AsOrdinaryUser(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PosixFileSystem, AFileThatMayNotBeWrittenIsRefusedBeforeAnyReplace) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0777);
  folder.write("protected.ini", "kept");
  folder.write("open.ini", "x");
  ::chmod(folder.file("protected.ini").c_str(), 0444);
  ::chmod(folder.file("open.ini").c_str(), 0666);
  const std::string dir = folder.path().string();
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
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  TempFolder folder;
  const std::string gone = "Settings.ini.tmp" + std::to_string(ended) + "-0";
  const std::string running = "Settings.ini.tmp" + std::to_string(::getppid()) + "-3";
  folder.write(gone, "x");
  folder.write(running, "x");
  PosixFileSystem fs;
  fs.removeStaleTemporaries(folder.file("Settings.ini"));
  EXPECT_FALSE(folder.has(gone));
  EXPECT_TRUE(folder.has(running));
}

}  // namespace
}  // namespace bh::test
