// brownhorn.exe: the desktop program for Windows. Its settings files live beside it, or in
// the user's own folder where the user may not write beside it.
#include <windows.h>
#include <commctrl.h>

#include "app/windows/TestHooksCommand.h"
#include "platform/desktop/TestTimerPeriod.h"
#include "platform/win32/SystemDllsOnly.h"
#include "platform/win32/Win32AlertSignals.h"
#include "platform/hooks/AlertHookSender.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32HookTransport.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32OsCalls.h"
#include "platform/win32/Win32Toolkit.h"
#include "monitor/PageVerdict.h"
#include "platform/engines/render/win32/WindowsPageEngine.h"
#include "shell/frmBrownhorn.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  bh::LoadDllsFromSystem32Only();
  if (const auto status = bh::RunTestHooksCommand()) return *status;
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
  bh::Win32AlertSignals alerts;
  bh::Platform platform{toolkit, boxes, engine, os, files, clock, regional, &alerts};
  bh::Win32HookTransport hookTransport;
  bh::AlertHookSender hooks(bh::ToUtf8(toolkit.settingsFolder()) + "\\" + bh::kHookFileName, files,
                            hookTransport);
  platform.hooks = &hooks;

  bh::frmBrownhorn window(platform);
  if (!window.ui.window.loaded()) return 0;
  // The tray icon is the main window's.
  alerts.setTrayWindow(window.ui.window.handle());
  engine.MarkedCodes = [&window] { return bh::MarkedCodes(window.ui); };
  engine.ShowsCode = bh::ShowsCodeUnder(window.state.options);
  // Closing the window only hides it; the program ends through Exit alone.
  window.Unloaded = [] { PostQuitMessage(0); };
  return bh::Win32Toolkit::Run();
}
