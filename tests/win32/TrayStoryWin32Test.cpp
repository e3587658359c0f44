// The tray story over the Win32 tray peer and alert signals, read back from the system
// calls they make.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Win32AlertSignals.h"
#include "platform/win32/Win32TrayPeer.h"
#include "tests/support/TrayStory.h"
#include "tests/win32/RecordingShellCalls.h"

namespace bh::test {
namespace {

const HICON kProgramIcon = reinterpret_cast<HICON>(intptr_t{0x501});
const HICON kAlertIcon = reinterpret_cast<HICON>(intptr_t{0x502});

std::string Narrow(const wchar_t* text) {
  const std::wstring w(text);
  return ToUtf8(Text(w.begin(), w.end()));
}

// What the notification area shows after the calls so far.
TrayShown Shown(const RecordingShellCalls& calls) {
  // A flash that stops is the clear of the one before: the count is of requests.
  int flashes = 0;
  for (const FLASHWINFO& f : calls.flashes) flashes += f.dwFlags != FLASHW_STOP ? 1 : 0;
  TrayShown shown{false, "", 0, flashes};
  for (const auto& [message, data] : calls.notifies) {
    if (message != NIM_ADD && message != NIM_MODIFY) continue;
    if (data.uFlags & NIF_ICON) shown.alertIcon = data.hIcon == kAlertIcon;
    if (data.uFlags & NIF_TIP) shown.tip = Narrow(data.szTip);
    if ((data.uFlags & NIF_INFO) &&
        Narrow(data.szInfo).find("Group B7 alert!") != std::string::npos)
      ++*shown.balloons;
  }
  return shown;
}

TEST(TrayStory, OnTheWin32TrayPeer) {
  SimHarness h;
  RecordingShellCalls calls;
  Win32AlertSignals signals(calls);
  Platform platform{.toolkit = h.toolkit,
                    .messageBoxes = h.boxes,
                    .pageEngine = h.engine,
                    .os = h.os,
                    .files = h.files,
                    .clock = h.clock,
                    .regional = h.regional,
                    .alerts = &signals};
  frmBrownhorn form(platform);
  const HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(form.ui.window.handle()));
  signals.setTrayWindow(form.ui.window.handle());
  Win32TrayPeer peer(form.ui.cSysTray1, window, kProgramIcon, kAlertIcon, calls);
  for (const TrayRow& row : TrayStory()) {
    PlayTrayStep(row.step, form, h);
    EXPECT_EQ(Describe(Shown(calls)), Describe(row.shown)) << row.what;
  }
  // Each balloon is the warning over this program's icon.
  for (const auto& [message, data] : calls.notifies) {
    if ((data.uFlags & NIF_INFO) == 0) continue;
    EXPECT_EQ(data.hWnd, window);
    EXPECT_EQ(std::wstring(data.szInfoTitle), L"Brownhorn Alert!");
  }

  // A click on the balloon opens the alert's page, as Yes does.
  h.takeEvents();
  peer.mouse(NIN_BALLOONUSERCLICK);
  const auto opened = h.eventsWith("\"shell\"");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(R"("file":"http://www.hlu.example/)"), std::string::npos) << opened[0];
}

}  // namespace
}  // namespace bh::test
