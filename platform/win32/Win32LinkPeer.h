#pragma once
#include "platform/controls/Label.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// A link label: a STATIC that reports clicks; its window shows the hand over it.
class Win32LinkPeer final : public Win32ControlPeer {
 public:
  Win32LinkPeer(Label& label, HWND widget);
  void refresh() override;
  void command(WORD code) override;
};

}  // namespace bh
