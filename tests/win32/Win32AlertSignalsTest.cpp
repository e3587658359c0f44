// The Windows alert signals and tray icon, through a double that records the system
// calls they make.
#include "platform/win32/Win32AlertSignals.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32TrayPeer.h"
#include "tests/win32/RecordingShellCalls.h"

namespace bh {
namespace {

using test::RecordingShellCalls;

const HWND kWindow = reinterpret_cast<HWND>(intptr_t{0x1234});
const WindowHandle kHandle = 0x1234;
constexpr char16_t kAddress[] = u"http://www.hlu.example/waterandpower/outageinfo.asp";

TEST(Win32AlertSignals, TheBalloonIsAWarningOverTheTrayIconWithTheAlertAndTheAddress) {
  RecordingShellCalls calls;
  Win32AlertSignals signals(calls);
  EXPECT_FALSE(signals.notify(u"Group K12 alert!", kAddress))
      << "a balloon before the tray icon's window is known";
  EXPECT_TRUE(calls.notifies.empty());

  signals.setTrayWindow(kHandle);
  EXPECT_TRUE(signals.notify(u"Group K12 alert!", kAddress));
  ASSERT_EQ(calls.notifies.size(), 1u);
  const auto& [message, data] = calls.notifies[0];
  EXPECT_EQ(message, DWORD{NIM_MODIFY});
  EXPECT_EQ(data.cbSize, sizeof(NOTIFYICONDATAW));
  EXPECT_EQ(data.hWnd, kWindow);
  EXPECT_EQ(data.uID, Win32TrayPeer::kIconId);
  EXPECT_EQ(data.uFlags, UINT{NIF_INFO}) << "a balloon must leave the icon and its tip alone";
  EXPECT_EQ(data.dwInfoFlags, DWORD{NIIF_WARNING});
  EXPECT_EQ(std::wstring(data.szInfoTitle), L"Brownhorn Alert!");
  EXPECT_EQ(std::wstring(data.szInfo),
            L"Group K12 alert!\r\nhttp://www.hlu.example/waterandpower/outageinfo.asp");

  // An address longer than a balloon holds is cut, never written past the field.
  calls.notifies.clear();
  EXPECT_TRUE(signals.notify(u"Group K12 alert!", u"http://x.example/" + Text(400, u'a')));
  const auto& cut = calls.notifies.at(0).data;
  EXPECT_EQ(wcsnlen(cut.szInfo, std::size(cut.szInfo)), std::size(cut.szInfo) - 1);

  // Without a notification area the logic falls back to the box alone.
  calls.notifyAreaPresent = FALSE;
  EXPECT_FALSE(signals.notify(u"Group K12 alert!", kAddress));
}

TEST(Win32AlertSignals,
     TheAlarmIsTheSchemesAlarmThenItsExclamationThenABeepAndNothingWithoutADevice) {
  constexpr DWORD kSndSystem = 0x00200000;  // the system sounds' volume
  const std::wstring flags = std::to_wstring(SND_ALIAS | SND_ASYNC | SND_NODEFAULT | kSndSystem);
  const std::wstring alarm = L"play Notification.Looping.Alarm " + flags;
  const std::wstring exclamation = L"play SystemExclamation " + flags;
  const std::wstring beep = L"beep " + std::to_wstring(MB_ICONEXCLAMATION);
  struct Case {
    UINT devices;
    std::vector<std::wstring> scheme;
    std::vector<std::wstring> calls;
  } cases[] = {
      {1, {L"Notification.Looping.Alarm", L"SystemExclamation"}, {alarm}},
      {1, {L"SystemExclamation"}, {alarm, exclamation}},
      {2, {}, {alarm, exclamation, beep}},
      {0, {L"Notification.Looping.Alarm"}, {}},
  };
  for (const auto& c : cases) {
    RecordingShellCalls calls;
    calls.soundDevices = c.devices;
    calls.soundsInScheme = c.scheme;
    Win32AlertSignals(calls).playAlarm();
    EXPECT_EQ(calls.sounds, c.calls) << c.devices << " devices, " << c.scheme.size() << " sounds";
  }
}

// The window has no taskbar button to flash: its caption flashes while it is in view, and
// nothing while it is hidden in the tray, whose icon shows the alert then.
TEST(Win32AlertSignals, AttentionFlashesTheCaptionInViewUntilTheWindowComesToTheFront) {
  for (const BOOL visible : {TRUE, FALSE}) {
    RecordingShellCalls calls;
    calls.visible = visible;
    Win32AlertSignals(calls).requestAttention(kHandle);
    if (!visible) {
      EXPECT_TRUE(calls.flashes.empty());
      continue;
    }
    ASSERT_EQ(calls.flashes.size(), 1u);
    const FLASHWINFO& f = calls.flashes[0];
    EXPECT_EQ(f.cbSize, sizeof(FLASHWINFO));
    EXPECT_EQ(f.hwnd, kWindow);
    EXPECT_EQ(f.dwFlags, DWORD{FLASHW_CAPTION | FLASHW_TIMERNOFG});
    EXPECT_EQ(f.uCount, 0u);
  }
}

TEST(Win32AlertSignals, EachSignsClearTakesItBack) {
  RecordingShellCalls calls;
  Win32AlertSignals signals(calls);
  signals.withdrawNotification();
  EXPECT_TRUE(calls.notifies.empty()) << "no tray icon's window known yet";
  signals.setTrayWindow(kHandle);
  ASSERT_TRUE(signals.notify(u"Group K12 alert!", kAddress));
  signals.withdrawNotification();
  ASSERT_EQ(calls.notifies.size(), 2u);
  const auto& [message, data] = calls.notifies[1];
  EXPECT_EQ(message, DWORD{NIM_MODIFY});
  EXPECT_EQ(data.hWnd, kWindow);
  EXPECT_EQ(data.uFlags, UINT{NIF_INFO}) << "the icon and its tip stay as they are";
  EXPECT_EQ(data.szInfo[0], L'\0') << "a balloon of no text takes the shown one down";

  signals.stopAlarm();
  EXPECT_EQ(calls.sounds, (std::vector<std::wstring>{L"stop 0"}));
  calls.soundDevices = 0;
  calls.sounds.clear();
  signals.stopAlarm();
  EXPECT_TRUE(calls.sounds.empty());

  signals.cancelAttention(kHandle);
  ASSERT_EQ(calls.flashes.size(), 1u);
  EXPECT_EQ(calls.flashes[0].hwnd, kWindow);
  EXPECT_EQ(calls.flashes[0].dwFlags, DWORD{FLASHW_STOP});
}

TEST(Win32AlertSignals, ActiveOnlyInTheForegroundShownAndNotMinimised) {
  const HWND other = reinterpret_cast<HWND>(intptr_t{0x99});
  struct Case {
    HWND foreground;
    BOOL visible, iconic;
    bool active;
  } cases[] = {
      {kWindow, TRUE, FALSE, true},   {other, TRUE, FALSE, false},  {nullptr, TRUE, FALSE, false},
      {kWindow, FALSE, FALSE, false}, {kWindow, TRUE, TRUE, false},
  };
  for (const auto& c : cases) {
    RecordingShellCalls calls;
    calls.foreground = c.foreground;
    calls.visible = c.visible;
    calls.iconic = c.iconic;
    EXPECT_EQ(Win32AlertSignals(calls).isActive(kHandle), c.active)
        << c.foreground << " " << c.visible << " " << c.iconic;
  }
}

TEST(Win32TrayPeer, ABalloonClickReachesTheModelAndOtherMessagesDoNot) {
  RecordingShellCalls calls;
  TrayIcon model("cSysTray1", u"Brownhorn");
  int clicks = 0, events = 0;
  model.BalloonClick = [&] { ++clicks; };
  model.IconEvent = [&](int32_t, int32_t) { ++events; };
  Win32TrayPeer peer(model, kWindow, nullptr, nullptr, calls);
  peer.mouse(NIN_BALLOONUSERCLICK);
  EXPECT_EQ(clicks, 1);
  for (UINT timeout : {UINT{NIN_BALLOONTIMEOUT}, UINT{NIN_BALLOONHIDE}, UINT{NIN_BALLOONSHOW}})
    peer.mouse(timeout);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace bh
