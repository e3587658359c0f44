// brownhorn.exe: the desktop program for Windows. Its settings files live beside it.
#include <windows.h>
#include <commctrl.h>

#include "platform/desktop/TestTimerPeriod.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32OsCalls.h"
#include "platform/win32/Win32Toolkit.h"
#include "monitor/PageVerdict.h"
#include "platform/engines/render/win32/WindowsPageEngine.h"
#include "shell/frmBrownhorn.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  bh::Win32Toolkit toolkit(bh::TestTimerPeriod());
  bh::Win32MessageBoxes boxes;
  // Pages read through WinHTTP and, where their scripts may write the list, rendered in
  // Edge or Chrome.
  auto engines = bh::MakeWindowsPageEngine(bh::EngineMode::Auto);
  bh::AutoPageEngine& engine = engines->engine();
  bh::Win32OsCalls os;
  bh::Win32FileSystem files;
  bh::Win32Clock clock;
  bh::Win32RegionalFormat regional;
  bh::Platform platform{toolkit, boxes, engine, os, files, clock, regional};

  bh::frmBrownhorn window(platform);
  if (!window.ui.window.loaded()) return 0;
  engine.MarkedCodes = [&window] { return bh::MarkedCodes(window.ui); };
  engine.ShowsCode = bh::ShowsCode;
  // Closing the window only hides it; the program ends through Exit alone.
  window.Unloaded = [] { PostQuitMessage(0); };
  return bh::Win32Toolkit::Run();
}
