#pragma once
#include "platform/controls/CommandButton.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// A push button; one with a face colour of its own is drawn here, since a themed
// button ignores every colour it is given.
class Win32ButtonPeer final : public Win32ControlPeer {
 public:
  Win32ButtonPeer(CommandButton& button, HWND widget, bool ownerDrawn);
  ~Win32ButtonPeer() override;
  void refresh() override;
  void command(WORD code) override;
  bool draw(const DRAWITEMSTRUCT& item) override;

 private:
  bool ownerDrawn_;
  HBRUSH face_ = nullptr;
  uint32_t shownColor_ = 0xFFFFFFFF;
};

}  // namespace bh
