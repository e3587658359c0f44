#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/sim/SimEvents.h"

namespace bh::sim {

// Yes/No boxes take their answers from a queue (Yes when it is empty); a queued answer
// may carry commands that run while its box is open, as events the toolkit would
// deliver meanwhile.
class SimMessageBoxes final : public MessageBoxes {
 public:
  using RunWhileOpen = std::function<void(const std::vector<std::string>& commands)>;

  SimMessageBoxes(SimEvents& events, RunWhileOpen runWhileOpen)
      : events_(events), runWhileOpen_(std::move(runWhileOpen)) {}

  void queueAnswer(MsgAnswer answer, std::vector<std::string> commandsWhileOpen = {}) {
    queue_.push_back({answer, std::move(commandsWhileOpen)});
  }

  MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                   const std::optional<Text>& title) override;

  // The next input box's answer: a text for OK, nullopt for Cancel. An empty queue cancels.
  void queueInput(std::optional<Text> answer) { inputs_.push_back(std::move(answer)); }
  std::optional<Text> InputBox(const Text& prompt, const Text& title, const Text& initial) override;

 private:
  struct Queued {
    MsgAnswer answer;
    std::vector<std::string> commands;
  };
  SimEvents& events_;
  RunWhileOpen runWhileOpen_;
  std::deque<Queued> queue_;
  std::deque<std::optional<Text>> inputs_;
};

}  // namespace bh::sim
