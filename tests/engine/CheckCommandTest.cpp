#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/CheckCases.h"
#include "tests/engine/LocalPageServer.h"

namespace {

struct CheckRun {
  int status;
  std::string out;
};

CheckRun RunCheck(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString()};
}

class CheckCommandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<LocalPageServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static std::unique_ptr<LocalPageServer> server_;
};

std::unique_ptr<LocalPageServer> CheckCommandTest::server_;

TEST_F(CheckCommandTest, PrintsTheWindowsLinesWithTheirExitStatus) {
  for (const auto& c : CheckCases([](const char* path) { return server_->url(path).toStdString(); })) {
    QStringList args;
    for (const auto& a : c.args) args << QString::fromStdString(a);
    SCOPED_TRACE(args.join(' ').toStdString());
    const CheckRun run = RunCheck(BROWNHORN_CHECK, args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(CheckOutputMatches(c, run.out)) << run.out;
  }
  EXPECT_NE(RunCheck(BROWNHORN_CHECK, {"--engine", "static", "--interval", "5 minutes",
                                       server_->url("/outage"), "X1"})
                .out.find("\nNext Check in 5 minutes\n"),
            std::string::npos);
}

TEST_F(CheckCommandTest, AnUnresolvableNameIsAServerError) {
  // In a network namespace of its own the lookup fails without leaving this machine.
  const QString unshare = QStandardPaths::findExecutable("unshare");
  if (unshare.isEmpty() || RunCheck(unshare, {"-rn", "true"}).status != 0)
    GTEST_SKIP() << "no network namespace to keep the lookup on this machine";
  const CheckRun run = RunCheck(unshare, {"-rn", BROWNHORN_CHECK, "http://unresolvable.invalid/", "B7"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out.rfind("Server not found, or DNS\n", 0), 0u) << run.out;
}

}  // namespace
