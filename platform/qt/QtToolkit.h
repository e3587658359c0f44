#pragma once
#include <map>
#include <optional>

#include "platform/Toolkit.h"

namespace bh {

class QtFormWindow;

class QtToolkit final : public Toolkit {
 public:
  // testTimerPeriodMs, for tests only, replaces the period of every timer.
  explicit QtToolkit(std::optional<int> testTimerPeriodMs = std::nullopt)
      : testTimerPeriodMs_(testTimerPeriodMs) {}
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  void formCreated(Form& form, const FormDesign& design) override;
  void formDestroyed(Form& form) override;
  // Context help comes from the built-in topics: no help file is read.
  void setHelpFile(const Text&) override {}
  Text executableFolder() override;
  Text settingsFolder() override;

 private:
  std::optional<Text> settingsFolder_;
  std::map<Form*, QtFormWindow*> windows_;
  std::optional<int> testTimerPeriodMs_;
};

}  // namespace bh
