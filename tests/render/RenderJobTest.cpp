// The job every platform's render worker runs: what starts a browser, and that the browser
// is always closed, after the platform has had its say on a render that was not done.
#include "platform/engines/render/RenderJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bh::BrowserLink;
using bh::RenderResult;

class LoggedLink final : public BrowserLink {
 public:
  explicit LoggedLink(std::vector<std::string>& log) : log_(log) {}
  bool send(const std::string&) override { return true; }
  std::optional<std::string> receive(std::chrono::milliseconds) override { return {}; }
  bool alive() override { return !closed_; }
  std::uint64_t memoryBytes() override { return 0; }
  void close() override {
    closed_ = true;
    log_.push_back("close");
  }

 private:
  std::vector<std::string>& log_;
  bool closed_ = false;
};

TEST(RenderJobTest, ABrowserIsStartedOnlyForAWebAddressAndAlwaysClosed) {
  struct Case {
    const char* url;
    bool launches;  // the launch gives a browser
    bool done;      // the render in it was done
    std::vector<std::string> log;
    const char* problem;
  } cases[] = {
      {"file:///etc/passwd", true, true, {}, ""},
      {"HTTP://127.0.0.1/", false, true, {"launch"}, "no browser"},
      {"http://127.0.0.1/", true, true, {"launch", "running", "render", "stopped", "close"}, ""},
      // Asked while the browser is there: it may say it went over its memory bound.
      {"https://127.0.0.1/",
       true,
       false,
       {"launch", "running", "render", "explain alive", "stopped", "close"},
       "explained"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> log;
    bh::RenderJob job;
    job.url = c.url;
    job.launch = [&](std::string& problem) -> std::unique_ptr<BrowserLink> {
      log.push_back("launch");
      if (!c.launches) problem = "no browser";
      return c.launches ? std::make_unique<LoggedLink>(log) : nullptr;
    };
    job.render = [&](BrowserLink&) {
      log.push_back("render");
      RenderResult result;
      result.done = c.done;
      return result;
    };
    job.running = [&](BrowserLink* link) { log.push_back(link ? "running" : "stopped"); };
    job.explain = [&](BrowserLink& link, RenderResult& result) {
      log.push_back(link.alive() ? "explain alive" : "explain closed");
      result.problem = "explained";
    };
    const RenderResult result = bh::RunRenderJob(job);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(result.problem, c.problem);
    if (c.log.empty()) {
      EXPECT_TRUE(result.done);
      EXPECT_EQ(result.ended, bh::RenderEnd::Failed);
    }
  }
}

}  // namespace
