#include "shell/frmBrownhorn.h"
#include "platform/Catalogue.h"
#include "shell/modBrownhorn.h"

namespace bh {

void frmBrownhorn::mnuShow_Click() {
  ui.window.setVisible(!ui.window.visible());
  ui.mnuShow.setCaption(ui.window.visible() ? ForTranslation(u"&Hide") : ForTranslation(u"&Show"));
  ui.txtStatus.setSelStart(static_cast<int32_t>(ui.txtStatus.text().size()));
  if (ui.window.visible()) monitor.ClearAlertSigns();
}

void frmBrownhorn::cmdHide_Click() { mnuShow_Click(); }

void frmBrownhorn::cSysTray1_IconEvent(int32_t /*button*/, int32_t /*action*/) {
  platform_.os.SetForegroundWindow(ui.window.handle());
  mnuShow_Click();
  if (state.blnAutoStart) {
    state.blnAutoStart = false;
    monitor.cmdStart_Click();
  }
  platform_.os.PostMessageA(ui.window.handle(), kWmUser, 0, 0);
}

void frmBrownhorn::BringWindowToFront() {
  if (!ui.window.loaded()) return;
  // Shown as a tray click shows it, so the menu caption and the alert's signs follow.
  if (!ui.window.visible()) mnuShow_Click();
  ui.window.Show();
}

}  // namespace bh
