#include "platform/win32/Win32ButtonPeer.h"

#include "platform/Catalogue.h"
#include "platform/win32/Win32Accessibility.h"
#include "platform/desktop/DisabledCaption.h"
#include "platform/win32/Win32Text.h"

namespace bh {

Win32ButtonPeer::Win32ButtonPeer(CommandButton& button, HWND widget, bool ownerDrawn)
    : Win32ControlPeer(button, widget), ownerDrawn_(ownerDrawn) {
  refresh();
}

Win32ButtonPeer::~Win32ButtonPeer() {
  if (face_ != nullptr) DeleteObject(face_);
}

void Win32ButtonPeer::command(WORD code) {
  if (code != BN_CLICKED) return;
  if (auto* b = model<CommandButton>()) b->userClick();
}

void Win32ButtonPeer::refresh() {
  const auto* button = model<CommandButton>();
  if (button == nullptr) return;
  if (const Text shown = Tr(button->caption()); WindowText(window_) != shown)
    SetWindowTextW(window_, Wide(shown));
  enable(button->enabled());
  if (ownerDrawn_ && button->backColor() != shownColor_) {
    shownColor_ = button->backColor();
    if (face_ != nullptr) DeleteObject(face_);
    face_ = CreateSolidBrush(static_cast<COLORREF>(shownColor_));
    InvalidateRect(window_, nullptr, TRUE);
  }
}

bool Win32ButtonPeer::draw(const DRAWITEMSTRUCT& item) {
  if (!ownerDrawn_ || face_ == nullptr) return false;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &r, SystemHighContrast() ? GetSysColorBrush(COLOR_BTNFACE) : face_);
  DrawEdge(item.hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const Text caption = WindowText(window_);
  SetBkMode(item.hDC, TRANSPARENT);
  RECT text = r;
  if (pressed) OffsetRect(&text, 1, 1);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if ((item.itemState & ODS_NOACCEL) != 0) format |= DT_HIDEPREFIX;
  const COLORREF enabled = GetSysColor(COLOR_BTNTEXT);
  SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) != 0
                             ? DisabledCaptionColor(static_cast<uint32_t>(shownColor_), enabled)
                             : enabled);
  DrawTextW(item.hDC, Wide(caption), -1, &text, format);
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    InflateRect(&r, -4, -4);
    DrawFocusRect(item.hDC, &r);
  }
  return true;
}

}  // namespace bh
