#include "platform/engines/qtnetwork/QtPageEngine.h"

#include <QEventLoop>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/LocalPageServer.h"
#include "tests/engine/PageEngineContract.h"

namespace {

using bh::VerdictOutcome;

// The QtNetwork engine on the Qt event loop, with the page server as a child process.
struct QtEngine {
  using Engine = bh::QtPageEngine;
  static inline std::unique_ptr<LocalPageServer> server;

  static bool available() { return server != nullptr; }
  static void startServer() { server = std::make_unique<LocalPageServer>(); }
  static void stopServer() { server.reset(); }
  static std::string url(const char* path) { return server->url(path).toStdString(); }
  static std::string closedPortUrl() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return "http://127.0.0.1:1/";
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/";
  }
  static void pump(int ms, const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll, deadline;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    deadline.start(ms);
    if (!done()) loop.exec();
  }
  static bool decompresses() { return true; }
  static bool locationAfterRedirects() { return true; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PageEngineContract, QtEngine);

// What only this engine is asked: TLS through Qt's own certificate store.
using QtPageEngineTest = PageEngineContract<QtEngine>;

TEST_F(QtPageEngineTest, TlsThatCannotBeVerifiedIsAnUnreachableServer) {
  // A plain HTTP server spoken to in TLS: the handshake fails. A certificate from an
  // authority this process does not trust.
  for (const QString& address : {QString::fromStdString(url("/outage")).replace("http:", "https:"),
                                 QtEngine::server->tlsUrl("/outage")}) {
    SCOPED_TRACE(address.toStdString());
    ASSERT_TRUE(load(address.toStdString()));
    EXPECT_EQ(judge().outcome, VerdictOutcome::ServerError);
  }
}

TEST_F(QtPageEngineTest, TlsPagesNeverLeadToPlainHttp) {
  // The server's authority is trusted in this process only, and only for this test.
  const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = before;
  trusting.addCaCertificates(QSslCertificate::fromData(QtEngine::server->authority(), QSsl::Pem));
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
      {QtEngine::server->tlsUrl("/outage"), VerdictOutcome::CircuitAlert, "A1\tB7"},
      {QtEngine::server->tlsUrl("/redirect"), VerdictOutcome::CircuitAlert, "A1\tB7"},
      // The page that http would bring could hide or fake a code.
      {QtEngine::server->tlsUrl("/to-http"), VerdictOutcome::WrongPage, "HTTP 302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    ASSERT_TRUE(load(c.address.toStdString()));
    EXPECT_EQ(judge().outcome, c.outcome);
    EXPECT_NE(text().find(c.textHolds), std::string::npos) << text();
  }
}

}  // namespace
