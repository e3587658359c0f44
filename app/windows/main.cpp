// brownhorn.exe: the desktop program for Windows. Its settings files live beside it, or in
// the user's own folder where the user may not write beside it.
#include <windows.h>
#include <commctrl.h>

#include "app/windows/HeadlessCommand.h"
#include "app/windows/TestHooksCommand.h"
#include "platform/Catalogue.h"
#include "platform/desktop/TestTimerPeriod.h"
#include "platform/win32/SystemDllsOnly.h"
#include "platform/win32/Win32AlertSignals.h"
#include "platform/hooks/AlertHookSender.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FolderLock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32HookTransport.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32OsCalls.h"
#include "platform/win32/Win32SingleInstance.h"
#include "platform/win32/Win32Toolkit.h"
#include "monitor/PageVerdict.h"
#include "platform/engines/render/win32/WindowsPageEngine.h"
#include "shell/frmBrownhorn.h"

namespace {

// The language of the user's Windows, as its name ("uk-UA").
std::string UserUiLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                       LOCALE_NAME_MAX_LENGTH, 0) == 0)
    return "en";
  std::string ascii;
  for (const wchar_t* c = name; *c != 0; ++c) ascii += static_cast<char>(*c < 128 ? *c : '?');
  return ascii;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  bh::LoadDllsFromSystem32Only();
  bh::SetLanguage(bh::LanguageOf(UserUiLanguage()));
  if (const auto status = bh::RunHeadlessCommand()) return *status;
  if (const auto status = bh::AnswerCommandLine()) return *status;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  bh::Win32Toolkit toolkit(bh::TestTimerPeriod());
  const bh::Text folder = toolkit.executableFolder();
  bh::Win32SingleInstance instance(std::wstring(folder.begin(), folder.end()));
  if (instance.outcome() == bh::Win32SingleInstance::Outcome::HandedOver) return 0;
  if (instance.outcome() == bh::Win32SingleInstance::Outcome::NoAnswer) {
    bh::PrintOrShow("brownhorn: a copy of the program already runs in " + bh::ToUtf8(folder) +
                        " and did not answer; it keeps its settings files.\n",
                    true);
    return 1;
  }
  bh::frmBrownhorn* shown = nullptr;
  bool showPending = false;  // a later start came while Form_Load's box was open
  instance.ShowRequested = [&] {
    if (shown != nullptr) shown->BringWindowToFront();
    else showPending = true;
  };
  instance.listen();
  bh::Win32MessageBoxes boxes;
  // Pages read through WinHTTP and, where their scripts may write the list, rendered in
  // Edge or Chrome.
  auto engines = bh::MakeWindowsPageEngine(bh::EngineMode::Auto);
  bh::AutoPageEngine& engine = engines->engine();
  // A copy without a window, or a change from the command line, sees that this one runs;
  // a windowed start beside a watch without a window would be a second watch of the folder.
  const bh::Win32FolderLock folderLock(std::wstring(folder.begin(), folder.end()));
  if (folderLock.heldElsewhere()) {
    bh::PrintOrShow("brownhorn: a copy of the program already watches " + bh::ToUtf8(folder) +
                        " without a window (--headless); stop it first.\n",
                    true);
    return 1;
  }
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
  shown = &window;
  if (showPending) window.BringWindowToFront();
  // The tray icon is the main window's.
  alerts.setTrayWindow(window.ui.window.handle());
  engine.MarkedCodes = [&window] { return bh::MarkedCodes(window.ui); };
  engine.ShowsCode = bh::ShowsCodeUnder(window.state.options);
  // Closing the window only hides it; the program ends through Exit alone.
  window.Unloaded = [] { PostQuitMessage(0); };
  return bh::Win32Toolkit::Run();
}
