#pragma once
// How brownhorn takes its place on the desktop: the command line, one running copy per
// program folder, and the end of the session saving as Exit does.
#include <functional>
#include <memory>
#include <string>
#include <optional>

#include "app/desktop/DesktopCommandLine.h"

namespace bh {

class frmBrownhorn;
class SingleInstance;
class SessionEnd;

namespace desktop {

class DesktopStart final {
 public:
  // Before the toolkit starts, so that it needs no display: answers the command line,
  // or hands over to the copy that runs in this folder.
  DesktopStart(int argc, char** argv);
  ~DesktopStart();
  DesktopStart(const DesktopStart&) = delete;
  DesktopStart& operator=(const DesktopStart&) = delete;

  // Set when the program ends here, with this status.
  std::optional<int> exitStatus() const { return exitStatus_; }
  const DesktopOptions& options() const { return options_; }

  // Once the toolkit has taken its options: a status when something is left over;
  // otherwise later starts are answered from now on, and the window comes to the front
  // once it exists.
  std::optional<int> toolkitStarted(int argc, char** argv);
  // The window exists: a later start brings it to the front; a signal or the session
  // manager's end saves as Exit does and ends the program.
  // showRequested, when given, answers a later start instead (no window to bring).
  void attach(frmBrownhorn& window, std::function<void()> showRequested = nullptr);

 private:
  // --configure or --show-settings, once this process holds the folder.
  int RunWithoutWindow(const std::string& folder);

  DesktopOptions options_;
  std::optional<int> exitStatus_;
  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<SessionEnd> sessionEnd_;
  frmBrownhorn* window_ = nullptr;
  // A later start came before the window was there (Form_Load's box may be open).
  bool showPending_ = false;
  std::function<void()> showRequested_;
};

}  // namespace desktop
}  // namespace bh
