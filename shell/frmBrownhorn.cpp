#include "shell/frmBrownhorn.h"

#include "shell/MainFormDesign.h"

namespace bh {

frmBrownhorn::frmBrownhorn(Platform& platform, const std::function<void(frmBrownhorn&)>& beforeLoad)
    : ui(MainFormDesign()),
      persist(ui, state, platform, monitor),
      monitor(ui, state, platform, persist),
      platform_(platform) {
  Wire();
  platform_.toolkit.formCreated(ui.window, MainFormDesign());
  if (beforeLoad) beforeLoad(*this);
  Form_Load();
  if (!startHidden_) ui.window.setVisible(true);
}

frmBrownhorn::~frmBrownhorn() {
  about_.reset();
  if (ui.window.loaded()) platform_.toolkit.formDestroyed(ui.window);
  platform_.pageEngine.DownloadComplete = nullptr;
  if (platform_.alerts != nullptr) platform_.alerts->NotificationAction = nullptr;
}

void frmBrownhorn::Wire() {
  ui.cmdStart.Click = [this] { monitor.cmdStart_Click(); };
  ui.Timer1.Tick = [this] { monitor.Timer1_Timer(); };
  ui.tmrAlarm.Tick = [this] { monitor.tmrAlarm_Timer(); };
  for (int16_t i = 0; i < ui.mnuIntCount(); ++i)
    ui.mnuInt(i).Click = [this, i] { monitor.mnuInt_Click(i); };
  ui.txtURL.Change = [this] { monitor.txtURL_Change(); };
  for (int16_t i = 0; i < ui.txtGroupCount(); ++i)
    ui.txtGroup(i).Change = [this, i] { monitor.txtGroup_Change(i); };
  ui.txtStatus.Change = [this] { monitor.txtStatus_Change(); };
  platform_.pageEngine.DownloadComplete = [this] { monitor.WebBrowser1_DownloadComplete(); };
  ui.chkNetSend.Click = [this] { persist.chkNetSend_Click(); };
  ui.window.QueryUnload = [this](int16_t& cancel) { Form_Unload(cancel); };
  ui.window.Unloaded = [this] {
    about_.reset();
    platform_.toolkit.formDestroyed(ui.window);
    if (Unloaded) Unloaded();
  };
  ui.cmdExit.Click = [this] { cmdExit_Click(); };
  ui.mnuExit.Click = [this] { mnuExit_Click(); };
  ui.cmdHide.Click = [this] { cmdHide_Click(); };
  ui.mnuShow.Click = [this] { mnuShow_Click(); };
  ui.cSysTray1.IconEvent = [this](int32_t button, int32_t action) {
    cSysTray1_IconEvent(button, action);
  };
  ui.mnuAbout.Click = [this] { mnuAbout_Click(); };
  ui.mnuHeading.Click = [this] { mnuHeading_Click(); };
  ui.mnuWhole.Click = [this] { mnuWhole_Click(); };
  ui.mnuRepeat.Click = [this] { mnuRepeat_Click(); };
  ui.cSysTray1.BalloonClick = [this] { monitor.AlertAction(); };
  ui.cSysTray1.MenuShow = [this] { BringWindowToFront(); };
  ui.cSysTray1.MenuExit = [this] { mnuExit_Click(); };
  ui.window.UserShown = [this] { monitor.ClearAlertSigns(); };
  if (platform_.alerts != nullptr)
    platform_.alerts->NotificationAction = [this] { monitor.AlertAction(); };
}

void frmBrownhorn::Form_Load() {
  // First, so that a start ended by a damaged file still watches with the user's options.
  persist.RestoreOptions();
  ui.mnuWhole.setChecked(state.options.wholeCodes);
  ui.mnuRepeat.setChecked(state.options.repeatAlarm);
  if (!persist.RestoreSettings()) return;
  if (!persist.LoadBroadcastOption()) return;
  platform_.toolkit.setHelpFile(platform_.toolkit.executableFolder() + kPathSeparator +
                                u"Brownhorn.hlp");
  if (state.blnAutoStart) {
    startHidden_ = true;
    ui.window.setVisible(false);
    ui.Timer1.setEnabled(true);
  } else {
    ui.cmdStart.setEnabled(false);
  }
}

void frmBrownhorn::Form_Unload(int16_t& Cancel) {
  if (!state.blnExiting) {
    Cancel = 1;
    persist.SaveSettingsFile();
    mnuShow_Click();
  }
  persist.SaveSettingsFile();
}

void frmBrownhorn::cmdExit_Click() {
  platform_.pageEngine.Stop();
  state.blnExiting = true;
  ui.window.requestClose();
}

void frmBrownhorn::mnuExit_Click() { cmdExit_Click(); }

}  // namespace bh
