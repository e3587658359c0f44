#pragma once
// What every page engine must make of the pages of page_server.py, written once and run
// on each engine (QtNetwork natively, WinHTTP under wine) through a small adapter:
//
//   struct Adapter {
//     using Engine = ...;                      // a PageEngine with setLimits(PageLoadLimits)
//     static bool available();                 // false: the server is not there, skip
//     static void startServer(); static void stopServer();
//     static std::string url(const char* path);
//     static std::string closedPortUrl();      // nobody listens there
//     static void pump(int ms, const std::function<bool()>& done);  // the engine's event loop
//     static bool decompresses();              // the transport unpacks gzip
//     static bool locationAfterRedirects();    // the transport tells where redirects led
//   };
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/PageVerdict.h"
#include "platform/Failure.h"
#include "platform/PageEngine.h"
#include "platform/html/PageTextDocument.h"
#include "tests/engine/PageCases.h"

template <class Adapter>
class PageEngineContract : public testing::Test {
 protected:
  static void SetUpTestSuite() { Adapter::startServer(); }
  static void TearDownTestSuite() { Adapter::stopServer(); }
  void SetUp() override {
    if (!Adapter::available()) GTEST_SKIP() << "no page server";
  }

  // Loads url and waits for the load's end; false when it never ends.
  bool load(const std::string& url, int waitMs = 20000) {
    completions_ = 0;
    engine_.DownloadComplete = [this] { ++completions_; };
    engine_.Navigate(bh::Text(url.begin(), url.end()), bh::PageEngine::kNavNoHistory);
    EXPECT_TRUE(engine_.Busy());
    EXPECT_EQ(completions_, 0) << "the load ended inside Navigate";
    Adapter::pump(waitMs, [this] { return completions_ > 0; });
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

  std::string location() const { return bh::ToUtf8(engine_.LocationURL()); }

  static std::string url(const char* path) { return Adapter::url(path); }

  typename Adapter::Engine engine_;
  int completions_ = 0;
};

TYPED_TEST_SUITE_P(PageEngineContract);

TYPED_TEST_P(PageEngineContract, EachPageGetsItsVerdict) {
  std::vector<PageCase> cases = PageCases();
  // Some 4 MB, well within the default limits; the code stands at its very end.
  cases.push_back(
      {"/large", {u"q9"}, bh::VerdictOutcome::CircuitAlert, 0, "Circuit 0079999\tno outage"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // wine's WinHTTP asks for no compression, and the test server insists on it.
    if (std::string(c.path) == "/gzip" && !TypeParam::decompresses()) continue;
    ASSERT_TRUE(this->load(this->url(c.path)));
    const auto verdict = this->judge(c.codes);
    EXPECT_EQ(verdict.outcome, c.outcome);
    EXPECT_EQ(verdict.box, c.box);
    EXPECT_NE(this->text().find(c.textHolds), std::string::npos) << this->text();
  }
}

TYPED_TEST_P(PageEngineContract, PdfIsADocumentWithoutSelection) {
  ASSERT_TRUE(this->load(this->url("/pdf")));
  ASSERT_NE(this->engine_.Document(), nullptr);
  EXPECT_THROW(this->engine_.Document()->selection(), bh::Failure);
}

TYPED_TEST_P(PageEngineContract, LocationIsTheAddressLoadedAfterSchemeAndRedirects) {
  const std::string outage = this->url("/outage");
  const struct {
    std::string address, location;
  } cases[] = {
      {outage, outage},
      {outage.substr(std::string("http://").size()), outage},
      {this->url("/redirect"),
       TypeParam::locationAfterRedirects() ? outage : this->url("/redirect")},
      {this->url("/missing"), ""},
      {"ftp://127.0.0.1/x", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(this->load(c.address)) << c.address;
    EXPECT_EQ(this->location(), c.location) << c.address;
  }
}

TYPED_TEST_P(PageEngineContract, NoDocumentBeforeTheFirstLoad) {
  EXPECT_EQ(this->engine_.Document(), nullptr);
  EXPECT_TRUE(this->engine_.LocationURL().empty());
  EXPECT_FALSE(this->engine_.Busy());
  EXPECT_EQ(this->judge().outcome, bh::VerdictOutcome::ServerError);
}

TYPED_TEST_P(PageEngineContract, UnreachableServersAndBadAddressesGiveTheServerErrorDocument) {
  const std::string addresses[] = {
      TypeParam::closedPortUrl(), "ftp://127.0.0.1/x", "http://", "",
      // Spoken to in TLS, the plain server fails the handshake.
      "https://" + this->url("/outage").substr(std::string("http://").size())};
  for (const auto& address : addresses) {
    SCOPED_TRACE(address);
    ASSERT_TRUE(this->load(address));
    EXPECT_EQ(this->judge().outcome, bh::VerdictOutcome::ServerError);
    EXPECT_NE(this->text().find("Cannot find server or DNS Error"), std::string::npos)
        << this->text();
  }
}

TYPED_TEST_P(PageEngineContract, ServersThatNeverFinishAreCutOffByTheLimits) {
  this->engine_.setLimits({std::chrono::milliseconds(1500), int64_t{1} << 20, 10});
  const struct {
    const char* path;
    const char* why;
  } cases[] = {{"/hang", "in time"}, {"/trickle", "in time"}, {"/endless", "too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(this->load(this->url(c.path)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(this->judge().outcome, bh::VerdictOutcome::ServerError);
    EXPECT_NE(this->text().find(c.why), std::string::npos) << this->text();
  }
}

TYPED_TEST_P(PageEngineContract, StopEndsTheLoadAndKeepsTheDocument) {
  ASSERT_TRUE(this->load(this->url("/outage")));
  int completions = 0;
  this->engine_.DownloadComplete = [&] { ++completions; };
  const std::string hang = this->url("/hang");
  this->engine_.Navigate(bh::Text(hang.begin(), hang.end()), bh::PageEngine::kNavNoHistory);
  EXPECT_TRUE(this->engine_.Busy());
  this->engine_.Stop();
  EXPECT_FALSE(this->engine_.Busy());
  EXPECT_EQ(completions, 1);
  this->engine_.Stop();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(this->judge().outcome, bh::VerdictOutcome::CircuitAlert);
  // A load let go of says nothing later.
  TypeParam::pump(200, [] { return false; });
  EXPECT_EQ(completions, 1);
  this->engine_.DownloadComplete = nullptr;
}

TYPED_TEST_P(PageEngineContract, UserAgentNamesTheProgramAndVersion) {
  ASSERT_TRUE(this->load(this->url("/agent")));
  EXPECT_EQ(this->text().rfind("Brownhorn/1.0", 0), 0u) << this->text();
}

TYPED_TEST_P(PageEngineContract, ValidatorsGoBackUnchangedAndA304DeliversTheLastPage) {
  const auto notModified = [this] {
    EXPECT_TRUE(this->load(this->url("/stats")));
    const std::string s = this->text();
    const auto at = s.find("\"not_modified\": ");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 16));
  };
  for (const std::string path : {"/etag", "/lastmod"}) {
    SCOPED_TRACE(path);
    // The page lists B7 while the server's version is odd.
    if (path == "/lastmod") {
      ASSERT_TRUE(this->load(this->url("/bump")));
    }
    const int before = notModified();
    ASSERT_TRUE(this->load(this->url(path.c_str())));
    ASSERT_EQ(this->judge().outcome, bh::VerdictOutcome::CircuitAlert);
    ASSERT_TRUE(this->load(this->url(path.c_str())));
    EXPECT_EQ(this->judge().outcome, bh::VerdictOutcome::CircuitAlert) << "the 304 lost the page";
    EXPECT_EQ(notModified(), before + 1);
    // A changed page is fetched whole again.
    ASSERT_TRUE(this->load(this->url("/bump")));
    ASSERT_TRUE(this->load(this->url(path.c_str())));
    EXPECT_EQ(this->judge().outcome, bh::VerdictOutcome::NoAlert);
    EXPECT_EQ(notModified(), before + 1);
  }
}

// The validators of one page never go with the request for another, though its server
// may give the same ones: its 304 would be read as a wrong page.
TYPED_TEST_P(PageEngineContract, AfterTheAddressChangesNoValidatorsOfTheLastPageAreSent) {
  const std::pair<const char*, const char*> cases[] = {{"/etag", "/etag-twin"},
                                                       {"/lastmod", "/lastmod-twin"},
                                                       {"/etag", "/lastmod-twin"},
                                                       {"/lastmod", "/etag-twin"}};
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(std::string(first) + " then " + second);
    ASSERT_TRUE(this->load(this->url(first)));
    ASSERT_TRUE(this->load(this->url(second)));
    const auto verdict = this->judge();
    EXPECT_EQ(verdict.outcome, bh::VerdictOutcome::CircuitAlert) << this->text();
    EXPECT_EQ(verdict.box, 0);
    EXPECT_TRUE(this->load(this->url("/stats")));
    const std::string received = this->text();
    EXPECT_NE(received.find("\"if_none_match\": \"\""), std::string::npos) << received;
    EXPECT_NE(received.find("\"if_modified_since\": \"\""), std::string::npos) << received;
  }
}

REGISTER_TYPED_TEST_SUITE_P(PageEngineContract, EachPageGetsItsVerdict,
                            PdfIsADocumentWithoutSelection,
                            LocationIsTheAddressLoadedAfterSchemeAndRedirects,
                            NoDocumentBeforeTheFirstLoad,
                            UnreachableServersAndBadAddressesGiveTheServerErrorDocument,
                            ServersThatNeverFinishAreCutOffByTheLimits,
                            StopEndsTheLoadAndKeepsTheDocument, UserAgentNamesTheProgramAndVersion,
                            ValidatorsGoBackUnchangedAndA304DeliversTheLastPage,
                            AfterTheAddressChangesNoValidatorsOfTheLastPageAreSent);
