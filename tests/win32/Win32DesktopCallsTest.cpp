// The Windows program's calls that decide something without a display: the message box
// styles, the broadcast's command and which addresses reach the shell.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/desktop/OpenableAddress.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32OsCalls.h"

namespace bh {
namespace {

TEST(Win32MessageBoxes, StylesGiveTheDescribedButtonsIconAndDefaultInFront) {
  struct Case {
    MsgButtons buttons;
    MsgIcon icon;
    unsigned kind;  // buttons, icon and default button
  } cases[] = {
      {MsgButtons::Ok, MsgIcon::None, MB_OK},
      // The alert: MB_YESNO plus MB_ICONERROR, Yes the default.
      {MsgButtons::YesNo, MsgIcon::Critical, 20},
      {MsgButtons::YesNo, MsgIcon::None, MB_YESNO | MB_DEFBUTTON1},
  };
  for (const auto& c : cases) {
    const unsigned style = Win32MessageBoxes::Style(c.buttons, c.icon);
    EXPECT_EQ(style & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK), c.kind);
    // Modal to every window of the program, and in front even while it sits in the tray.
    EXPECT_EQ(style & (MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST),
              unsigned{MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST});
  }
}

TEST(Win32OsCalls, BroadcastGoesToNetSendWhereItExistsAndToMsgElsewhere) {
  using Command = Win32OsCalls::Command;
  struct Case {
    std::optional<std::string> parameters;
    bool netHasSend;
    std::optional<Command> command;
  } cases[] = {
      {" Send * one two\r\nthree", true, Command{L"Net.exe", L" Send * one two\r\nthree"}},
      {" Send * one two\r\nthree", false, Command{L"msg.exe", L" * one two\r\nthree"}},
      {" Send * ", false, Command{L"msg.exe", L" * "}},
      {" Send * Z\xC3\xBCrich \xE2\x82\xAC", false, Command{L"msg.exe", L" * Z\u00FCrich \u20AC"}},
      // Anything else handed to Net.exe is no broadcast and starts nothing.
      {"Send * x", false, std::nullopt},
      {" user x", true, std::nullopt},
      {std::nullopt, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.value_or("<none>"));
    EXPECT_EQ(Win32OsCalls::BroadcastCommand(c.parameters, c.netHasSend), c.command);
  }
}

TEST(Win32OsCalls, OnlyWebAndMailAddressesReachTheShell) {
  struct Case {
    const char* file;
    bool opens;
  } cases[] = {
      {"http://www.hlu.example/outage.asp", true},
      {"HTTPS://www.hlu.example/", true},
      {"mailto:quarn@quarn.example", true},
      {"http://", false},
      {"file:///C:/Windows/win.ini", false},
      {"C:\\Windows\\notepad.exe", false},
      {"calc.exe", false},
      {"javascript:alert(1)", false},
      {"\\\\server\\share\\x.exe", false},
      // A web scheme further on makes no web address.
      {"file:///tmp/x#http://y", false},
      {"calc.exe https://y", false},
      {"C:\\mailto:x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableAddress(c.file), c.opens) << c.file;

  Win32OsCalls os;
  EXPECT_EQ(
      os.ShellExecuteA(0, std::nullopt, "calc.exe", std::nullopt, std::nullopt, SW_SHOWNORMAL),
      Win32OsCalls::kNoAssociation);
  // An address with parameters is a program's command line, not an address.
  EXPECT_EQ(os.ShellExecuteA(0, std::nullopt, "http://x.example/", std::string("/c"), std::nullopt,
                             SW_SHOWNORMAL),
            Win32OsCalls::kNoAssociation);
}

std::wstring ThisFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// msg.exe planted beside the program is never started; the tests' own folder is reached
// only through the test constructor.
TEST(Win32OsCalls, TheBroadcastCommandComesFromSystem32Only) {
  const std::wstring here = ThisFolder(), standin = here + L"\\brownhorn_standin.exe";
  ASSERT_TRUE(Exists(standin));
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  if (Exists(std::wstring(system) + L"\\msg.exe"))
    GTEST_SKIP() << "this system has a msg.exe of its own";

  const std::wstring planted = here + L"\\msg.exe";
  ASSERT_TRUE(CopyFileW(standin.c_str(), planted.c_str(), FALSE));
  for (int i = 0; i < 3; ++i) DeleteFileW((planted + L".got." + std::to_wstring(i)).c_str());
  EXPECT_EQ(Win32OsCalls().ShellExecuteA(0, std::nullopt, "Net.exe", std::string(" Send * planted"),
                                         std::nullopt, SW_SHOWNORMAL),
            Win32OsCalls::kFileNotFound);

  // The stand-in named through the hook runs, and records what it was given.
  EXPECT_EQ(
      Win32OsCalls(here).ShellExecuteA(0, std::nullopt, "Net.exe", std::string(" Send * hooked"),
                                       std::nullopt, SW_SHOWNORMAL),
      Win32OsCalls::kStarted);
  std::string got;
  for (int wait = 0; wait < 200 && !Exists(planted + L".got.0"); ++wait) Sleep(50);
  if (HANDLE f = CreateFileW((planted + L".got.0").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
      f != INVALID_HANDLE_VALUE) {
    char buffer[256];
    DWORD n = 0;
    ReadFile(f, buffer, sizeof(buffer), &n, nullptr);
    got.assign(buffer, n);
    CloseHandle(f);
  }
  EXPECT_EQ(got, " * hooked") << "only the hooked run may have been recorded";
  EXPECT_FALSE(Exists(planted + L".got.1"));
  DeleteFileW((planted + L".got.0").c_str());
  DeleteFileW(planted.c_str());
}

TEST(Win32OsCalls, VersionAnswersForTheNtFamily) {
  Win32OsCalls os;
  OsVersionInfo info;
  ASSERT_EQ(os.GetVersionExA(info), 1);
  EXPECT_EQ(info.dwPlatformId, kPlatformNt);
  EXPECT_GE(info.dwMajorVersion, 5u);
}

}  // namespace
}  // namespace bh
