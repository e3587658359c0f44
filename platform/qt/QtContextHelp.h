#pragma once

class QWidget;

namespace bh {

// F1 on a control with a help topic shows that topic's text beside it; Shift+F1
// and What's This show the same text.
class QtContextHelp final {
 public:
  static constexpr const char* kTopicProperty = "brownhornHelpTopic";
  static void Install(QWidget& window);
};

}  // namespace bh
