/*
 * Ties a label to its STATIC window: refresh carries caption and enabled state to the window,
 * command carries clicks back, and both do nothing when there is no model.
 */
#include "platform/win32/Win32LinkPeer.h"

#include "platform/win32/Win32Text.h"

namespace bh {

Win32LinkPeer::Win32LinkPeer(Label& label, HWND widget) : Win32ControlPeer(label, widget) {
  refresh();
}

void Win32LinkPeer::command(WORD code) {
  if (code != STN_CLICKED) return;
  if (auto* label = model<Label>()) label->userClick();
}

void Win32LinkPeer::refresh() {
  const auto* label = model<Label>();
  if (label == nullptr) return;
  // Unchanged text is not set again, which spares a repaint.
  if (WindowText(window_) != label->caption()) SetWindowTextW(window_, Wide(label->caption()));
  EnableWindow(window_, label->enabled());
}

}  // namespace bh
