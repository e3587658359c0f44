#include "monitor/FailureBox.h"
#include "platform/Catalogue.h"
#include "monitor/IntervalTable.h"
#include "monitor/OutageMonitor.h"

namespace bh {

namespace {
constexpr uint32_t kWatchingColor = 255;  // red
constexpr uint32_t kIdleColor = 65280;    // green
// Compared as the watch state: shown through the catalogue, kept English here.
const char16_t* const kStartCaption = ForTranslation(u"&Start");
const char16_t* const kStopCaption = ForTranslation(u"&Stop");
}  // namespace

void OutageMonitor::cmdStart_Click() {
  saver_.SaveSettingsFile();
  try {
    if (ui_.cmdStart.caption() == kStartCaption) StartBranch();
    else StopBranch();
  } catch (const Failure& failure) {
    state_.blnChecking = false;
    ui_.Timer1.setEnabled(false);
    ShowFailureBox(platform_.messageBoxes, u"--Start Click--", failure);
    KeepWatchingAfterFailure();
  }
}

void OutageMonitor::StartBranch() {
  ClearAlertSigns();
  state_.intTicks = 0;
  ui_.cmdStart.setCaption(kStopCaption);
  ui_.cmdStart.setBackColor(kWatchingColor);
  state_.intStatusCount = 0;
  ui_.txtStatus.setText(Text());
  AddStatus(Tr(u"Started Checking..."), true);
  AddStatus(Tr(u"Accessing HLU Website..."), true);
  missingProgramTold_ = false;
  // A download that ends during Stop or Navigate belongs to no watch yet.
  state_.blnChecking = false;
  platform_.pageEngine.Stop();
  platform_.pageEngine.Navigate(ui_.txtURL.text(), PageEngine::kNavNoHistory);
  state_.blnChecking = true;
  ui_.Timer1.setEnabled(true);
}

void OutageMonitor::StopBranch() {
  state_.blnChecking = false;
  platform_.pageEngine.Stop();
  ui_.cmdStart.setCaption(kStartCaption);
  ui_.cmdStart.setBackColor(kIdleColor);
  ui_.Timer1.setEnabled(false);
  AddStatus(Tr(u"Stopped Checking..."), true);
}

void OutageMonitor::Timer1_Timer() {
  try {
    if (state_.blnAutoStart) {
      state_.blnAutoStart = false;
      cmdStart_Click();
    }
    state_.intTicks = Increment16(state_.intTicks);
    if (const auto index = IntervalIndex(state_.strInterval);
        index && state_.intTicks != kIntervals[*index].ticks)
      return;
    state_.intTicks = 0;
    ApplyClearingRule();
    if (platform_.pageEngine.Busy()) {
      AddStatus(Tr(u"Still trying..."), true);
    } else {
      platform_.pageEngine.Navigate(ui_.txtURL.text(), PageEngine::kNavNoHistory);
      AddStatus(Tr(u"Accessing HLU Website..."), true);
    }
  } catch (const Failure& failure) {
    state_.blnChecking = false;
    ui_.Timer1.setEnabled(false);
    ShowFailureBox(platform_.messageBoxes, u"--Timer Event--", failure);
    KeepWatchingAfterFailure();
  }
}

void OutageMonitor::KeepWatchingAfterFailure() {
  // As the user would press Start again: the next due check tries anew.
  if (!unattended_ || ui_.cmdStart.caption() != kStopCaption) return;
  state_.blnChecking = true;
  ui_.Timer1.setEnabled(true);
}

void OutageMonitor::mnuInt_Click(int16_t index) {
  for (int16_t i = 0; i < ui_.mnuIntCount(); ++i) ui_.mnuInt(i).setChecked(false);
  state_.strInterval = ui_.mnuInt(index).caption();
  ui_.mnuInt(index).setChecked(true);
  state_.intTicks = 0;
  AddStatus(Tr(u"Check interval now ") + Tr(state_.strInterval), true);
}

void OutageMonitor::txtURL_Change() {
  ui_.cmdStart.setCaption(kStopCaption);
  cmdStart_Click();
}

}  // namespace bh
