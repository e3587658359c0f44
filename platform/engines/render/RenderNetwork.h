#pragma once
#include <string>

#include "platform/engines/render/DevToolsChannel.h"
#include "platform/engines/render/SettleRule.h"

namespace bh {

// What the network and the main frame's navigations tell of a render: every request as it
// starts, answers and ends, fed to the settle rule; the main document's status, address
// and failure; and whether the page has left for another host or off the web.
class RenderNetwork {
 public:
  using Json = DevToolsChannel::Json;

  // target: the page's main frame; main: its session.
  RenderNetwork(DevToolsChannel& channel, SettleRule& settle, std::string target, std::string main)
      : channel_(channel), settle_(settle), target_(std::move(target)), main_(std::move(main)) {}

  // The navigation's loader, as Page.navigate gave it (may be empty).
  void navigating(std::string loader) { loader_ = std::move(loader); }
  // Takes the network events of every session; false for any other.
  bool handle(const std::string& method, const std::string& session, const Json& params);
  // Takes the navigation events of the page's own session; false for any other.
  bool pageEvent(const std::string& method, const Json& params);
  // The document read is of another host than the page's.
  void documentRead(const std::string& documentUrl);

  bool committed() const { return committed_; }  // the page's document replaced the blank one
  int status() const { return status_; }         // 0 until the main document answered
  const std::string& url() const { return url_; }
  // Why the main document failed to load while it had not answered; empty otherwise.
  const std::string& mainError() const { return mainError_; }
  // Why the render ends because the page left; empty while it stays.
  const std::string& left() const { return left_; }

 private:
  void request(const std::string& method, const std::string& session, const Json& params);

  DevToolsChannel& channel_;
  SettleRule& settle_;
  std::string target_, main_;
  std::string loader_;  // the navigation's
  std::string host_;    // its document's host and port
  std::string mainRequest_, mainError_, url_, left_;
  bool committed_ = false;
  int status_ = 0;
};

}  // namespace bh
