#pragma once
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engines/render/BrowserLink.h"

namespace bh {

// A link that writes every protocol message it passes on to a file, one JSON object a
// line, in the order they passed, with the milliseconds since the render began:
//   {"ms":12,"sent":{"id":1,"method":"Target.createTarget",...}}
//   {"ms":40,"received":{"id":1,"result":{...}}}
// The scripted browser of the tests replays the same lines.
class TracedLink final : public BrowserLink {
 public:
  TracedLink(BrowserLink& inner, const std::string& path);

  bool send(const std::string& message) override;
  std::optional<std::string> receive(std::chrono::milliseconds timeout) override;
  bool alive() override { return inner_.alive(); }
  std::uint64_t memoryBytes() override { return inner_.memoryBytes(); }
  void close() override { inner_.close(); }

 private:
  void write(const char* direction, const std::string& message);

  BrowserLink& inner_;
  std::mutex mutex_;
  std::ofstream out_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The file BROWNHORN_RENDER_TRACE names, which each render writes anew; empty when unset.
std::string RenderTracePath();

}  // namespace bh
