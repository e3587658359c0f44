#include "app/desktop/TestHooksOption.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

#include "persist/SavedUrl.h"
#include "platform/hooks/HookFile.h"
#include "platform/hooks/HookTest.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/linux/ExecutableFolder.h"
#include "platform/linux/SettingsFolder.h"
#include "platform/qt/QtHookTransport.h"
#include "shell/MainFormDesign.h"

namespace bh {

int RunTestHooks() {
  // No display needed: the hooks' requests want an application, not a window.
  int argc = 1;
  char name[] = "brownhorn";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  PosixFileSystem files;
  const Text folder = SettingsFolder(ExecutableFolder(), [](const char* variable) -> const char* {
    return std::getenv(variable);
  });
  QtHookTransport transport;
  // The test alert names the page that a real one would: the saved URL.
  const HookTestReport report =
      TestHooks(files, ToUtf8(folder) + "/" + kHookFileName, transport,
                TestAlert(ToUtf8(SavedOutageUrl(files, folder, DefaultOutageUrl()))));
  for (const std::string& line : report.lines) std::cout << line << '\n';
  std::cout.flush();
  return report.status;
}

}  // namespace bh
