#include "platform/desktop/AccessibleNames.h"

#include <string_view>

#include "platform/Catalogue.h"
#include "platform/desktop/AccessKeys.h"
#include "platform/desktop/HelpTopics.h"

namespace bh {

namespace {

// Text boxes take their names from here: their frames' captions name a group, and the
// fourteen code boxes share one frame.
struct NamedBox {
  std::string_view control;  // an array's name names each of its boxes, by number from 1
  const char16_t* name;
  AccessibleRole role;
};

constexpr NamedBox kBoxes[] = {
    {"txtURL", ForTranslation(u"URL of HLU blackout information web page"), AccessibleRole::Text},
    {"txtGroup", ForTranslation(u"Circuit code "), AccessibleRole::Text},
    {"txtStatus", ForTranslation(u"Connection and Check status"), AccessibleRole::ReadOnlyText},
    {"txtNetSend", ForTranslation(u"Net Send message"), AccessibleRole::Text},
};

std::optional<AccessibleControl> Box(const ControlDesign& control) {
  const std::string_view name = control.name;
  const auto open = name.find('(');
  const std::string_view base = name.substr(0, open);
  for (const auto& row : kBoxes) {
    if (row.control != base) continue;
    Text text = Tr(row.name);
    if (open != std::string_view::npos) {
      const int index = std::stoi(std::string(name.substr(open + 1)));
      for (char c : std::to_string(index + 1)) text += static_cast<char16_t>(c);
    }
    return AccessibleControl{row.role, text, {}};
  }
  // A box of no table's stays unnamed, which the accessibility test catches: its own text
  // would change as it is typed into.
  return AccessibleControl{AccessibleRole::Text, {}, {}};
}

}  // namespace

Text AccessibleCaption(const Text& caption) { return WithoutAccessKey(caption); }

std::optional<AccessibleControl> AccessibleFor(const ControlDesign& control) {
  std::optional<AccessibleControl> result;
  switch (control.kind) {
    case ControlKind::TextBox:
      result = Box(control);
      break;
    case ControlKind::CommandButton:
      result = AccessibleControl{AccessibleRole::PushButton, {}, {}};
      break;
    case ControlKind::CheckBox:
      result = AccessibleControl{AccessibleRole::CheckBox, {}, {}};
      break;
    case ControlKind::Frame:
      result = AccessibleControl{AccessibleRole::Grouping, {}, {}};
      break;
    case ControlKind::Label:
      result = AccessibleControl{AccessibleRole::Label, {}, {}};
      break;
    case ControlKind::LinkLabel:
      result = AccessibleControl{AccessibleRole::Link, {}, {}};
      break;
    case ControlKind::Picture:
      result = AccessibleControl{AccessibleRole::Picture, u"Brownhorn", {}};
      break;
    case ControlKind::Line:
    case ControlKind::Timer:
    case ControlKind::PageEngine:
    case ControlKind::TrayIcon:
      return std::nullopt;
  }
  if (control.helpTopic != 0) result->description = HelpTopicText(control.helpTopic);
  return result;
}

}  // namespace bh
