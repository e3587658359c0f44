#include "platform/qt/QtToolkit.h"

#include <cstdlib>

#include "platform/linux/ExecutableFolder.h"
#include "platform/linux/SettingsFolder.h"
#include "platform/qt/QtFormWindow.h"

namespace bh {

QtToolkit::~QtToolkit() {
  for (auto& [form, window] : windows_) delete window;
}

void QtToolkit::formCreated(Form& form, const FormDesign& design) {
  windows_[&form] = new QtFormWindow(form, design, testTimerPeriodMs_);
}

void QtToolkit::formDestroyed(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  QtFormWindow* window = it->second;
  windows_.erase(it);
  window->detach();
  window->hide();
  // Later: this may run inside a signal of one of the window's own widgets.
  window->deleteLater();
}

Text QtToolkit::executableFolder() { return ExecutableFolder(); }

Text QtToolkit::settingsFolder() {
  if (!settingsFolder_)
    settingsFolder_ = SettingsFolder(
        executableFolder(), [](const char* name) -> const char* { return std::getenv(name); });
  return *settingsFolder_;
}

}  // namespace bh
