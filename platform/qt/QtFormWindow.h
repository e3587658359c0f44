#pragma once
#include <QMainWindow>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"
#include "platform/qt/QtControlPeer.h"

namespace bh {

// The native window of one form, with fixed size. A close request goes to the form,
// which decides; only the form's unload takes the window away.
class QtFormWindow final : public QMainWindow, public ControlPeer {
 public:
  // testTimerPeriodMs, for tests only, replaces the period of the form's timers.
  QtFormWindow(Form& form, const FormDesign& design, std::optional<int> testTimerPeriodMs);
  ~QtFormWindow() override;

  void refresh() override;
  // The form has unloaded: no signal of this window reaches the logic any more.
  void detach();

  QWidget* client() const { return client_; }
  void adopt(std::unique_ptr<QtControlPeer> peer) { peers_.push_back(std::move(peer)); }
  std::optional<int> testTimerPeriodMs() const { return testTimerPeriodMs_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void centre();
  void leaveView();
  void ensureReachable();
  void minimiseWhenMapped(int triesLeft);
  bool trayAvailable() const;

  Form* form_;
  std::optional<int> testTimerPeriodMs_;
  // The window that lives in the tray while it is hidden.
  bool hidesToTray_;
  QWidget* client_;
  std::vector<std::unique_ptr<QtControlPeer>> peers_;
  int shownRequests_ = 0;
  bool placed_ = false;
};

}  // namespace bh
