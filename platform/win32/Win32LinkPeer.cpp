#include "platform/win32/Win32LinkPeer.h"

#include "platform/Catalogue.h"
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
  if (const Text shown = Tr(label->caption()); WindowText(window_) != shown)
    SetWindowTextW(window_, Wide(shown));
  EnableWindow(window_, label->enabled());
}

}  // namespace bh
