#include "platform/engines/static/QtPageEngine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "platform/Failure.h"
#include "tests/engine/LocalPageServer.h"
#include "tests/engine/PageCases.h"
#include "platform/html/PageTextDocument.h"
#include "monitor/PageVerdict.h"

namespace {

using bh::VerdictOutcome;

class QtPageEngineTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<LocalPageServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  // Loads url and waits for the load's end; false when it never ends.
  bool load(const QString& url, int waitMs = 20000) {
    QEventLoop loop;
    completions_ = 0;
    engine_.DownloadComplete = [&] {
      ++completions_;
      loop.quit();
    };
    engine_.Navigate(url.toStdU16String(), bh::PageEngine::kNavNoHistory);
    EXPECT_TRUE(engine_.Busy());
    EXPECT_EQ(completions_, 0) << "the load ended inside Navigate";
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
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

  static QString url(const char* path) { return server_->url(path); }

  static std::unique_ptr<LocalPageServer> server_;
  bh::QtPageEngine engine_;
  int completions_ = 0;
};

std::unique_ptr<LocalPageServer> QtPageEngineTest::server_;

TEST_F(QtPageEngineTest, EachPageGetsItsVerdict) {
  std::vector<PageCase> cases = PageCases();
  // Some 4 MB, well within the default limits; the code stands at its very end.
  cases.push_back({"/large", {u"q9"}, VerdictOutcome::CircuitAlert, 0, "Circuit 0079999\tno outage"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(load(url(c.path)));
    const auto verdict = judge(c.codes);
    EXPECT_EQ(verdict.outcome, c.outcome);
    EXPECT_EQ(verdict.box, c.box);
    EXPECT_NE(text().find(c.textHolds), std::string::npos) << text();
  }
}

TEST_F(QtPageEngineTest, PdfIsADocumentWithoutSelection) {
  ASSERT_TRUE(load(url("/pdf")));
  ASSERT_NE(engine_.Document(), nullptr);
  EXPECT_THROW(engine_.Document()->selection(), bh::Failure);
}

TEST_F(QtPageEngineTest, LocationIsTheAddressLoadedAfterSchemeAndRedirects) {
  const QString outage = url("/outage");
  const struct {
    QString address, location;
  } cases[] = {
      {outage, outage},
      {QString(outage).remove("http://"), outage},
      {url("/redirect"), outage},
      {url("/missing"), ""},
      {"ftp://127.0.0.1/x", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(load(c.address)) << c.address.toStdString();
    EXPECT_EQ(QString::fromStdU16String(engine_.LocationURL()), c.location) << c.address.toStdString();
  }
}

TEST_F(QtPageEngineTest, NoDocumentBeforeTheFirstLoad) {
  EXPECT_EQ(engine_.Document(), nullptr);
  EXPECT_TRUE(engine_.LocationURL().empty());
  EXPECT_FALSE(engine_.Busy());
  EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
}

TEST_F(QtPageEngineTest, UnreachableServersGiveTheServerErrorDocument) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 closedPort = probe.serverPort();
  probe.close();
  const QString addresses[] = {QString("http://127.0.0.1:%1/").arg(closedPort), "ftp://127.0.0.1/x",
                               "http://"};
  for (const auto& address : addresses) {
    SCOPED_TRACE(address.toStdString());
    ASSERT_TRUE(load(address));
    EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
    EXPECT_NE(text().find("Cannot find server or DNS Error"), std::string::npos);
  }
}

TEST_F(QtPageEngineTest, TlsThatCannotBeVerifiedIsAnUnreachableServer) {
  // A plain HTTP server spoken to in TLS: the handshake fails. A certificate from an
  // authority this process does not trust.
  for (const QString& address : {url("/outage").replace("http:", "https:"), server_->tlsUrl("/outage")}) {
    SCOPED_TRACE(address.toStdString());
    ASSERT_TRUE(load(address));
    EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
  }
}

TEST_F(QtPageEngineTest, TlsPagesNeverLeadToPlainHttp) {
  // The server's authority is trusted in this process only, and only for this test.
  const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = before;
  trusting.addCaCertificates(QSslCertificate::fromData(server_->authority(), QSsl::Pem));
  QSslConfiguration::setDefaultConfiguration(trusting);
  struct Restore {
    const QSslConfiguration& config;
    ~Restore() { QSslConfiguration::setDefaultConfiguration(config); }
  } restore{before};

  const struct {
    QString address;
    VerdictOutcome outcome;
    const char* textHolds;
  } cases[] = {
      {server_->tlsUrl("/outage"), VerdictOutcome::CircuitAlert, "A1\tB7"},
      {server_->tlsUrl("/redirect"), VerdictOutcome::CircuitAlert, "A1\tB7"},
      // The page that http would bring could hide or fake a code.
      {server_->tlsUrl("/to-http"), VerdictOutcome::WrongPage, "HTTP 302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    ASSERT_TRUE(load(c.address));
    EXPECT_EQ(judge().outcome, c.outcome);
    EXPECT_NE(text().find(c.textHolds), std::string::npos) << text();
  }
}

TEST_F(QtPageEngineTest, ServersThatNeverFinishAreCutOffByTheLimits) {
  engine_.setLimits({std::chrono::milliseconds(1500), int64_t{1} << 20, 10});
  struct Case {
    const char* path;
    const char* why;
  } cases[] = {{"/hang", "in time"}, {"/trickle", "in time"}, {"/endless", "too large"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(load(url(c.path)));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
    EXPECT_NE(text().find(c.why), std::string::npos) << text();
  }
}

TEST_F(QtPageEngineTest, StopEndsTheLoadAndKeepsTheDocument) {
  ASSERT_TRUE(load(url("/outage")));
  int completions = 0;
  engine_.DownloadComplete = [&] { ++completions; };
  engine_.Navigate(url("/hang").toStdU16String(), bh::PageEngine::kNavNoHistory);
  EXPECT_TRUE(engine_.Busy());
  engine_.Stop();
  EXPECT_FALSE(engine_.Busy());
  EXPECT_EQ(completions, 1);
  engine_.Stop();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(judge().outcome, VerdictOutcome::CircuitAlert);
}

TEST_F(QtPageEngineTest, UserAgentNamesTheProgramAndVersion) {
  ASSERT_TRUE(load(url("/agent")));
  EXPECT_EQ(text().rfind("Brownhorn/1.0", 0), 0u) << text();
}

TEST_F(QtPageEngineTest, ValidatorsGoBackUnchangedAndA304DeliversTheLastPage) {
  const auto stats = [this] {
    EXPECT_TRUE(load(url("/stats")));
    return text();
  };
  const auto notModified = [&] {
    const std::string s = stats();
    const auto at = s.find("\"not_modified\": ");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 16));
  };
  for (const std::string path : {"/etag", "/lastmod"}) {
    SCOPED_TRACE(path);
    // The page lists B7 while the server's version is odd.
    if (path == "/lastmod") {
      ASSERT_TRUE(load(url("/bump")));
    }
    const int before = notModified();
    ASSERT_TRUE(load(url(path.c_str())));
    ASSERT_EQ(judge().outcome, VerdictOutcome::CircuitAlert);
    ASSERT_TRUE(load(url(path.c_str())));
    EXPECT_EQ(judge().outcome, VerdictOutcome::CircuitAlert) << "the 304 lost the page";
    EXPECT_EQ(notModified(), before + 1);
    // A changed page is fetched whole again.
    ASSERT_TRUE(load(url("/bump")));
    ASSERT_TRUE(load(url(path.c_str())));
    EXPECT_EQ(judge().outcome, VerdictOutcome::NoAlert);
    EXPECT_EQ(notModified(), before + 1);
  }
}

// The validators of one page never go with the request for another, though its server
// may give the same ones: its 304 would be read as a wrong page.
TEST_F(QtPageEngineTest, AfterTheAddressChangesNoValidatorsOfTheLastPageAreSent) {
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
