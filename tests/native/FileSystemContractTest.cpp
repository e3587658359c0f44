// The rules every file layer keeps, run against the one this system builds: the
// settings files are replaced whole or not at all, read back byte for byte, and a
// failure reads the same on Linux and on Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/Failure.h"
#include "tests/support/SimHarness.h"

#ifdef _WIN32
#include "platform/win32/Win32FileSystem.h"
#else
#include "platform/posix/PosixFileSystem.h"
#endif

namespace bh::test {
namespace {

#ifdef _WIN32
using NativeFileSystems = ::testing::Types<Win32FileSystem>;
#else
using NativeFileSystems = ::testing::Types<PosixFileSystem>;
#endif

// Typed, so the same tests compile against whichever file layer the platform has. The base class
// depends on T, which is why the tests reach its members through this->.
template <typename T>
class FileSystemContract : public ::testing::Test {
 protected:
  // Writes in two pieces, so commit has to join them in order: "new" goes in as "n" and "ew".
  void save(const std::string& name, const std::string& bytes) {
    auto writer = fs.create(folder.file(name));
    writer->write(bytes.substr(0, bytes.size() / 2));
    writer->write(bytes.substr(bytes.size() / 2));
    writer->commit();
  }

  T fs;
  TempFolder folder;
};

TYPED_TEST_SUITE(FileSystemContract, NativeFileSystems);

TYPED_TEST(FileSystemContract, ReadsBackExactlyTheBytesWritten) {
  // The binary case gives its length, 10, because a zero byte inside would otherwise end the
  // string. Its literal is split after \x1a, since the c that follows is a hex digit and would be
  // taken into the escape.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "\"http://x\"\r\n\"30 seconds\"\r\n"},
      // A text-mode file would turn LF into CR LF and stop reading at Ctrl-Z.
      {"binary", std::string("a\nb\r\n\x1a"
                             "c\0d\xff",
                             10)},
      {"large", std::string(70000, 'x') + "end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same name each time, so every case after the first also replaces an existing file.
    this->save("file.bin", c.bytes);
    auto reader = this->fs.openRead(this->folder.file("file.bin"));
    EXPECT_EQ(reader->length(), static_cast<int64_t>(c.bytes.size()));
    // Asking for one byte more than there is has to return just the content, without padding or a
    // failure.
    EXPECT_EQ(reader->readFromStart(static_cast<int64_t>(c.bytes.size()) + 1), c.bytes);
    // Every read starts at the first byte, whatever was read before.
    EXPECT_EQ(reader->readFromStart(2), c.bytes.substr(0, 2));
  }
}

TYPED_TEST(FileSystemContract, ReplacesAWholeFileAndLeavesNothingBehind) {
  // The old content is longer than the new, so a write over it in place would leave its tail
  // behind and show.
  this->save("Settings.ini", "a much longer old content");
  this->save("Settings.ini", "new");
  EXPECT_EQ(this->folder.read("Settings.ini"), "new");
  // The exact list of names also proves that no temporary is left beside the file.
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{"Settings.ini"});
}

TYPED_TEST(FileSystemContract, AnUncommittedWriterChangesNothing) {
  this->save("Settings.ini", "old");
  {
    // The writer goes out of scope without commit. That has to discard its bytes and its
    // temporary, both here, where the file exists, and below, where it does not.
    auto writer = this->fs.create(this->folder.file("Settings.ini"));
    writer->write("half a new");
  }
  {
    auto writer = this->fs.create(this->folder.file("NetSend.ini"));
    writer->write("never committed");
  }
  EXPECT_EQ(this->folder.read("Settings.ini"), "old");
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{"Settings.ini"});
}

TYPED_TEST(FileSystemContract, ExistsOnlyForFiles) {
  this->folder.write("file.ini", "x");
  // A folder with a file's name: a test for mere presence of the path would wrongly report it.
  std::filesystem::create_directory(this->folder.path() / "folder.ini");
  EXPECT_TRUE(this->fs.exists(this->folder.file("file.ini")));
  EXPECT_FALSE(this->fs.exists(this->folder.file("missing.ini")));
  EXPECT_FALSE(this->fs.exists(this->folder.file("folder.ini")));
  EXPECT_FALSE(this->fs.exists(""));
}

TYPED_TEST(FileSystemContract, NamesBeyondAsciiWork) {
  // Characters of 2, 3 and 4 bytes in UTF-8. The last lies beyond 16 bits, so Windows needs a
  // surrogate pair for it.
  const std::string name = "Einstellungen-\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80.ini";  // ä € U+1F600
  this->save(name, "x");
  EXPECT_TRUE(this->fs.exists(this->folder.file(name)));
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{name});
  EXPECT_EQ(this->fs.openRead(this->folder.file(name))->readFromStart(1), "x");
}

TYPED_TEST(FileSystemContract, ASaveThroughALinkReplacesItsTarget) {
  this->folder.write("real.ini", "old");
  try {
    // The relative target is resolved from the link's own folder. Where the system or the user's
    // rights do not allow links, this throws and the test is skipped.
    std::filesystem::create_symlink("real.ini", this->folder.path() / "Settings.ini");
  } catch (const std::filesystem::filesystem_error& e) {
    GTEST_SKIP() << "no symbolic links here: " << e.what();
  }
  // Renaming the new file onto the link itself would turn the link into a plain file and leave
  // real.ini with "old".
  this->save("Settings.ini", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(this->folder.path() / "Settings.ini"));
  EXPECT_EQ(this->folder.read("real.ini"), "new");
  auto names = this->folder.names();
  // Folder listings come in no fixed order. Sorted by bytes, capitals come before small letters.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Settings.ini", "real.ini"}));
}

