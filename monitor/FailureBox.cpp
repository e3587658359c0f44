#include "monitor/FailureBox.h"

#include <string>

namespace bh {

Text DecimalText(long long value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

void ShowFailureBox(MessageBoxes& boxes, const Text& label, const Failure& failure,
                    const Text& fileLine) {
  Text text = label + u"\r\n";
  if (!fileLine.empty()) text += fileLine + u"\r\n";
  text += DecimalText(failure.number()) + u" - " + failure.description();
  boxes.MsgBox(text, MsgButtons::Ok, MsgIcon::None, std::nullopt);
}

}  // namespace bh
