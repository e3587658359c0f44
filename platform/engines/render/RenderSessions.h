#pragma once
#include <map>
#include <string>

#include "platform/engines/render/DevToolsChannel.h"

namespace bh {

// The render's page and every session the browser attaches to it: frames of other sites
// and workers, each set up as the page's own session is, and the script worlds of each
// frame. Pop-ups and any other page are closed as they appear.
class RenderSessions {
 public:
  using Json = DevToolsChannel::Json;
  using Time = DevToolsChannel::Time;
  struct Session {
    std::string frame;                // the frame at its root
    std::map<std::string, int> page;  // the page's own world, by frame
    std::map<std::string, int> ours;  // our world, by frame
  };
  // The name of the isolated world the text is read in.
  static constexpr char kWorld[] = "brownhorn";

  explicit RenderSessions(DevToolsChannel& channel) : channel_(channel) {}

  // Opens a blank page and sets it up; each session gets userAgent unless it is empty.
  // Throws Broken when the browser gives no page.
  void open(std::string userAgent, Time deadline);
  // Best effort: a browser that is gone has no page to close.
  void close();
  // Takes the target and context events; false for any other.
  bool handle(const std::string& method, const std::string& session, const Json& params);

  const std::string& target() const { return target_; }  // the page's, and its main frame's
  const std::string& main() const { return main_; }      // the page's own session
  std::map<std::string, Session>& all() { return sessions_; }

 private:
  void setUp(const std::string& session);
  void attached(const Json& params);

  DevToolsChannel& channel_;
  std::map<std::string, Session> sessions_;
  std::string target_, main_, userAgent_;
};

}  // namespace bh
