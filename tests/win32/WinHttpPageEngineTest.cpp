#include "platform/win32/WinHttpPageEngine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "monitor/PageVerdict.h"
#include "platform/Failure.h"
#include "platform/html/PageTextDocument.h"
#include "tests/engine/PageCases.h"

namespace {

using bh::VerdictOutcome;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bh::Text ToText(const std::string& s) { return bh::Text(s.begin(), s.end()); }

class WinHttpPageEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Env("BROWNHORN_PAGE_SERVER_PORT").empty()) GTEST_SKIP() << "run through with_page_server.py";
  }

  // Pumps the thread's messages until the load ends; false when it never ends.
  bool load(const std::string& url, DWORD waitMs = 20000) {
    completions_ = 0;
    engine_.DownloadComplete = [&] { ++completions_; };
    engine_.Navigate(ToText(url), bh::PageEngine::kNavNoHistory);
    EXPECT_TRUE(engine_.Busy());
    EXPECT_EQ(completions_, 0) << "the load ended inside Navigate";
    const DWORD start = GetTickCount();
    MSG msg;
    while (completions_ == 0 && GetTickCount() - start < waitMs) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    engine_.DownloadComplete = nullptr;
    return completions_ == 1 && !engine_.Busy();
  }

  bh::Verdict judge(std::vector<std::optional<bh::Text>> codes = {u"Q9", u"B7"}) {
    return bh::JudgePage(engine_, codes);
  }

  std::string text() {
    const auto* page = dynamic_cast<const bh::html::PageTextDocument*>(engine_.Document());
    return page != nullptr ? bh::ToUtf8(page->text()) : "<no text>";
  }

  static std::string url(const char* path) {
    return "http://127.0.0.1:" + Env("BROWNHORN_PAGE_SERVER_PORT") + path;
  }

  bh::WinHttpPageEngine engine_;
  int completions_ = 0;
};

// The same pages and verdicts as the Linux engine's.
TEST_F(WinHttpPageEngineTest, EachPageGetsItsVerdict) {
  for (const auto& c : PageCases()) {
    SCOPED_TRACE(c.path);
    // wine's WinHTTP asks for no compression, and the test server insists on it.
    if (std::string(c.path) == "/gzip" && !bh::WinHttpPageEngine::Decompresses()) continue;
    ASSERT_TRUE(load(url(c.path)));
    const auto verdict = judge(c.codes);
    EXPECT_EQ(verdict.outcome, c.outcome);
    EXPECT_EQ(verdict.box, c.box);
    EXPECT_NE(text().find(c.textHolds), std::string::npos) << text();
  }
}

TEST_F(WinHttpPageEngineTest, NoDocumentBeforeTheFirstLoad) {
  EXPECT_EQ(engine_.Document(), nullptr);
  EXPECT_FALSE(engine_.Busy());
  EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
}

TEST_F(WinHttpPageEngineTest, UnreachableServersAndBadAddressesGiveTheServerErrorDocument) {
  const std::string addresses[] = {"http://127.0.0.1:" + Env("BROWNHORN_CLOSED_PORT") + "/",
                                   "ftp://127.0.0.1/x", "http://", "",
                                   // Spoken to in TLS, the plain server fails the handshake.
                                   "https://127.0.0.1:" + Env("BROWNHORN_PAGE_SERVER_PORT") + "/outage"};
  for (const auto& address : addresses) {
    SCOPED_TRACE(address);
    ASSERT_TRUE(load(address));
    EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
    EXPECT_NE(text().find("Cannot find server or DNS Error"), std::string::npos) << text();
  }
}

TEST_F(WinHttpPageEngineTest, ServersThatNeverFinishAreCutOffByTheLimits) {
  engine_.setLimits({std::chrono::milliseconds(1500), int64_t{1} << 20, 10});
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {{"/hang", "in time"}, {"/trickle", "in time"}, {"/endless", "too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(load(url(c.path)));
    EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
    EXPECT_NE(text().find(c.why), std::string::npos) << text();
  }
}

TEST_F(WinHttpPageEngineTest, StopEndsTheLoadAndKeepsTheDocument) {
  ASSERT_TRUE(load(url("/outage")));
  int completions = 0;
  engine_.DownloadComplete = [&] { ++completions; };
  engine_.Navigate(ToText(url("/hang")), bh::PageEngine::kNavNoHistory);
  EXPECT_TRUE(engine_.Busy());
  engine_.Stop();
  EXPECT_FALSE(engine_.Busy());
  EXPECT_EQ(completions, 1);
  engine_.Stop();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(judge().outcome, VerdictOutcome::CircuitAlert);
  // A load let go of says nothing later.
  MSG msg;
  for (int i = 0; i < 10; ++i) {
    Sleep(20);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  EXPECT_EQ(completions, 1);
}

TEST_F(WinHttpPageEngineTest, UserAgentNamesTheProgramAndVersion) {
  ASSERT_TRUE(load(url("/agent")));
  EXPECT_EQ(text().rfind("Brownhorn/1.0", 0), 0u) << text();
}

TEST_F(WinHttpPageEngineTest, ValidatorsGoBackUnchangedAndA304DeliversTheLastPage) {
  const auto notModified = [&] {
    EXPECT_TRUE(load(url("/stats")));
    const std::string s = text();
    const auto at = s.find("\"not_modified\": ");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 16));
  };
  for (const std::string path : {"/etag", "/lastmod"}) {
    SCOPED_TRACE(path);
    if (path == "/lastmod") {
      ASSERT_TRUE(load(url("/bump")));
    }
    const int before = notModified();
    ASSERT_TRUE(load(url(path.c_str())));
    ASSERT_EQ(judge().outcome, VerdictOutcome::CircuitAlert);
    ASSERT_TRUE(load(url(path.c_str())));
    EXPECT_EQ(judge().outcome, VerdictOutcome::CircuitAlert) << "the 304 lost the page";
    EXPECT_EQ(notModified(), before + 1);
    ASSERT_TRUE(load(url("/bump")));
    ASSERT_TRUE(load(url(path.c_str())));
    EXPECT_EQ(judge().outcome, VerdictOutcome::NoAlert);
    EXPECT_EQ(notModified(), before + 1);
  }
}

// The validators of one page never go with the request for another, though its server
// may give the same ones: its 304 would be read as a wrong page.
TEST_F(WinHttpPageEngineTest, AfterTheAddressChangesNoValidatorsOfTheLastPageAreSent) {
  const auto stats = [&] {
    EXPECT_TRUE(load(url("/stats")));
    return text();
  };

  const std::pair<const char*, const char*> cases[] = {{"/etag", "/etag-twin"},
                                                       {"/lastmod", "/lastmod-twin"},
                                                       {"/etag", "/lastmod-twin"},
                                                       {"/lastmod", "/etag-twin"}};
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(std::string(first) + " then " + second);
    ASSERT_TRUE(load(url(first)));
    ASSERT_TRUE(load(url(second)));
    const auto verdict = judge();
    EXPECT_EQ(verdict.outcome, VerdictOutcome::CircuitAlert) << text();
    EXPECT_EQ(verdict.box, 0);
    const std::string received = stats();
    EXPECT_NE(received.find("\"if_none_match\": \"\""), std::string::npos) << received;
    EXPECT_NE(received.find("\"if_modified_since\": \"\""), std::string::npos) << received;
  }
}

}  // namespace
