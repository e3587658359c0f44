#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/CheckCases.h"
#include "tests/engine/LocalPageServer.h"

namespace {

struct CheckRun {
  int status;
  std::string out, err;
};

CheckRun RunCheck(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  EXPECT_TRUE(process.waitForFinished(60000));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

class CheckCommandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<LocalPageServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static std::unique_ptr<LocalPageServer> server_;
};

std::unique_ptr<LocalPageServer> CheckCommandTest::server_;

TEST_F(CheckCommandTest, PrintsTheWindowsLinesWithTheirExitStatus) {
  for (const auto& c :
       CheckCases([](const char* path) { return server_->url(path).toStdString(); })) {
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

// Whatever the mode, a page that cannot be judged exits 2 and says why on standard error;
// standard output has only what the window would log, or the page's own text.
TEST_F(CheckCommandTest, APageThatCannotBeJudgedSaysWhyAndExits2) {
  const std::string serverError =
      "Server not found, or DNS\n   error! Check your HLU\n   URL for accuracy.\n   Trying "
      "again...\n";
  const struct {
    QStringList args;
    std::string out, errHolds;
  } cases[] = {
      {{server_->url("/octet"), "B7"}, serverError, "not an HTML or text page"},
      {{"--text", server_->url("/octet")}, "", "not an HTML or text page"},
      {{"--engine", "static", "--text", server_->url("/missing")},
       "",
       "could not be loaded: HTTP 404"},
      {{"--text", server_->url("/broken")}, "", "could not be loaded: HTTP 500"},
      {{"--text", "ftp://127.0.0.1/x"}, "", "could not be loaded: Cannot find server or DNS Error"},
      {{"ftp://127.0.0.1/x", "B7"}, serverError, "not an http or https address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CheckRun run = RunCheck(BROWNHORN_CHECK, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(c.errHolds), std::string::npos) << run.err;
  }
}

// After -- every argument is the address or a code, even one that reads as an option.
TEST_F(CheckCommandTest, AfterTwoDashesEveryArgumentIsTheAddressOrACode) {
  const struct {
    QStringList args;
    int status;
    std::string out;
  } cases[] = {
      {{"--engine", "static", "--", server_->url("/outage"), "--text", "b7"},
       1,
       "Group b7 alert!\n"},
      {{"--engine", "static", "--", server_->url("/outage"), "-h", "--engine"},
       0,
       "Successful...\nNo Alerts "},
      {{"--engine", "static", "--text", "--", server_->url("/outage")},
       0,
       "Codes above the heading: Z5\n"},
      {{server_->url("/outage"), "--"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CheckRun run = RunCheck(BROWNHORN_CHECK, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
  }
}

// -v adds to standard error which reader read the page; the text stays as it was.
TEST_F(CheckCommandTest, VerboseTextSaysWhichReaderReadThePage) {
  const QString url = server_->url("/outage");
  const CheckRun plain = RunCheck(BROWNHORN_CHECK, {"--engine", "static", "--text", url});
  const CheckRun verbose = RunCheck(BROWNHORN_CHECK, {"--engine", "static", "--text", "-v", url});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_EQ(verbose.out, plain.out);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(verbose.err, "brownhorn-check: the fast reader read the page\n");
}

TEST_F(CheckCommandTest, AnUnresolvableNameIsAServerError) {
  // In a network namespace of its own the lookup fails without leaving this machine.
  const QString unshare = QStandardPaths::findExecutable("unshare");
  if (unshare.isEmpty() || RunCheck(unshare, {"-rn", "true"}).status != 0)
    GTEST_SKIP() << "no network namespace to keep the lookup on this machine";
  const CheckRun run =
      RunCheck(unshare, {"-rn", BROWNHORN_CHECK, "http://unresolvable.invalid/", "B7"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out.rfind("Server not found, or DNS\n", 0), 0u) << run.out;
}

}  // namespace
