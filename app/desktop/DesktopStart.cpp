#include "app/desktop/DesktopStart.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless/HeadlessCommands.h"
#include "platform/Catalogue.h"
#include "platform/linux/ExecutableFolder.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SystemClock.h"
#include "platform/qt/LinuxOsCalls.h"
#include "platform/linux/SettingsFolder.h"
#include "platform/qt/SessionEnd.h"
#include "platform/qt/SingleInstance.h"
#include "shell/frmBrownhorn.h"

namespace bh::desktop {

namespace {

constexpr int kNoAnswer = 1;

// Whether the toolkit has a display to start on; without one it aborts before it has
// taken its options from the command line.
bool DisplayNamed(const std::vector<std::string>& args) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  for (const std::string& arg : args)
    for (const char* option : {"-platform", "-display"})
      if (arg == option || arg == std::string("-") + option) return true;
  return false;
}

}  // namespace

DesktopStart::DesktopStart(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string exe = error ? ToUtf8(ExecutableFolder()) + "/brownhorn" : self.string();
  const std::vector<std::string> args(argv + 1, argv + argc);
  options_ = ParseDesktopOptions(args, exe, std::cout, std::cerr);
  if (options_.exitStatus) {
    exitStatus_ = options_.exitStatus;
    return;
  }
  if (!DisplayNamed(args)) {
    if (auto refused = RefuseLeftOver(args, std::cerr)) {
      exitStatus_ = refused;
      return;
    }
  }
  // One copy per settings folder: users of a shared install each run their own.
  const std::string folder =
      ToUtf8(SettingsFolder(ExecutableFolder(), [](const char* variable) -> const char* {
        return std::getenv(variable);
      }));
  instance_ = std::make_unique<SingleInstance>(folder);
  switch (instance_->outcome()) {
    case SingleInstance::Outcome::First:
      if (options_.configure || options_.showSettings) exitStatus_ = RunWithoutWindow(folder);
      break;
    case SingleInstance::Outcome::HandedOver:
      if (options_.withoutWindow()) {
        // Its settings are the running copy's: a change here would be lost at its save.
        std::cerr << "brownhorn: "
                  << Utf8WithPart(Tr(u"a copy of the program already runs in {}; stop it first "
                                     u"(Exit in its window, or systemctl --user stop brownhorn "
                                     u"for the service)."),
                                  folder)
                  << '\n';
        exitStatus_ = kNoAnswer;
        break;
      }
      exitStatus_ = 0;
      break;
    case SingleInstance::Outcome::NoAnswer:
      std::cerr << "brownhorn: "
                << Utf8WithPart(Tr(u"a copy of the program already runs in {} and did not "
                                   u"answer; it keeps its settings files."),
                                folder)
                << '\n';
      exitStatus_ = kNoAnswer;
      break;
  }
}

DesktopStart::~DesktopStart() = default;

int DesktopStart::RunWithoutWindow(const std::string& folder) {
  LinuxOsCalls os;
  PosixFileSystem files;
  SystemClock clock;
  SystemRegionalFormat regional;
  const headless::SystemParts parts{os, files, clock, regional, FromUtf8(folder)};
  if (options_.showSettings) return headless::RunShowSettings(parts, std::cout, std::cerr);
  const auto request = headless::ParseConfigure(*options_.configure, std::cerr);
  if (!request) return kUsageError;
  return headless::RunConfigure(parts, *request, std::cout, std::cerr);
}

std::optional<int> DesktopStart::toolkitStarted(int argc, char** argv) {
  if (auto refused = RefuseLeftOver(std::vector<std::string>(argv + 1, argv + argc), std::cerr))
    return refused;
  instance_->ShowRequested = [this] {
    if (showRequested_) showRequested_();
    else if (window_ != nullptr) window_->BringWindowToFront();
    else showPending_ = true;
  };
  instance_->listen();
  return std::nullopt;
}

void DesktopStart::attach(frmBrownhorn& window, std::function<void()> showRequested) {
  window_ = &window;
  showRequested_ = std::move(showRequested);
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
