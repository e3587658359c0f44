// The Windows clock formats and error texts.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Errors.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/SettingsFolder.h"
#include "platform/win32/Win32FileSystem.h"
#include "tests/support/SimHarness.h"

namespace bh {
namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// A portable copy keeps its settings beside itself; where it may not create a file (here a
// folder that cannot hold one: as root under wine, permissions stop no write) they go to
// %APPDATA%\Brownhorn, made when missing.
TEST(Win32SettingsFolder, BesideTheProgramWhereItMayWriteElseTheUsersAppData) {
  const test::TempFolder program, appData;
  const auto folderOf = [](const test::TempFolder& f) {
    Text path = FromUtf8(f.file("x"));
    return path.substr(0, path.size() - 2);
  };
  std::wstring saved(32768, L'\0');
  saved.resize(GetEnvironmentVariableW(L"APPDATA", saved.data(), 32768));
  const Text appDataPath = folderOf(appData);
  SetEnvironmentVariableW(L"APPDATA", std::wstring(appDataPath.begin(), appDataPath.end()).c_str());

  EXPECT_EQ(Win32SettingsFolder(folderOf(program)), folderOf(program));
  EXPECT_TRUE(program.names().empty()) << "the write test left its file";

  const Text unwritable = folderOf(program) + u"\\not-a-folder.txt";
  program.write("not-a-folder.txt", "a file, not a folder");
  EXPECT_EQ(Win32SettingsFolder(unwritable), appDataPath + u"\\Brownhorn");
  EXPECT_TRUE(appData.has("Brownhorn"));

  program.write("settings-per-user", "shared");
  EXPECT_EQ(Win32SettingsFolder(folderOf(program)), appDataPath + u"\\Brownhorn")
      << "a folder marked shared, though writable";

  SetEnvironmentVariableW(L"APPDATA", saved.empty() ? nullptr : saved.c_str());
}

TEST(Win32RegionalFormat, ShortDateAndLongTimeWithSecondsOfTheLocale) {
  const LocalTime t{2001, 6, 14, 15, 45, 12};
  const struct {
    const wchar_t* locale;
    std::u16string date, time;
  } cases[] = {
      {L"en-US", u"6/14/2001", u"3:45:12 PM"},
      {L"en-GB", u"14/06/2001", u"15:45:12"},
  };
  for (const auto& c : cases) {
    Win32RegionalFormat format(c.locale);
    EXPECT_EQ(format.shortDate(t), c.date) << c.locale;
    EXPECT_EQ(format.longTime(t), c.time) << c.locale;
  }
}

TEST(Win32Errors, ReadAsOnLinuxOrKeepTheSystemsOwn) {
  const struct {
    DWORD error;
    int32_t number;
    std::u16string description;
  } cases[] = {
      {ERROR_ACCESS_DENIED, 13, u"Permission denied"},
      {ERROR_SHARING_VIOLATION, 13, u"Permission denied"},
      {ERROR_PATH_NOT_FOUND, 2, u"No such file or directory"},
      {ERROR_DISK_FULL, 28, u"No space left on device"},
      {ERROR_WRITE_PROTECT, 30, u"Read-only file system"},
  };
  for (const auto& c : cases) {
    const Failure f = FailureFromWin32(c.error);
    EXPECT_EQ(f.number(), c.number) << c.error;
    EXPECT_EQ(f.description(), c.description) << c.error;
  }
  const Failure unknown = FailureFromWin32(ERROR_NOT_SUPPORTED);
  EXPECT_EQ(unknown.number(), ERROR_NOT_SUPPORTED);
  EXPECT_FALSE(unknown.description().empty());
  EXPECT_NE(unknown.description().back(), u'\n');
}

TEST(Win32FileSystem, AReplacedFileKeepsItsHiddenMark) {
  test::TempFolder folder;
  folder.write("Settings.ini", "old");
  const std::wstring path = folder.path().wstring() + L"\\Settings.ini";
  if (!SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN) ||
      (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0)
    GTEST_SKIP() << "this file system keeps no hidden mark";
  Win32FileSystem fs;
  auto writer = fs.create(folder.file("Settings.ini"));
  writer->write("new");
  writer->commit();
  EXPECT_EQ(folder.read("Settings.ini"), "new");
  EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A stale temporary goes only if it is a plain file: a folder or a link that merely bears
// such a name stays, and so does what the link points at.
TEST(Win32FileSystem, StaleTemporariesAreOnlyPlainFiles) {
  test::TempFolder folder;
  // No process has a number this high.
  const std::string prefix = "Settings.ini.tmp999999998-";
  const std::wstring base = folder.path().wstring() + L"\\";
  folder.write(prefix + "0", "half a save");
  ASSERT_TRUE(CreateDirectoryW((base + Wide(prefix + "1")).c_str(), nullptr));
  folder.write(prefix + "1\\inside", "kept");
  ASSERT_TRUE(CreateDirectoryW((base + Wide(prefix + "3")).c_str(), nullptr));
  folder.write("elsewhere", "kept");
  const std::wstring link = base + Wide(prefix + "2");
  // Some systems say yes and make nothing.
  const bool linked = CreateSymbolicLinkW(link.c_str(), (base + L"elsewhere").c_str(),
                                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
                      (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                      GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
  Win32FileSystem fs;
  fs.removeStaleTemporaries(folder.file("Settings.ini"));
  EXPECT_FALSE(folder.has(prefix + "0"));
  EXPECT_EQ(folder.read(prefix + "1\\inside"), "kept");
  EXPECT_EQ(folder.read("elsewhere"), "kept");
  EXPECT_NE(GetFileAttributesW((base + Wide(prefix + "3")).c_str()), INVALID_FILE_ATTRIBUTES);
  if (!linked) GTEST_SKIP() << "no symbolic link could be made here";
  const DWORD attributes = GetFileAttributesW(link.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
}

TEST(LongPath, AbsoluteAndNormalisedInTheExtendedForm) {
  wchar_t current[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
  ASSERT_GT(n, 0u);
  const std::wstring here(current, n);
  const struct {
    std::wstring path, extended;
  } cases[] = {
      {L"C:\\Brownhorn\\Settings.ini", L"\\\\?\\C:\\Brownhorn\\Settings.ini"},
      {L"C:/Brownhorn/./old/../Settings.ini", L"\\\\?\\C:\\Brownhorn\\Settings.ini"},
      {L"\\\\server\\share\\Settings.ini", L"\\\\?\\UNC\\server\\share\\Settings.ini"},
      {L"\\\\?\\C:\\as\\it\\stands", L"\\\\?\\C:\\as\\it\\stands"},
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
      {L"Settings.ini", L"\\\\?\\" + here + (here.back() == L'\\' ? L"" : L"\\") + L"Settings.ini"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LongPath(c.path), c.extended) << std::string(c.path.begin(), c.path.end());
}

// A program folder whose path passes MAX_PATH: its settings read and save as anywhere.
TEST(Win32FileSystem, SettingsInAFolderPastMaxPath) {
  test::TempFolder folder;
  std::wstring deep = LongPath(folder.path().wstring());
  std::string utf8 = folder.path().string();
  while (deep.size() < MAX_PATH + 40) {
    deep += L"\\a-folder-of-the-program-32-long";
    utf8 += "\\a-folder-of-the-program-32-long";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << GetLastError();
  }
  const std::string settings = utf8 + "\\Settings.ini";
  ASSERT_GT(settings.size(), size_t{MAX_PATH});
  Win32FileSystem fs;
  EXPECT_FALSE(fs.exists(settings));
  EXPECT_NO_THROW(fs.checkWritable(settings));
  {
    auto writer = fs.create(settings);
    writer->write("\"http://www.hlu.example/\"\r\n");
    writer->commit();
  }
  EXPECT_TRUE(fs.exists(settings));
  auto reader = fs.openRead(settings);
  EXPECT_EQ(reader->length(), 27);
  EXPECT_EQ(reader->readFromStart(27), "\"http://www.hlu.example/\"\r\n");
  reader.reset();
  EXPECT_NO_THROW(fs.removeStaleTemporaries(settings));
  DeleteFileW((deep + L"\\Settings.ini").c_str());
  // The temporary folder's own clean-up knows nothing of paths past MAX_PATH.
  while (deep.size() > LongPath(folder.path().wstring()).size()) {
    RemoveDirectoryW(deep.c_str());
    deep.resize(deep.find_last_of(L'\\'));
  }
}

}  // namespace
}  // namespace bh
