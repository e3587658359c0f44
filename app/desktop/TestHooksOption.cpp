#include "app/desktop/TestHooksOption.h"

#include <QCoreApplication>

#include <iostream>

#include "persist/SettingsFormat.h"
#include "platform/Failure.h"
#include "platform/hooks/HookFile.h"
#include "platform/hooks/HookTest.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/linux/ExecutableFolder.h"
#include "platform/qt/QtHookTransport.h"
#include "shell/MainFormDesign.h"

namespace bh {

namespace {

// The test alert names the page that a real one would: the saved URL.
std::string WatchedAddress(FileSystem& files, const std::string& folder) {
  try {
    const std::string path = folder + "/Settings.ini";
    if (files.exists(path)) {
      const auto values = ReadSettingsValues(files.openRead(path)->readFromStart(1 << 20));
      if (!values.empty() && !values.front().empty()) return ToUtf8(values.front());
    }
  } catch (const Failure&) {
  }
  return ToUtf8(DefaultOutageUrl());
}

}  // namespace

int RunTestHooks() {
  // No display needed: the hooks' requests want an application, not a window.
  int argc = 1;
  char name[] = "brownhorn";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  PosixFileSystem files;
  const std::string folder = ToUtf8(ExecutableFolder());
  QtHookTransport transport;
  const HookTestReport report = TestHooks(files, folder + "/" + kHookFileName, transport,
                                          TestAlert(WatchedAddress(files, folder)));
  for (const std::string& line : report.lines) std::cout << line << '\n';
  std::cout.flush();
  return report.status;
}

}  // namespace bh
