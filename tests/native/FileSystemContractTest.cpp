// The rules every file layer keeps, run against the one this system builds: the
// settings files are replaced whole or not at all, read back byte for byte, and a
// failure reads the same on Linux and on Windows.
#include <gtest/gtest.h>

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

template <typename T>
class FileSystemContract : public ::testing::Test {
 protected:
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
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "\"http://x\"\r\n\"30 seconds\"\r\n"},
      // A text-mode file would turn LF into CR LF and stop reading at Ctrl-Z.
      {"binary", std::string("a\nb\r\n\x1a" "c\0d\xff", 10)},
      {"large", std::string(70000, 'x') + "end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    this->save("file.bin", c.bytes);
    auto reader = this->fs.openRead(this->folder.file("file.bin"));
    EXPECT_EQ(reader->length(), static_cast<int64_t>(c.bytes.size()));
    EXPECT_EQ(reader->readFromStart(static_cast<int64_t>(c.bytes.size()) + 1), c.bytes);
    // Every read starts at the first byte, whatever was read before.
    EXPECT_EQ(reader->readFromStart(2), c.bytes.substr(0, 2));
  }
}

TYPED_TEST(FileSystemContract, ReplacesAWholeFileAndLeavesNothingBehind) {
  this->save("Settings.ini", "a much longer old content");
  this->save("Settings.ini", "new");
  EXPECT_EQ(this->folder.read("Settings.ini"), "new");
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{"Settings.ini"});
}

TYPED_TEST(FileSystemContract, AnUncommittedWriterChangesNothing) {
  this->save("Settings.ini", "old");
  {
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
  std::filesystem::create_directory(this->folder.path() / "folder.ini");
  EXPECT_TRUE(this->fs.exists(this->folder.file("file.ini")));
  EXPECT_FALSE(this->fs.exists(this->folder.file("missing.ini")));
  EXPECT_FALSE(this->fs.exists(this->folder.file("folder.ini")));
  EXPECT_FALSE(this->fs.exists(""));
  this->fs.remove(this->folder.file("file.ini"));
  EXPECT_FALSE(this->fs.exists(this->folder.file("file.ini")));
}

TYPED_TEST(FileSystemContract, NamesBeyondAsciiWork) {
  const std::string name = "Einstellungen-\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80.ini";  // ä € U+1F600
  this->save(name, "x");
  EXPECT_TRUE(this->fs.exists(this->folder.file(name)));
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{name});
  EXPECT_EQ(this->fs.openRead(this->folder.file(name))->readFromStart(1), "x");
}

// The failure box shows the number and text: the same on both systems.
TYPED_TEST(FileSystemContract, FailuresReadAsOnLinux) {
  std::filesystem::create_directory(this->folder.path() / "folder.ini");
  FileSystem& fs = this->fs;
  const TempFolder& dir = this->folder;
  const struct {
    const char* what;
    std::function<void()> action;
    int32_t number;
    std::u16string description;
  } cases[] = {
      {"read a missing file", [&] { fs.openRead(dir.file("missing.ini")); }, 2,
       u"No such file or directory"},
      {"delete a missing file", [&] { fs.remove(dir.file("missing.ini")); }, 2,
       u"No such file or directory"},
      {"save into a missing folder", [&] { fs.create(dir.file("missing/Settings.ini")); }, 2,
       u"No such file or directory"},
      {"save over a folder",
       [&] {
         auto writer = fs.create(dir.file("folder.ini"));
         writer->write("x");
         writer->commit();
       },
       21, u"Is a directory"},
      {"read a folder", [&] { fs.openRead(dir.file("folder.ini"))->readFromStart(1); }, 21,
       u"Is a directory"},
      {"delete a folder", [&] { fs.remove(dir.file("folder.ini")); }, 21, u"Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number);
      EXPECT_EQ(failure.description(), c.description);
    }
  }
  EXPECT_EQ(this->folder.names(), std::vector<std::string>{"folder.ini"});
}

}  // namespace
}  // namespace bh::test
