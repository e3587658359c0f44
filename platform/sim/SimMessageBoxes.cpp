#include "platform/sim/SimMessageBoxes.h"

#include "platform/AppInfo.h"
#include "platform/sim/Json.h"

namespace bh::sim {

MsgAnswer SimMessageBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                                  const std::optional<Text>& title) {
  MsgAnswer answer = MsgAnswer::Ok;
  std::vector<std::string> commands;
  if (buttons == MsgButtons::YesNo) {
    answer = MsgAnswer::Yes;
    if (!queue_.empty()) {
      answer = queue_.front().answer;
      commands = std::move(queue_.front().commands);
      queue_.pop_front();
    }
  }
  const char* answerName = answer == MsgAnswer::Ok ? "ok" : answer == MsgAnswer::Yes ? "yes" : "no";
  events_.emit(R"({"event":"msgbox","text":)" + JsonString(text) +
               ",\"title\":" + JsonString(title.value_or(app::kTitle)) + ",\"buttons\":\"" +
               (buttons == MsgButtons::Ok ? "ok" : "yesno") + "\",\"icon\":\"" +
               (icon == MsgIcon::None ? "none" : "critical") + "\",\"answer\":\"" + answerName +
               "\"}");
  if (!commands.empty() && runWhileOpen_) runWhileOpen_(commands);
  return answer;
}

std::optional<Text> SimMessageBoxes::InputBox(const Text& prompt, const Text& title,
                                              const Text& initial) {
  std::optional<Text> answer;
  if (!inputs_.empty()) {
    answer = std::move(inputs_.front());
    inputs_.pop_front();
  }
  events_.emit(R"({"event":"inputbox","prompt":)" + JsonString(prompt) +
               ",\"title\":" + JsonString(title) + ",\"text\":" + JsonString(initial) +
               ",\"answer\":" + (answer ? JsonString(*answer) : std::string("null")) + "}");
  return answer;
}

}  // namespace bh::sim
