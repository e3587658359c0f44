// One running copy per folder and user: a second start in the same folder, however the
// path is spelt, asks the first to show its window and ends; another folder runs beside.
#include "platform/win32/Win32SingleInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace bh {
namespace {

using Outcome = Win32SingleInstance::Outcome;

// Delivers what the thread's queue holds, as the program's message loop would.
void Pump() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

TEST(Win32SingleInstance, ASecondStartInTheFolderHandsOverAndEnds) {
  const std::wstring folder =
      L"C:\\Users\\pat\\Brownhorn-" + std::to_wstring(GetCurrentProcessId());
  Win32SingleInstance first(folder);
  ASSERT_EQ(first.outcome(), Outcome::First);
  int shown = 0;
  first.ShowRequested = [&] { ++shown; };
  // Not listening yet (Form_Load may be running): a start then finds nobody to answer.
  EXPECT_EQ(Win32SingleInstance(folder, 100).outcome(), Outcome::NoAnswer);
  first.listen();
  for (const std::wstring& spelling :
       {folder, folder + L"\\",
        L"c:\\users\\PAT\\brownhorn-" + std::to_wstring(GetCurrentProcessId())}) {
    Win32SingleInstance again(spelling);
    EXPECT_EQ(again.outcome(), Outcome::HandedOver);
  }
  Pump();
  EXPECT_EQ(shown, 3);
  // Another folder is another copy; and once the first has ended, its folder is free.
  EXPECT_EQ(Win32SingleInstance(folder + L"-other").outcome(), Outcome::First);
  shown = 0;
  {
    auto ended = std::make_unique<Win32SingleInstance>(folder + L"-2");
    ASSERT_EQ(ended->outcome(), Outcome::First);
  }
  EXPECT_EQ(Win32SingleInstance(folder + L"-2").outcome(), Outcome::First);
}

}  // namespace
}  // namespace bh
