#pragma once
#include "platform/controls/MenuItem.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// A menu title or item, found by its place in its parent menu.
class Win32MenuItemPeer final : public Win32ControlPeer {
 public:
  Win32MenuItemPeer(MenuItem& item, HWND owner, HMENU parent, UINT position, bool keepAccessKey);
  void refresh() override;
  void command(WORD code) override;

 private:
  HMENU parent_;
  UINT position_;
  bool keepAccessKey_;
};

}  // namespace bh
