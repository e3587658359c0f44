#pragma once
// Boxes nobody sees: each one is written to the log as one line and answered at once,
// No to a question (there is nobody to open a page for), OK to the rest.
#include <functional>

#include "platform/MessageBoxes.h"

namespace bh {

// The answer a box gets when nobody is there to choose.
MsgAnswer HeadlessAnswer(MsgButtons buttons);
// The box as one log line: its title, its lines joined, and the answer it got.
Text HeadlessBoxLine(const Text& text, const std::optional<Text>& title, MsgAnswer answer);

class HeadlessMessageBoxes final : public MessageBoxes {
 public:
  using LineSink = std::function<void(const Text& line)>;
  explicit HeadlessMessageBoxes(LineSink line) : line_(std::move(line)) {}

  MsgAnswer MsgBox(const Text& text, MsgButtons buttons, MsgIcon icon,
                   const std::optional<Text>& title) override;

 private:
  LineSink line_;
};

}  // namespace bh
