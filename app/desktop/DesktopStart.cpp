#include "app/desktop/DesktopStart.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/linux/ExecutableFolder.h"
#include "platform/linux/SettingsFolder.h"
#include "platform/qt/SessionEnd.h"
#include "platform/qt/SingleInstance.h"
#include "shell/frmBrownhorn.h"

namespace bh::desktop {

namespace {

constexpr int kNoAnswer = 1;

}  // namespace

DesktopStart::DesktopStart(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string exe = error ? ToUtf8(ExecutableFolder()) + "/brownhorn" : self.string();
  options_ = ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), exe, std::cout,
                                 std::cerr);
  if (options_.exitStatus) {
    exitStatus_ = options_.exitStatus;
    return;
  }
  // One copy per settings folder: users of a shared install each run their own.
  const std::string folder =
      ToUtf8(SettingsFolder(ExecutableFolder(), [](const char* variable) -> const char* {
        return std::getenv(variable);
      }));
  instance_ = std::make_unique<SingleInstance>(folder);
  switch (instance_->outcome()) {
    case SingleInstance::Outcome::First:
      break;
    case SingleInstance::Outcome::HandedOver:
      exitStatus_ = 0;
      break;
    case SingleInstance::Outcome::NoAnswer:
      std::cerr << "brownhorn: a copy of the program already runs in " << folder
                << " and did not answer; it keeps its settings files.\n";
      exitStatus_ = kNoAnswer;
      break;
  }
}

DesktopStart::~DesktopStart() = default;

std::optional<int> DesktopStart::toolkitStarted(int argc, char** argv) {
  if (auto refused = RefuseLeftOver(std::vector<std::string>(argv + 1, argv + argc), std::cerr))
    return refused;
  instance_->ShowRequested = [this] {
    if (window_ != nullptr) window_->BringWindowToFront();
    else showPending_ = true;
  };
  instance_->listen();
  return std::nullopt;
}

void DesktopStart::attach(frmBrownhorn& window) {
  window_ = &window;
  if (showPending_) window.BringWindowToFront();
  sessionEnd_ = std::make_unique<SessionEnd>([&window] {
    if (!window.ui.window.loaded()) {
      QCoreApplication::quit();
      return;
    }
    window.cmdExit_Click();
    // Inside a box's own event loop the code after the box would go on as if the user
    // had answered it: the settings are saved, so the program ends here.
    if (QThread::currentThread()->loopLevel() > 1) {
      std::fflush(nullptr);
      std::_Exit(0);
    }
  });
}

}  // namespace bh::desktop
