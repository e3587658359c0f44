#include "platform/win32/Win32CheckBoxPeer.h"

namespace bh {

Win32CheckBoxPeer::Win32CheckBoxPeer(CheckBox& box, HWND widget) : Win32ControlPeer(box, widget) {
  refresh();
}

void Win32CheckBoxPeer::command(WORD code) {
  if (code != BN_CLICKED) return;
  if (auto* box = model<CheckBox>()) box->userClick();
  refresh();
}

void Win32CheckBoxPeer::refresh() {
  const auto* box = model<CheckBox>();
  if (box == nullptr) return;
  SendMessageW(window_, BM_SETCHECK,
               box->value() == CheckBox::kChecked ? BST_CHECKED : BST_UNCHECKED, 0);
  EnableWindow(window_, box->enabled());
}

}  // namespace bh
