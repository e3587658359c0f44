// brownhorn.exe: the desktop program for Windows. Its settings files live beside it.
#include <windows.h>
#include <commctrl.h>

#include "app/windows/WindowsPageEngine.h"
#include "platform/desktop/TestTimerPeriod.h"
#include "platform/win32/SystemDllsOnly.h"
#include "platform/win32/Win32AlertSignals.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32OsCalls.h"
#include "platform/win32/Win32Toolkit.h"
#include "shell/frmBrownhorn.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  bh::LoadDllsFromSystem32Only();
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  bh::Win32Toolkit toolkit(bh::TestTimerPeriod());
  bh::Win32MessageBoxes boxes;
  bh::WindowsPageEngine engine = bh::MakeWindowsPageEngine(bh::EngineMode::Auto);
  bh::Win32OsCalls os;
  bh::Win32FileSystem files;
  bh::Win32Clock clock;
  bh::Win32RegionalFormat regional;
  bh::Win32AlertSignals alerts;
  bh::Platform platform{toolkit, boxes, *engine.engine, os, files, clock, regional, &alerts};

  bh::frmBrownhorn window(platform);
  if (!window.ui.window.loaded()) return 0;
  // The tray icon is the main window's.
  alerts.setTrayWindow(window.ui.window.handle());
  // Closing the window only hides it; the program ends through Exit alone.
  window.Unloaded = [] { PostQuitMessage(0); };
  return bh::Win32Toolkit::Run();
}
