#pragma once
#include <map>

#include "platform/Toolkit.h"

namespace bh {

class QtFormWindow;

class QtToolkit final : public Toolkit {
 public:
  QtToolkit() = default;
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  void formCreated(Form& form, const FormDesign& design) override;
  void formDestroyed(Form& form) override;
  void setHelpFile(const Text& path) override { helpFile_ = path; }
  Text executableFolder() override;

  const Text& helpFile() const { return helpFile_; }

 private:
  std::map<Form*, QtFormWindow*> windows_;
  Text helpFile_;
};

}  // namespace bh
