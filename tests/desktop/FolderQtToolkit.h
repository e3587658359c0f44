#pragma once
#include "platform/qt/QtToolkit.h"

namespace bh::test {

// The Qt windows, with the settings files in the test's folder instead of beside the
// test program.
class FolderQtToolkit final : public Toolkit {
 public:
  explicit FolderQtToolkit(Text folder) : folder_(std::move(folder)) {}
  void formCreated(Form& form, const FormDesign& design) override { qt_.formCreated(form, design); }
  void formDestroyed(Form& form) override { qt_.formDestroyed(form); }
  void setHelpFile(const Text& path) override { qt_.setHelpFile(path); }
  Text executableFolder() override { return folder_; }

 private:
  QtToolkit qt_;
  Text folder_;
};

}  // namespace bh::test
