// The Windows renderer's threading, with a made-up browser and render: the result comes
// on the thread that started the render, through its messages, and a stopped render
// closes its browser on its own thread and never reports.
#include "platform/engines/render/win32/Win32Renderer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/engines/render/RenderWorkers.h"

namespace bh {
namespace {

using std::chrono::milliseconds;

// Holds every close that starts while held, as a browser slow to die does.
struct CloseGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  int waiting = 0;
  void pass() {
    std::unique_lock lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return !held; });
    --waiting;
  }
  void hold() {
    std::lock_guard lock(mutex);
    held = true;
  }
  void release() {
    std::lock_guard lock(mutex);
    held = false;
    changed.notify_all();
  }
  bool someoneWaits(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return waiting > 0; });
  }
};

class FakeLink final : public BrowserLink {
 public:
  FakeLink(std::atomic<int>& closed, CloseGate& gate) : closed_(closed), gate_(gate) {}
  bool send(const std::string&) override { return !isClosed(); }
  std::optional<std::string> receive(milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return shut_; });
    return std::nullopt;
  }
  bool alive() override { return !isClosed(); }
  std::uint64_t memoryBytes() override { return 0; }
  void close() override {
    {
      std::lock_guard lock(mutex_);
      if (shut_) return;
      shut_ = true;
      changed_.notify_all();
    }
    gate_.pass();
    ++closed_;
  }

 private:
  bool isClosed() {
    std::lock_guard lock(mutex_);
    return shut_;
  }
  std::atomic<int>& closed_;
  CloseGate& gate_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool shut_ = false;
};

class Win32RendererTest : public testing::Test {
 protected:
  // No render thread may outlast the fixture it reports to.
  void TearDown() override {
    gate_.release();
    EXPECT_TRUE(RenderWorkers::WaitIdle(RenderWorkers::kExitWait));
  }

  Win32Renderer::Launcher launcher() {
    return [this](const Win32Renderer::Stopped&,
                  std::string& problem) -> std::unique_ptr<BrowserLink> {
      ++launched_;
      if (!launchProblem_.empty()) {
        problem = launchProblem_;
        return nullptr;
      }
      return std::make_unique<FakeLink>(closed_, gate_);
    };
  }

  // Waits for the browser to go, or for a stop: as the core does.
  static Win32Renderer::Render hanging() {
    return [](BrowserLink& link, const std::string&, const CodeTest&,
              const Win32Renderer::Stopped& stopped) {
      while (!stopped() && link.alive()) link.receive(milliseconds(250));
      RenderResult result;
      result.problem = "stopped";
      return result;
    };
  }

  // Pumps this thread's messages for at most ms, or until done.
  void pump(
      DWORD ms, const std::function<bool()>& done = [] { return false; }) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done() && GetTickCount() - start < ms) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }

  std::atomic<int> launched_{0};
  std::atomic<int> closed_{0};
  CloseGate gate_;
  std::string launchProblem_;
};

