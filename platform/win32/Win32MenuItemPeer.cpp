#include "platform/win32/Win32MenuItemPeer.h"

#include "platform/Catalogue.h"
#include "platform/desktop/AccessKeys.h"
#include "platform/win32/Win32Text.h"

namespace bh {

Win32MenuItemPeer::Win32MenuItemPeer(MenuItem& item, HWND owner, HMENU parent, UINT position,
                                     bool keepAccessKey)
    : Win32ControlPeer(item, owner),
      parent_(parent),
      position_(position),
      keepAccessKey_(keepAccessKey) {
  refresh();
}

void Win32MenuItemPeer::command(WORD) {
  if (auto* item = model<MenuItem>()) item->userClick();
}

void Win32MenuItemPeer::refresh() {
  const auto* item = model<MenuItem>();
  if (item == nullptr) return;
  const Text shown = Tr(item->caption());
  Text caption = keepAccessKey_ ? shown : WithoutAccessKey(shown);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_STATE;
  info.dwTypeData = const_cast<wchar_t*>(Wide(caption));
  info.fState = (item->checked() ? MFS_CHECKED : MFS_UNCHECKED) |
                (item->enabled() ? MFS_ENABLED : MFS_DISABLED);
  SetMenuItemInfoW(parent_, position_, TRUE, &info);
  if (GetMenu(window_) == parent_) DrawMenuBar(window_);
}

}  // namespace bh
