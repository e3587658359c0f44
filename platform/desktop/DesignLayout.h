#pragma once
// Where each control of a window design stands, in device-independent pixels (96 dpi);
// the toolkit scales these with the screen.
#include <string>
#include <vector>

#include "platform/controls/FormDesign.h"

namespace bh {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool operator==(const PixelRect&) const = default;
};

class DesignLayout final {
 public:
  explicit DesignLayout(const FormDesign& design) : design_(design) {}

  static int ToPixels(int twips);
  PixelRect clientArea() const;
  // Relative to the control's container: the client area or its frame's outer corner.
  PixelRect inContainer(const ControlDesign& control) const;
  // Relative to the client area, through every enclosing frame.
  PixelRect inClient(const std::string& name) const;
  // inClient, but a plain label that reaches into a link to its right ends where the
  // link begins: a toolkit whose labels paint their ground would hide the link's first
  // letter under it (the About window's outage label overlaps its link by a pixel).
  PixelRect clearOfLinks(const std::string& name) const;
  // The controls that take the focus, first to last.
  std::vector<std::string> tabOrder() const;
  static bool TakesFocus(ControlKind kind);
  // Placed controls: everything but the timer and the tray icon.
  static bool HasPlace(ControlKind kind);

 private:
  const FormDesign& design_;
};

}  // namespace bh