TEST_F(Win32RendererTest, TheResultComesLaterOnTheStartingThreadAndTheBrowserIsClosed) {
  std::atomic<DWORD> renderThread{0};
  Win32Renderer renderer(launcher(), [&](BrowserLink&, const std::string& url,
                                         const CodeTest& showsCode, const Win32Renderer::Stopped&) {
    renderThread = GetCurrentThreadId();
    RenderResult result;
    result.done = true;
    result.url = url;
    result.text = showsCode && showsCode(u"B7") ? u"B7" : u"no code";
    result.ended = bh::RenderEnd::Code;
    return result;
  });
  std::optional<RenderResult> got;
  DWORD doneThread = 0;
  renderer.start(
      u"http://127.0.0.1/\u00e9", [](const Text& shown) { return shown == u"B7"; },
      [&](RenderResult r) {
        doneThread = GetCurrentThreadId();
        got = std::move(r);
      });
  EXPECT_TRUE(renderer.running());
  // Not from inside start, even when the render is over by then.
  Sleep(100);
  EXPECT_FALSE(got);
  pump(5000, [&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_FALSE(renderer.running());
  EXPECT_EQ(doneThread, GetCurrentThreadId());
  EXPECT_NE(renderThread.load(), GetCurrentThreadId());
  EXPECT_TRUE(got->done);
  EXPECT_EQ(got->url, "http://127.0.0.1/\xc3\xa9");
  EXPECT_EQ(got->text, u"B7");
  ASSERT_TRUE(RenderWorkers::WaitIdle(RenderWorkers::kExitWait));
  EXPECT_EQ(closed_, 1);
}

TEST_F(Win32RendererTest, ABrowserThatCannotBeStartedEndsTheRenderWithItsReason) {
  launchProblem_ = "no browser found";
  int renders = 0;
  Win32Renderer renderer(launcher(), [&](BrowserLink&, const std::string&, const CodeTest&,
                                         const Win32Renderer::Stopped&) {
    ++renders;
    return RenderResult{};
  });
  std::optional<RenderResult> got;
  renderer.start(u"http://127.0.0.1/", nullptr, [&](RenderResult r) { got = std::move(r); });
  pump(5000, [&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->done);
  EXPECT_EQ(got->problem, "no browser found");
  EXPECT_EQ(renders, 0);
}

TEST_F(Win32RendererTest, AnAddressThatIsRefusedStartsNoBrowser) {
  Win32Renderer renderer(launcher(), hanging(),
                         [](const std::string& url) -> std::optional<RenderResult> {
                           if (url.rfind("http", 0) == 0) return std::nullopt;
                           RenderResult refused;
                           refused.done = true;
                           refused.ended = bh::RenderEnd::Failed;
                           return refused;
                         });
  std::optional<RenderResult> got;
  renderer.start(u"file:///etc/passwd", nullptr, [&](RenderResult r) { got = std::move(r); });
  pump(5000, [&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->ended, bh::RenderEnd::Failed);
  EXPECT_EQ(launched_, 0);
}

// Stop leaves the browser's end to the render's thread: a browser slow to die holds up
// neither Stop nor a new render, and a start at once after is the one that reports.
TEST_F(Win32RendererTest, StopReturnsWhileTheBrowserStillClosesAndTheStoppedRenderNeverReports) {
  Win32Renderer renderer(launcher(), hanging());
  int reports = 0;
  renderer.start(u"http://127.0.0.1/", nullptr, [&](RenderResult) { ++reports; });
  pump(300);
  ASSERT_EQ(launched_, 1);
  gate_.hold();
  renderer.stop();
  EXPECT_FALSE(renderer.running());
  ASSERT_TRUE(gate_.someoneWaits(std::chrono::seconds(5)));
  EXPECT_EQ(closed_, 0);  // returned with the close still under way
  gate_.release();
  ASSERT_TRUE(RenderWorkers::WaitIdle(RenderWorkers::kExitWait));
  EXPECT_EQ(closed_, 1);
  pump(300);
  EXPECT_EQ(reports, 0);
  renderer.stop();
}

TEST_F(Win32RendererTest, AStartDuringARenderReplacesItAndOnlyTheNewOneReports) {
  std::atomic<int> renders{0};
  auto hang = hanging();
  Win32Renderer renderer(launcher(),
                         [&](BrowserLink& link, const std::string& url, const CodeTest& showsCode,
                             const Win32Renderer::Stopped& stopped) {
                           if (++renders == 1) return hang(link, url, showsCode, stopped);
                           RenderResult result;
                           result.done = true;
                           result.url = url;
                           return result;
                         });
  std::vector<std::string> reports;
  renderer.start(u"http://127.0.0.1/first", nullptr,
                 [&](RenderResult r) { reports.push_back("first " + r.url); });
  pump(300);
  renderer.start(u"http://127.0.0.1/second", nullptr,
                 [&](RenderResult r) { reports.push_back(r.url); });
  pump(5000, [&] { return !reports.empty(); });
  ASSERT_TRUE(RenderWorkers::WaitIdle(RenderWorkers::kExitWait));
  pump(300);
  EXPECT_EQ(reports, std::vector<std::string>{"http://127.0.0.1/second"});
  EXPECT_EQ(closed_, 2);
}

// As the program ends: the renderer goes at once, stopped first or not, and its render's
// thread still closes the browser, reporting to nothing.
TEST_F(Win32RendererTest, DestroyedMidRenderItsBrowserIsStillClosed) {
  for (const bool stopFirst : {true, false}) {
    SCOPED_TRACE(stopFirst ? "stopped, then destroyed" : "destroyed");
    closed_ = 0;
    {
      Win32Renderer renderer(launcher(), hanging());
      renderer.start(u"http://127.0.0.1/", nullptr,
                     [](RenderResult) { ADD_FAILURE() << "reported"; });
      pump(300);
      if (stopFirst) renderer.stop();
    }
    ASSERT_TRUE(RenderWorkers::WaitIdle(RenderWorkers::kExitWait));
    EXPECT_EQ(closed_, 1);
    pump(300);
  }
}

}  // namespace
}  // namespace bh
