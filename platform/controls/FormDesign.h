#pragma once
// A window's design as data, read like a form file: every control's kind, container,
// place, size, text, colours, font, tab place and help topic. Positions are twips
// from the top left corner of the container's inner area; colours are 0x00BBGGRR.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace bh {

enum class ControlKind {
  Frame,
  Label,
  LinkLabel,
  TextBox,
  CommandButton,
  CheckBox,
  Line,
  Picture,
  Timer,
  PageEngine,
  TrayIcon,
};

struct FontDesign {
  std::string family;
  double points = 8.25;
  bool bold = false;
};

struct ControlDesign {
  std::string name;  // with the array index: "txtGroup(3)"
  ControlKind kind;
  std::string container;  // empty: the window's client area
  // For a line: from (left, top) to (width, height) read as x2, y2.
  int32_t left = 0, top = 0, width = 0, height = 0;
  Text text;
  Text tag;
  std::optional<uint32_t> foreColor;
  std::optional<uint32_t> backColor;
  std::optional<FontDesign> font;
  bool multiLine = false;
  bool verticalScrollBar = false;
  int32_t tabIndex = -1;  // -1: takes no place in the tab order
  int32_t helpTopic = 0;  // 0: none
  bool enabled = true;
  bool checked = false;  // check box
  int32_t interval = 0;  // timer, milliseconds
  // A single-line box: Enter in it clicks this button while the button is enabled.
  std::string enterClicks;
};

struct MenuDesign {
  std::string name;    // "mnuInt(2)"
  std::string parent;  // empty for a menu of the bar
  Text caption;        // "-" is a separator line
  bool checked = false;
};

struct FormDesign {
  std::string name;
  Text caption;
  int32_t clientWidth = 0, clientHeight = 0;
  bool fixedBorder = true;
  bool showInTaskbar = false;
  bool minButton = false, maxButton = false;
  std::vector<ControlDesign> controls;  // in creation order
  std::vector<MenuDesign> menus;        // in menu order

  const ControlDesign* find(const std::string& controlName) const {
    for (const auto& c : controls)
      if (c.name == controlName) return &c;
    return nullptr;
  }
};

constexpr int32_t kTwipsPerPixel = 15;  // at 96 dpi

}  // namespace bh
