#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engines/render/DevToolsChannel.h"
#include "platform/engines/render/RenderSessions.h"

namespace bh {

struct FrameDocument;

// The displayed text of the page: each frame's, read in our own world of that frame, with
// the text of the frames it holds, shadow trees and object documents in their places. A
// frame that cannot be read keeps the text it last gave.
class FrameText {
 public:
  using Time = DevToolsChannel::Time;
  // Asked of the address of the page's document as read; false stops the reading.
  using Stays = std::function<bool(const std::string& documentUrl)>;

  FrameText(DevToolsChannel& channel, RenderSessions& sessions, std::size_t textLimit)
      : channel_(channel), sessions_(sessions), textLimit_(textLimit) {}

  // Reads every frame of every session; the page's text, UTF-8, at most about three times
  // the limit in bytes. nullopt when stays said no.
  std::optional<std::string> read(Time deadline, const Stays& stays);

 private:
  std::optional<std::string> frameText(const std::string& session, RenderSessions::Session& s,
                                       const std::string& frame, const FrameDocument& contents,
                                       Time deadline);
  void assemble(const std::string& frame, std::string& out, int depth);

  DevToolsChannel& channel_;
  RenderSessions& sessions_;
  std::size_t textLimit_;
  std::map<std::string, std::vector<std::string>> frames_;  // the frames each frame holds
  std::map<std::string, std::string> texts_;                // the last text of each frame
};

}  // namespace bh
