#pragma once
#include <windows.h>

#include <map>
#include <optional>

#include "platform/Toolkit.h"

namespace bh {

class Win32FormWindow;

class Win32Toolkit final : public Toolkit {
 public:
  // testTimerPeriodMs, for tests only, replaces the period of every timer.
  explicit Win32Toolkit(std::optional<int> testTimerPeriodMs = std::nullopt)
      : testTimerPeriodMs_(testTimerPeriodMs) {}
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  void formCreated(Form& form, const FormDesign& design) override;
  void formDestroyed(Form& form) override;
  // Context help comes from the built-in topics: no help file is read.
  void setHelpFile(const Text&) override {}
  Text executableFolder() override;
  Text settingsFolder() override;

  // Runs the thread's messages until the program quits, with dialog navigation (tab
  // order, access keys) in the program's windows.
  static int Run();

 private:
  std::optional<Text> settingsFolder_;
  std::map<Form*, Win32FormWindow*> windows_;
  std::optional<int> testTimerPeriodMs_;
};

}  // namespace bh
