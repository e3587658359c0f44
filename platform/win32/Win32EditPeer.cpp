#include "platform/win32/Win32EditPeer.h"

#include "platform/win32/Win32Accessibility.h"
#include "platform/win32/Win32Text.h"

namespace bh {

Win32EditPeer::Win32EditPeer(TextBox& box, HWND edit) : Win32ControlPeer(box, edit) { refresh(); }

void Win32EditPeer::command(WORD code) {
  auto* box = model<TextBox>();
  if (code != EN_CHANGE || box == nullptr || writing_) return;
  DWORD caret = 0;
  SendMessageW(window_, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  // The change handler may rewrite this very box; the control catches up once it is done.
  inUserEdit_ = true;
  box->userReplaceText(WindowText(window_), static_cast<int32_t>(caret));
  inUserEdit_ = false;
  refresh();
}

void Win32EditPeer::refresh() {
  const auto* box = model<TextBox>();
  if (box == nullptr || inUserEdit_) return;
  const bool replaced = WindowText(window_) != box->text();
  if (replaced) {
    writing_ = true;
    SetWindowTextW(window_, Wide(box->text()));
    writing_ = false;
    // The log is read-only: a screen reader hears its new lines.
    if ((GetWindowLongPtrW(window_, GWL_STYLE) & ES_READONLY) != 0) AnnounceChange(window_);
  }
  if (replaced || box->selStart() != shownCaret_) {
    shownCaret_ = box->selStart();
    SendMessageW(window_, EM_SETSEL, static_cast<WPARAM>(shownCaret_), shownCaret_);
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
  }
  enable(box->enabled());
}

}  // namespace bh
