// The Windows browser link against a real browser: the stand-in msedge.exe, started in its
// job, relays its DevTools pipe to a Linux chromium that with_chromium.py starts on a pipe of
// its own, so the link speaks the browser's own framing end to end.
#include "platform/engines/render/win32/Win32BrowserLink.h"
#include "tests/win32/ProcessProbes.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <thread>

namespace bh {
namespace {

using probes::Exists;
using probes::Here;
using probes::Running;

using nlohmann::json;
using std::chrono::milliseconds;

class Win32BrowserLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("BROWNHORN_STANDIN_PORT") == nullptr)
      GTEST_SKIP() << "run through with_chromium.py";
    launch_.program = Here() + L"\\browser\\msedge.exe";
    launch_.switches = {L"--headless=new",
                        L"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"};
    std::string problem;
    link_ = Win32BrowserLink::Launch(launch_, nullptr, problem);
    ASSERT_TRUE(link_) << problem;
  }

  // The answer to one command, the events before it passed over.
  json call(const std::string& method, json params = json::object(),
            const std::string& session = {}) {
    json message = {{"id", ++id_}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) message["sessionId"] = session;
    EXPECT_TRUE(link_->send(message.dump()));
    for (int i = 0; i < 1000; ++i) {
      const auto text = link_->receive(milliseconds(10000));
      if (!text) break;
      json answer = json::parse(*text);
      if (answer.value("id", 0) == id_) return answer;
    }
    ADD_FAILURE() << method << ": no answer";
    return json();
  }

  BrowserLaunch launch_;
  std::unique_ptr<Win32BrowserLink> link_;
  int id_ = 0;
};

TEST_F(Win32BrowserLinkTest, CommandsGetTheirAnswersLongOnesInOnePiece) {
  EXPECT_TRUE(link_->alive());
  EXPECT_GT(link_->memoryBytes(), 0u);
  const json version = call("Browser.getVersion");
  EXPECT_NE(version["result"].value("product", "").find("Chrome"), std::string::npos)
      << version.dump();
  const std::string target =
      call("Target.createTarget", {{"url", "about:blank"}})["result"]["targetId"];
  const std::string session = call(
      "Target.attachToTarget", {{"targetId", target}, {"flatten", true}})["result"]["sessionId"];
  // Far more than one read of the pipe: the pieces make one message.
  const json big =
      call("Runtime.evaluate", {{"expression", "'x'.repeat(3000000) + 'end'"}}, session);
  const std::string value = big["result"]["result"].value("value", "");
  EXPECT_EQ(value.size(), 3000003u);
  EXPECT_EQ(value.substr(value.size() - 3), "end");
  call("Target.closeTarget", {{"targetId", target}});
}

TEST_F(Win32BrowserLinkTest, CloseFromAnotherThreadEndsAWaitingReceiveAndEverythingItStarted) {
  const DWORD pid = link_->processId();
  const std::wstring profile = link_->profile();
  ASSERT_TRUE(Running(pid));
  std::thread closer([&] {
    Sleep(300);
    link_->close();
  });
  const DWORD start = GetTickCount();
  EXPECT_FALSE(link_->receive(milliseconds(20000)));
  const DWORD waited = GetTickCount() - start;
  closer.join();
  EXPECT_LT(waited, 5000u);
  EXPECT_FALSE(link_->alive());
  EXPECT_FALSE(link_->send("{\"id\":1,\"method\":\"Browser.getVersion\"}"));
  EXPECT_FALSE(Running(pid));
  EXPECT_FALSE(Exists(profile));
  link_->close();
}

}  // namespace
}  // namespace bh
