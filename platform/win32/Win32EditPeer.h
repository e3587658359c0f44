#pragma once
#include "platform/controls/TextBox.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// A single- or multi-line EDIT. The user's edits go to the model; the model's writes
// come back, and the caret follows the model only when the model moved it.
class Win32EditPeer final : public Win32ControlPeer {
 public:
  Win32EditPeer(TextBox& box, HWND edit);
  void refresh() override;
  void command(WORD code) override;

 private:
  bool writing_ = false;
  bool inUserEdit_ = false;
  int32_t shownCaret_ = -1;
};

}  // namespace bh