// As a direct write would: refused where the file may not be written, whoever asks.
TYPED_TEST(FileSystemContract, ChecksWritableAsADirectWriteWould) {
  // A file that does not exist yet passes, since a save would create it.
  EXPECT_NO_THROW(this->fs.checkWritable(this->folder.file("missing.ini")));
  this->folder.write("Settings.ini", "x");
  EXPECT_NO_THROW(this->fs.checkWritable(this->folder.file("Settings.ini")));

  const auto path = this->folder.path() / "Settings.ini";
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  // An administrator may write a read-only file on Linux; the check must agree with that.
  const bool writable = std::ofstream(path, std::ios::binary | std::ios::app).is_open();
  if (writable) {
    EXPECT_NO_THROW(this->fs.checkWritable(this->folder.file("Settings.ini")));
  } else {
    try {
      this->fs.checkWritable(this->folder.file("Settings.ini"));
      ADD_FAILURE() << "a read-only file passed";
    } catch (const Failure& failure) {
      // Linux's number for EACCES, written out because Windows has to report the same one.
      EXPECT_EQ(failure.number(), 13);
      EXPECT_EQ(failure.description(), u"Permission denied");
    }
  }
  // Windows will not delete a read-only file, so the write permission is given back before the
  // test ends.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// A temporary is named after its file, then .tmp, a process number, a hyphen and a counter. The
// names in kept each miss one part of this: no number, no counter, letters for the number, or
// another file's name.
TYPED_TEST(FileSystemContract, RemovesOnlyTheTemporariesOfDeadRuns) {
  // No process has a number this high on either system.
  const std::vector<std::string> kept = {
      "Settings.ini",        "Settings.ini.bad",           "Settings.ini.tmp",
      "Settings.ini.tmpx-1", "Settings.ini.tmp999999998-", "NetSend.ini.tmp999999998-0"};
  for (const auto& name : kept) this->folder.write(name, "x");
  this->folder.write("Settings.ini.tmp999999998-0", "left by a killed run");
  this->folder.write("Settings.ini.tmp999999998-17", "left by a killed run");
  this->fs.removeStaleTemporaries(this->folder.file("Settings.ini"));
  auto names = this->folder.names();
  std::sort(names.begin(), names.end());
  // Comparing the whole list catches both a near miss that was removed and a temporary that
  // stayed.
  auto expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// A save through a link writes its temporary beside the link's target, so a killed one
// left it there.
TYPED_TEST(FileSystemContract, LooksForStaleTemporariesBesideALinksTarget) {
  // The target differs from the link in folder and in name, so the search has to use both from the
  // resolved path: kept.ini.tmp..., not Settings.ini.tmp....
  std::filesystem::create_directory(this->folder.path() / "real");
  this->folder.write("real/kept.ini", "codes");
  try {
    std::filesystem::create_symlink(std::filesystem::path("real") / "kept.ini",
                                    this->folder.path() / "Settings.ini");
  } catch (const std::filesystem::filesystem_error& e) {
    GTEST_SKIP() << "no symbolic links here: " << e.what();
  }
  this->folder.write("real/kept.ini.tmp999999998-0", "left by a killed run");
  this->fs.removeStaleTemporaries(this->folder.file("Settings.ini"));
  EXPECT_FALSE(this->folder.has("real/kept.ini.tmp999999998-0"));
  EXPECT_EQ(this->folder.read("Settings.ini"), "codes");
}

// The failure box shows the number and text: the same on both systems.
TYPED_TEST(FileSystemContract, FailuresReadAsOnLinux) {
  std::filesystem::create_directory(this->folder.path() / "folder.ini");
  FileSystem& fs = this->fs;
  const TempFolder& dir = this->folder;
  // The numbers are Linux's errno values, 2 for ENOENT and 21 for EISDIR, written out because the
  // Windows layer has to give the same ones.
  const struct {
    const char* what;
    std::function<void()> action;
    int32_t number;
    std::u16string description;
  } cases[] = {
      {"read a missing file", [&] { fs.openRead(dir.file("missing.ini")); }, 2,
       u"No such file or directory"},
      {"save into a missing folder", [&] { fs.create(dir.file("missing/Settings.ini")); }, 2,
       u"No such file or directory"},
      {"save over a folder",
       [&] {
         // The whole sequence is one action, so the test does not fix whether create, write or
         // commit reports the folder.
         auto writer = fs.create(dir.file("folder.ini"));
         writer->write("x");
         writer->commit();
       },
       21, u"Is a directory"},
      {"read a folder", [&] { fs.openRead(dir.file("folder.ini"))->readFromStart(1); }, 21,
       u"Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      // Reached only when the action returned normally.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number);
      EXPECT_EQ(failure.description(), c.description);
    }
  }
  // The failed saves must not leave temporaries either.
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{"folder.ini"});
}

}  // namespace
}  // namespace bh::test
