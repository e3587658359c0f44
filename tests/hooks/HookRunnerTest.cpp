#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/LocalFileSystem.h"
#include "platform/hooks/AlertHookSender.h"
#include "platform/hooks/HookTest.h"
#include "tests/hooks/FakeHookTransport.h"
#include "tests/support/InLanguage.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;
using Kind = HookOutcome::Kind;

Hook PostHook(int line, std::string url) { return {line, HookKind::Post, {std::move(url)}}; }
Hook RunHook(int line, std::string program) { return {line, HookKind::Run, {std::move(program)}}; }

TEST(HookRunner, TheLimitIsFifteenSecondsUnlessTold) {
  EXPECT_EQ(kHookTimeLimit, 15s);
  EXPECT_EQ(DescribeOutcome({Kind::TimedOut, 0, {}, {}}, kHookTimeLimit),
            "not sent (timed out after 15 s)");
}

TEST(HookRunner, EveryOutcomeIsDescribedAlike) {
  // Plain fields, no strings: GCC 12 at -O3 takes a table of aggregates holding strings
  // for maybe uninitialized (a false positive).
  struct Case {
    Kind kind;
    int number;
    const char* detail;
    const char* text;
  };
  const Case cases[] = {
      {Kind::Sent, 0, "", "sent"},
      {Kind::HttpStatus, 500, "", "not sent (HTTP status 500)"},
      {Kind::ExitStatus, 3, "", "not sent (exit status 3)"},
      {Kind::Signal, 9, "", "not sent (killed by signal 9)"},
      {Kind::TimedOut, 0, "", "not sent (timed out after 0.25 s)"},
      {Kind::Refused, 0, "", "not sent (connection refused)"},
      {Kind::HostNotFound, 0, "", "not sent (host not found)"},
      {Kind::SecureFailure, 0, "", "not sent (no secure connection)"},
      {Kind::NotStarted, 0, "not found on PATH", "not sent (not started: not found on PATH)"},
      {Kind::Failed, 0, "network down", "not sent (network down)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DescribeOutcome({c.kind, c.number, c.detail, {}}, 250ms), c.text);
}

TEST(HookRunner, AllHooksRunAtOnceAndAHangingOneIsCutAtTheLimit) {
  FakeHookTransport transport;
  transport.hanging = {"https://slow.example/", "/bin/slow"};
  transport.answers = {{"https://broken.example/", {Kind::HttpStatus, 500, {}, {}}}};
  const std::vector<Hook> hooks = {PostHook(1, "https://slow.example/"), RunHook(2, "/bin/slow"),
                                   PostHook(3, "https://broken.example/"),
                                   PostHook(4, "https://ok.example/")};
  const auto outcomes = RunHooks(transport, hooks, {"K12", "http://h.example/"}, 200ms);
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_EQ(outcomes[0].kind, Kind::TimedOut);
  EXPECT_EQ(outcomes[1].kind, Kind::TimedOut);
  EXPECT_EQ(outcomes[2].kind, Kind::HttpStatus);
  EXPECT_EQ(outcomes[2].number, 500);
  EXPECT_EQ(outcomes[3].kind, Kind::Sent);
  // Both hanging jobs were running together, and only they were cut.
  EXPECT_EQ(transport.started(), 4);
  EXPECT_EQ(transport.cancelled(), 2);
  ASSERT_EQ(transport.posts.size(), 3u);
  EXPECT_EQ(transport.posts[0].body, "Group K12 alert!\nhttp://h.example/");
  ASSERT_EQ(transport.programs.size(), 1u);
  EXPECT_EQ(transport.programs[0].environment.at(0).second, "K12");
}

TEST(HookRunner, NoHooksReturnAtOnce) {
  FakeHookTransport transport;
  EXPECT_TRUE(RunHooks(transport, {}, {"K12", "u"}).empty());
}

class HookTestReportTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::unique_ptr<FileSystem> files = MakeLocalFileSystem();
  FakeHookTransport transport;
  std::string path = folder.file("Hooks.ini");

  HookTestReport test() {
    return TestHooks(*files, path, transport, TestAlert("http://h.example/"), 200ms);
  }
};

TEST_F(HookTestReportTest, OneLinePerHookOrMalformedLineInTheFilesOrder) {
  folder.write("Hooks.ini",
               "# phone and chat\n"
               "post https://push.example/k12\n"
               "json https://chat.example/hook\n"
               "pots https://push.example/\n"
               "run /usr/local/bin/page-me --now\n"
               "\n"
               "post https://slow.example/\n");
  transport.answers = {{"https://chat.example/hook", {Kind::HttpStatus, 500, {}, {}}},
                       {"/usr/local/bin/page-me", {Kind::ExitStatus, 2, {}, {}}}};
  transport.hanging = {"https://slow.example/"};
  const HookTestReport report = test();
  EXPECT_EQ(report.lines,
            (std::vector<std::string>{
                "line 2: post https://push.example/...: sent",
                "line 3: json https://chat.example/...: not sent (HTTP status 500)",
                "line 4: skipped: unknown kind \"pots\"; a hook is post, json or run",
                "line 5: run /usr/local/bin/page-me: not sent (exit status 2)",
                "line 7: post https://slow.example/: not sent (timed out after 0.2 s)",
            }));
  EXPECT_EQ(report.status, 1);
  ASSERT_FALSE(transport.posts.empty());
  EXPECT_EQ(transport.posts[0].body, "Group TEST alert!\nhttp://h.example/");
}

// A program's output under its line, each of its lines its own, none acting on the terminal.
TEST_F(HookTestReportTest, AProgramsOutputFollowsItsLineIndented) {
  folder.write("Hooks.ini",
               "run /usr/local/bin/page-me\n"
               "run /usr/local/bin/quiet\n"
               "post https://push.example/k12\n");
  transport.answers = {{"/usr/local/bin/page-me",
                        {Kind::ExitStatus,
                         2,
                         {},
                         "queued\r\n\x1b]52;c;eA==\x07\tdone\xc2\x9b"
                         "2J\n"}},
                       {"/usr/local/bin/quiet", {Kind::Sent, 0, {}, {}}}};
  EXPECT_EQ(test().lines, (std::vector<std::string>{
                              "line 1: run /usr/local/bin/page-me: not sent (exit status 2)",
                              "    queued",
                              "    \uFFFD]52;c;eA==\uFFFD\tdone\uFFFD2J",
                              "line 2: run /usr/local/bin/quiet: sent",
                              "line 3: post https://push.example/...: sent",
                          }));
}

TEST_F(HookTestReportTest, SucceedsOnlyWhenEveryHookSentAndNoLineWasMalformed) {
  folder.write("Hooks.ini", "post https://push.example/k12\n");
  EXPECT_EQ(test().status, 0);
  folder.write("Hooks.ini", "post https://push.example/k12\npost\n");
  EXPECT_EQ(test().status, 1);
}

TEST_F(HookTestReportTest, SaysSoWhenThereIsNoHook) {
  EXPECT_EQ(test().lines, std::vector<std::string>{"No hooks: " + path + " does not exist."});
  EXPECT_EQ(test().status, 1);
  folder.write("Hooks.ini", "# post https://push.example/\n");
  EXPECT_EQ(test().lines, std::vector<std::string>{"No hooks in " + path + "."});
  EXPECT_EQ(test().status, 1);
  EXPECT_TRUE(transport.posts.empty());
}

// The report's words follow the language; what the file and the hooks gave stays as it is.
TEST_F(HookTestReportTest, InTheUsersLanguage) {
  folder.write("Hooks.ini",
               "json https://chat.example/hook\n"
               "pots https://push.example/\n"
               "post https://slow.example/\n");
  transport.answers = {{"https://chat.example/hook", {Kind::HttpStatus, 500, {}, {}}}};
  transport.hanging = {"https://slow.example/"};
  InLanguage uk("uk");
  EXPECT_EQ(test().lines,
            (std::vector<std::string>{
                "рядок 1: json https://chat.example/...: не надіслано (HTTP-статус 500)",
                "рядок 2: пропущено: невідомий вид «pots»; хук — це post, json або run",
                "рядок 3: post https://slow.example/: не надіслано (час очікування "
                "вичерпано за 0.2 с)",
            }));
  path = folder.file("Elsewhere.ini");
  EXPECT_EQ(test().lines, std::vector<std::string>{"Хуків немає: " + path + " не існує."});
}

class AlertHookSenderTest : public HookTestReportTest {};

TEST_F(AlertHookSenderTest, FireReturnsWhileAHookHangsAndReadsTheFileAtEachAlert) {
  folder.write("Hooks.ini", "post https://slow.example/\n");
  transport.hanging = {"https://slow.example/"};
  {
    AlertHookSender sender(path, *files, transport, 10s);
    sender.fire(u"K12", u"http://h.example/");
    // Returned at once; the hook is still hanging.
    for (int i = 0; i < 1000 && transport.started() == 0; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(transport.started(), 1);
    EXPECT_EQ(transport.cancelled(), 0);
    transport.release();
    sender.waitUntilDone();

    folder.write("Hooks.ini", "json https://chat.example/\n# malformed lines are skipped:\npost\n");
    sender.fire(u"B7", u"http://h.example/");
    sender.waitUntilDone();
  }
  ASSERT_EQ(transport.posts.size(), 2u);
  EXPECT_EQ(transport.posts[1].url, "https://chat.example/");
  EXPECT_NE(transport.posts[1].body.find("\"code\":\"B7\""), std::string::npos);
}

TEST_F(AlertHookSenderTest, WithoutAFileNothingIsSent) {
  AlertHookSender sender(path, *files, transport);
  sender.fire(u"K12", u"http://h.example/");
  sender.waitUntilDone();
  EXPECT_TRUE(transport.posts.empty());
  EXPECT_TRUE(transport.programs.empty());
}

}  // namespace
}  // namespace bh::test
