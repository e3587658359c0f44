/*
 * Turns a form design's twips into pixel rectangles and a focus order, computed afresh on every
 * call. Container-relative rectangles are the base: client positions add up the containers'
 * offsets, and clearOfLinks trims that result. The design is held by reference, so it must outlive
 * the layout.
 */
#include "platform/desktop/DesignLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bh {

int DesignLayout::ToPixels(int twips) {
  // Rounds to the nearest pixel: 22 twips give 1, 23 give 2.
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

PixelRect DesignLayout::clientArea() const {
  return {0, 0, ToPixels(design_.clientWidth), ToPixels(design_.clientHeight)};
}

PixelRect DesignLayout::inContainer(const ControlDesign& c) const {
  if (c.kind == ControlKind::Line) {
    // A line's "width" and "height" are its far end point.
    const int x1 = ToPixels(c.left), y1 = ToPixels(c.top);
    const int x2 = ToPixels(c.width), y2 = ToPixels(c.height);
    // Both end points belong to the line, hence the + 1: 0 to 150 twips spans 11 pixels, and a
    // level line is still 1 high.
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
  }
  return {ToPixels(c.left), ToPixels(c.top), ToPixels(c.width), ToPixels(c.height)};
}

PixelRect DesignLayout::inClient(const std::string& name) const {
  const ControlDesign* c = design_.find(name);
  if (c == nullptr) throw std::invalid_argument("no control " + name);
  PixelRect r = inContainer(*c);
  // Climbs until a container name matches no control, as the empty name of the client area
  // normally does; containers must therefore not form a loop.
  for (const ControlDesign* outer = design_.find(c->container); outer != nullptr;
       outer = design_.find(outer->container)) {
    const PixelRect o = inContainer(*outer);
    r.x += o.x;
    r.y += o.y;
  }
  return r;
}

PixelRect DesignLayout::clearOfLinks(const std::string& name) const {
  PixelRect r = inClient(name);
  // Cannot be null, since inClient has already thrown for an unknown name.
  const ControlDesign* c = design_.find(name);
  if (c->kind != ControlKind::Label) return r;
  for (const auto& link : design_.controls) {
    if (link.kind != ControlKind::LinkLabel) continue;
    const PixelRect l = inClient(link.name);
    const bool sameRow = l.y < r.bottom() && r.y < l.bottom();
    // Each cut moves r.right() left, so the leftmost overlapped link decides whatever the order: a
    // label at 10, 50 wide, with a link at 59 becomes 49 wide.
    if (sameRow && r.x < l.x && l.x < r.right()) r.width = l.x - r.x;
  }
  return r;
}

bool DesignLayout::TakesFocus(ControlKind kind) {
  return kind == ControlKind::TextBox || kind == ControlKind::CommandButton ||
         kind == ControlKind::CheckBox;
}

bool DesignLayout::HasPlace(ControlKind kind) {
  return kind != ControlKind::Timer && kind != ControlKind::TrayIcon;
}

std::vector<std::string> DesignLayout::tabOrder() const {
  std::vector<const ControlDesign*> focusable;
  for (const auto& c : design_.controls)
    if (TakesFocus(c.kind) && c.tabIndex >= 0) focusable.push_back(&c);
  // Stable, so controls with equal tab indexes keep their creation order.
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
  std::vector<std::string> names;
  for (const auto* c : focusable) names.push_back(c->name);
  return names;
}

}  // namespace bh
