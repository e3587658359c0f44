#pragma once
// The main window: it owns the watch, the settings and every control for the life of
// the program, wires each event to its handler, and starts and ends the program.
#include <cstdint>
#include <functional>
#include <memory>

#include "monitor/MainWindowControls.h"
#include "monitor/MonitorState.h"
#include "monitor/OutageMonitor.h"
#include "persist/Persistence.h"
#include "platform/Platform.h"
#include "shell/frmAbout.h"

namespace bh {

class frmBrownhorn final {
 public:
  // Creates the window and its native peers and runs Form_Load; afterwards the window
  // is shown, or stays hidden for an unattended start.
  // beforeLoad sets up the watch (an unattended one, a log outside the window) before
  // Form_Load's first line.
  explicit frmBrownhorn(Platform& platform,
                        const std::function<void(frmBrownhorn&)>& beforeLoad = nullptr);
  ~frmBrownhorn();
  frmBrownhorn(const frmBrownhorn&) = delete;
  frmBrownhorn& operator=(const frmBrownhorn&) = delete;

  // Start-up and shutdown
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void cmdExit_Click();
  void mnuExit_Click();

  // Tray and visibility
  void mnuShow_Click();
  void cmdHide_Click();
  void cSysTray1_IconEvent(int32_t button, int32_t action);
  // A second start of the program, or Show in the tray icon's menu: the window comes
  // to the front.
  void BringWindowToFront();

  // Options menu: each change is saved at once.
  void mnuHeading_Click();
  void mnuWhole_Click();
  void mnuRepeat_Click();

  // About window
  void mnuAbout_Click();
  // The About window while it is open, else nullptr.
  frmAbout* about() const;

  MainWindowControls ui;
  MonitorState state;
  Persistence persist;
  OutageMonitor monitor;

  // Raised once the main window has unloaded: the program ends.
  std::function<void()> Unloaded;

 private:
  void Wire();

  Platform& platform_;
  std::unique_ptr<frmAbout> about_;
  bool startHidden_ = false;
};

}  // namespace bh
