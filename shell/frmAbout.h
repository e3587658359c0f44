#pragma once
#include <cstdint>

#include "platform/controls/CommandButton.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/Platform.h"

namespace bh {

// The About window: what the program does, who made it, and three links.
class frmAbout final {
 public:
  explicit frmAbout(Platform& platform);
  ~frmAbout();
  frmAbout(const frmAbout&) = delete;
  frmAbout& operator=(const frmAbout&) = delete;

  void lblQuarn_Click();
  void lblQuarnEmail_Click();
  void lblNRV_Click();
  void cmdOkay_Click();
  // Opens address with the user's default program; returns the shell's value, above 32
  // on success. Shows nothing of its own.
  int32_t HyperJump(const Text& address);

  Form window;
  Label lblQuarn;
  Label lblQuarnEmail;
  Label lblNRV;
  CommandButton cmdOkay;

 private:
  Platform& platform_;
};

}  // namespace bh
