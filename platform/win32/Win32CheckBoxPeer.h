#pragma once
#include "platform/controls/CheckBox.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// A check box that does not check itself: the click goes to the model, which decides.
class Win32CheckBoxPeer final : public Win32ControlPeer {
 public:
  Win32CheckBoxPeer(CheckBox& box, HWND widget);
  void refresh() override;
  void command(WORD code) override;
};

}  // namespace bh
