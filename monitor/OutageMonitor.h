#pragma once
// The watch: the status log, the check cycle, the circuit code list, the verdict on
// each loaded page, and the alert with its broadcast. Handlers keep the window's names.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "monitor/MainWindowControls.h"
#include "monitor/MonitorState.h"
#include "platform/Platform.h"
#include "monitor/SettingsSaver.h"
#include "platform/Text.h"

namespace bh {

class OutageMonitor final {
 public:
  OutageMonitor(MainWindowControls& ui, MonitorState& state, Platform& platform,
                SettingsSaver& saver);

  // Status log
  void AddStatus(const Text& message, bool counted);
  void txtStatus_Change();
  void ApplyClearingRule();

  // Check cycle
  void cmdStart_Click();
  void Timer1_Timer();
  void mnuInt_Click(int16_t index);
  void txtURL_Change();

  // Circuit code list
  void txtGroup_Change(int16_t index);

  // Page verdict
  void WebBrowser1_DownloadComplete();

  // Alert and broadcast, for the box whose code the verdict found.
  void RaiseAlert(int16_t index);
  // The user's hooks, first of all: stopping the watch saves, which may fail with a box.
  void SendAlertHooks(const Text& code, const Text& address);
  // The alert's signs beyond the box: tray icon, notification, sound, attention.
  void ReachUser(const Text& code, const Text& address);
  // The notification's action: the alert's page, as Yes in the box opens it.
  void OpenAlertPage();
  // The user chose the notification's action or clicked the balloon: while the alert box
  // waits, that is its Yes; afterwards it opens the alert's page.
  void AlertAction();
  // The user has seen the window again, or started a new watch: every sign ends.
  void ClearAlertSigns();
  // The alert box was answered: the signs that belong to its moment end.
  void AlertBoxAnswered();
  // tmrAlarm: the alarm again while the box waits, when the user asked for it.
  void tmrAlarm_Timer();

  // A watch nobody attends: an alert does not stop it, a code alerts again only after it
  // has left the page, and a failure box does not end it.
  void setUnattended(bool unattended) { unattended_ = unattended; }
  // The marked codes, in box order, that would alert if the page showed them now: a code an
  // unattended watch still has listed would not, so a render need not end when it shows.
  std::vector<std::optional<Text>> CodesThatAlert();
  // Each status line as it is logged, for a log that outlives the window's.
  std::function<void(const Text& message)> StatusLogged;

 private:
  void StartBranch();
  void StopBranch();
  bool AnyCodeMarked();
  void LogNoAlert();
  void JudgeUnattended(const std::vector<std::optional<Text>>& codes);
  // A failure box ended a step of a running watch: unattended, the watch keeps its timer.
  void KeepWatchingAfterFailure();
  void TellMissingProgram();

  MainWindowControls& ui_;
  MonitorState& state_;
  Platform& platform_;
  SettingsSaver& saver_;
  // One thing the user sees or hears at an alert.
  struct AlertSign {
    // It stays after the box is answered, until the window is seen or a watch starts.
    bool outlivesBox;
    std::function<void(const Text& line, const Text& address, bool windowActive)> raise;
    std::function<void()> clear;
    bool raised = false;
  };
  std::vector<AlertSign>& AlertSigns();
  void ClearSigns(bool allOfThem);

  Text alertAddress_;
  bool alertBoxOpen_ = false;
  bool unattended_ = false;
  // Unattended: the codes the last outage page listed, in box order.
  std::vector<Text> listed_;
  // The program a page needs has been named in this watch: once is enough.
  bool missingProgramTold_ = false;
  std::vector<AlertSign> signs_;
  int16_t alarmRepeatsLeft_ = 0;
};

}  // namespace bh
