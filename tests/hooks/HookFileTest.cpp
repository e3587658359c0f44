#include <gtest/gtest.h>

#include "platform/hooks/HookFile.h"
#include "platform/hooks/HookMessage.h"
#include "tests/support/InLanguage.h"

namespace bh::test {
namespace {

std::string Describe(const HookFile& file) {
  std::string out;
  for (const Hook& hook : file.hooks) {
    out += std::to_string(hook.line) +
           (hook.kind == HookKind::Post   ? " post "
            : hook.kind == HookKind::Json ? " json "
                                          : " run ") +
           hook.words.front();
    for (size_t i = 1; i < hook.words.size(); ++i) out += " [" + hook.words[i] + ']';
    out += '\n';
  }
  for (const HookLineError& error : file.errors)
    out += std::to_string(error.line) + " ! " + error.reason + '\n';
  return out;
}

TEST(HookFile, ReadsEachKindAndReportsEveryMalformedLine) {
  struct Case {
    std::string bytes, hooks;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"# only a comment\n\n   \t\n  # indented comment\n", ""},
      {"post https://push.example/k12\n", "1 post https://push.example/k12\n"},
      {"\xEF\xBB\xBFjson http://chat.example/hook\r\n", "1 json http://chat.example/hook\n"},
      {"  post\tHTTP://push.example/#frag  \n", "1 post HTTP://push.example/#frag\n"},
      {"run /usr/bin/notify-send -u critical \"Power cut\" \"say \\\"now\\\"\" C:\\dir\\x\n",
       "1 run /usr/bin/notify-send [-u] [critical] [Power cut] [say \"now\"] [C:\\dir\\x]\n"},
      {"run \"C:\\Program Files\\Tool\\tool.exe\" \"\"\n",
       "1 run C:\\Program Files\\Tool\\tool.exe []\n"},
      {"post https://a.example/x\n#\nrun tool\n", "1 post https://a.example/x\n3 run tool\n"},
      // The kind is exact, as every comparison the program makes itself.
      {"POST https://a.example/\n", "1 ! unknown kind \"POST\"; a hook is post, json or run\n"},
      {"postt https://a.example/\n", "1 ! unknown kind \"postt\"; a hook is post, json or run\n"},
      {"post\n", "1 ! post takes one URL\n"},
      {"json https://a.example/ extra\n", "1 ! json takes one URL\n"},
      {"post ftp://a.example/\n", "1 ! not an http or https URL: ftp://a.example/\n"},
      {"post https://\n", "1 ! not an http or https URL: https://\n"},
      {"post file:///etc/passwd\n", "1 ! not an http or https URL: file:///etc/passwd\n"},
      {"run\n", "1 ! run needs a program\n"},
      {"run \"\" x\n", "1 ! run needs a program\n"},
      {"run /bin/echo \"open\n", "1 ! a quote is not closed\n"},
      {"post https://a.example/\xFF\n", "1 ! not UTF-8 text\n"},
      {"run a\npost\njson https://b.example/",
       "1 run a\n3 json https://b.example/\n2 ! post takes one URL\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseHookFile(c.bytes)), c.hooks) << c.bytes;
}

TEST(HookFile, TheReportNamesAHookWithoutItsSecrets) {
  struct Case {
    Hook hook;
    std::string label;
  };
  for (const auto& c : std::vector<Case>{
           {{1, HookKind::Json, {"https://chat.example/hooks/T0123/s3cr3t"}},
            "json https://chat.example/..."},
           {{1, HookKind::Post, {"https://user:pa@ss@push.example:8443/k12?auth=x"}},
            "post https://push.example:8443/..."},
           {{1, HookKind::Post, {"http://push.example?token=x"}}, "post http://push.example/..."},
           {{1, HookKind::Post, {"http://push.example/"}}, "post http://push.example/"},
           {{1, HookKind::Post, {"http://push.example"}}, "post http://push.example/"},
           {{1, HookKind::Run, {"/usr/bin/tool", "--token=s3cr3t"}}, "run /usr/bin/tool"},
       })
    EXPECT_EQ(HookLabel(c.hook), c.label) << c.hook.words.front();
}

TEST(HookMessage, PostCarriesThePlainAlertWithTheTitleAndUrgency) {
  const Hook hook{4, HookKind::Post, {"https://push.example/k12"}};
  const HookPost post = HookPostFor(hook, {"K12", "http://www.hlu.example/outage"});
  EXPECT_EQ(post.url, "https://push.example/k12");
  EXPECT_EQ(post.body, "Group K12 alert!\nhttp://www.hlu.example/outage");
  EXPECT_EQ(post.headers, (HookHeaders{{"Content-Type", "text/plain; charset=utf-8"},
                                       {"Title", "Brownhorn Alert!"},
                                       {"Priority", "urgent"}}));
}

TEST(HookMessage, JsonNamesEveryFieldAndEscapesTheTexts) {
  const Hook hook{1, HookKind::Json, {"https://chat.example/hook"}};
  const HookPost post = HookPostFor(hook, {"Ä\"1\\", "http://x.example/?a=1&b=\x01"});
  EXPECT_EQ(post.headers, (HookHeaders{{"Content-Type", "application/json"}}));
  EXPECT_EQ(post.body,
            "{\"text\":\"Group Ä\\\"1\\\\ alert!\\nhttp://x.example/?a=1&b=\\u0001\","
            "\"content\":\"Group Ä\\\"1\\\\ alert!\\nhttp://x.example/?a=1&b=\\u0001\","
            "\"title\":\"Brownhorn Alert!\",\"code\":\"Ä\\\"1\\\\\","
            "\"url\":\"http://x.example/?a=1&b=\\u0001\"}");
}

// The words a user reads follow their language; a header stays ASCII, so its title English.
TEST(HookMessage, TheAlertTextIsInTheUsersLanguage) {
  test::InLanguage uk("uk");
  const AlertFacts alert{"K12", "http://h.example/"};
  const HookPost post = HookPostFor({1, HookKind::Post, {"https://push.example/k12"}}, alert);
  EXPECT_EQ(post.body, "Група K12: тривога!\nhttp://h.example/");
  EXPECT_EQ(post.headers[1], (std::pair<std::string, std::string>{"Title", "Brownhorn Alert!"}));
  const HookPost json = HookPostFor({1, HookKind::Json, {"https://chat.example/hook"}}, alert);
  EXPECT_NE(json.body.find(R"("title":"Тривога Brownhorn!")"), std::string::npos) << json.body;
  EXPECT_EQ(HookProgramFor({1, HookKind::Run, {"/bin/true"}}, alert).environment.back().second,
            "Група K12: тривога!\nhttp://h.example/");
}

TEST(HookMessage, ProgramGetsItsArgumentsAsWrittenAndTheAlertInItsEnvironment) {
  const Hook hook{2, HookKind::Run, {"/usr/bin/tool", "$BROWNHORN_CODE", "a b", ";rm -rf /"}};
  const HookProgram program = HookProgramFor(hook, {"K12", "http://h.example/"});
  EXPECT_EQ(program.argv, hook.words);
  EXPECT_EQ(program.environment,
            (std::vector<std::pair<std::string, std::string>>{
                {"BROWNHORN_CODE", "K12"},
                {"BROWNHORN_URL", "http://h.example/"},
                {"BROWNHORN_MESSAGE", "Group K12 alert!\nhttp://h.example/"}}));
}

}  // namespace
}  // namespace bh::test
