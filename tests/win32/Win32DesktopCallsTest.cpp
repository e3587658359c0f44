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
      {"http://www.hlu.example/outage.asp", true}, {"HTTPS://www.hlu.example/", true},
      {"mailto:quarn@quarn.example", true},        {"http://", false},
      {"file:///C:/Windows/win.ini", false},        {"C:\\Windows\\notepad.exe", false},
      {"calc.exe", false},                          {"javascript:alert(1)", false},
      {"\\\\server\\share\\x.exe", false},
      // A web scheme further on makes no web address.
      {"file:///tmp/x#http://y", false},          {"calc.exe https://y", false},
      {"C:\\mailto:x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableAddress(c.file), c.opens) << c.file;

  Win32OsCalls os;
  EXPECT_EQ(os.ShellExecuteA(0, std::nullopt, "calc.exe", std::nullopt, std::nullopt, SW_SHOWNORMAL),
            Win32OsCalls::kNoAssociation);
  // An address with parameters is a program's command line, not an address.
  EXPECT_EQ(os.ShellExecuteA(0, std::nullopt, "http://x.example/", std::string("/c"), std::nullopt, SW_SHOWNORMAL),
            Win32OsCalls::kNoAssociation);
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
