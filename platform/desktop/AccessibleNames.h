#pragma once
// What a screen reader is told about each control of a window, for both toolkits: a
// frame's caption names the group, not each box in it.
#include <optional>
#include <string>

#include "platform/Text.h"
#include "platform/controls/FormDesign.h"

namespace bh {

enum class AccessibleRole {
  Text,          // a text box the user types into
  ReadOnlyText,  // a text box only the program writes
  PushButton,
  CheckBox,
  Grouping,  // a frame
  Label,
  Link,
  Picture,
};

struct AccessibleControl {
  AccessibleRole role;
  // Empty: the toolkit's own name from the caption as shown (it follows a changed
  // caption, such as Start turning into Stop).
  Text name;
  // The context help's text, when the control has a topic.
  Text description;
};

// In the chosen language. Nothing for a control that has no place in the window.
std::optional<AccessibleControl> AccessibleFor(const ControlDesign& control);
// The name a caption gives: without its access-key mark.
Text AccessibleCaption(const Text& caption);

}  // namespace bh
