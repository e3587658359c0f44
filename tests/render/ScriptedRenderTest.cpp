// The render's event rules against a scripted browser: what the protocol says, and how the
// render ends for it, without a real browser.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engines/render/DevToolsRender.h"
#include "tests/render/ScriptedBrowser.h"

namespace {

using bh::RenderEnd;
using bh::testing::ScriptedBrowser;
using Json = nlohmann::json;
using Lines = std::vector<Json>;

constexpr char kUrl[] = "http://127.0.0.1:1/list";

Json Sent(const std::string& method, Json params = nullptr) {
  Json sent = {{"method", method}};
  if (!params.is_null()) sent["params"] = std::move(params);
  return {{"sent", std::move(sent)}};
}
Json Answer(Json result) { return {{"received", {{"id", 0}, {"result", std::move(result)}}}}; }
Json Event(const std::string& method, Json params, long long ms = 0) {
  return {{"ms", ms},
          {"received", {{"method", method}, {"params", std::move(params)}, {"sessionId", "S"}}}};
}

// A page on 127.0.0.1 that loads at once and has nothing else in flight.
Lines Loaded() {
  return {
      Sent("Target.createTarget"),
      Answer({{"targetId", "T"}}),
      Sent("Target.attachToTarget"),
      Answer({{"sessionId", "S"}}),
      Sent("Page.navigate"),
      Answer({{"frameId", "T"}, {"loaderId", "L"}}),
      Event("Network.requestWillBeSent", {{"requestId", "R"},
                                          {"type", "Document"},
                                          {"frameId", "T"},
                                          {"request", {{"url", kUrl}}}}),
      Event("Network.responseReceived", {{"requestId", "R"},
                                         {"type", "Document"},
                                         {"frameId", "T"},
                                         {"response", {{"status", 200}, {"url", kUrl}}}}),
      Event("Page.frameNavigated", {{"frame", {{"id", "T"}, {"loaderId", "L"}, {"url", kUrl}}}}),
      Event("Runtime.executionContextCreated",
            {{"context", {{"id", 1}, {"auxData", {{"frameId", "T"}, {"isDefault", true}}}}}}),
      Event("Network.loadingFinished", {{"requestId", "R"}}),
      Event("Page.domContentEventFired", Json::object()),
      Event("Page.loadEventFired", Json::object()),
      Sent("Page.createIsolatedWorld"),
      Answer({{"executionContextId", 2}}),
      Sent("DOM.getDocument"),
      Answer({{"root", {{"documentURL", kUrl}}}}),
  };
}

// The page's text at each read, the last one standing.
Lines Texts(const std::vector<std::string>& texts) {
  Lines lines;
  for (const std::string& text : texts) {
    lines.push_back(Sent("Runtime.callFunctionOn"));
    lines.push_back(Answer({{"result", {{"type", "string"}, {"value", text}}}}));
  }
  return lines;
}

// The page's timers at each poll, the last one standing.
Lines Timers(const std::vector<Json>& polls) {
  Lines lines;
  for (const Json& poll : polls) {
    lines.push_back(Sent("Runtime.evaluate", {{"contextId", 1}}));
    lines.push_back(Answer({{"result", {{"value", poll}}}}));
  }
  return lines;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// times copies of first, then last.
template <typename T>
std::vector<T> Then(const T& first, int times, const T& last) {
  std::vector<T> all(static_cast<size_t>(times), first);
  all.push_back(last);
  return all;
}

std::vector<std::string> Ticks(int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back("Outages A1 at " + std::to_string(i));
  return texts;
}

const Json kNoTimer = {{"next", -1}, {"ran", 0}};

bool SentCommand(const ScriptedBrowser& browser, const std::string& method, const Json& params) {
  for (const Json& command : browser.sent())
    if (command.value("method", "") == method &&
        (params.is_null() || command.value("params", Json::object()) == params))
      return true;
  return false;
}

TEST(ScriptedRenderTest, EachEventRuleEndsTheRenderAsItShould) {
  const Json kLeaves = {{"frame", {{"id", "T"}, {"loaderId", "L2"}, {"url", "http://x.test/"}}}};
  struct Case {
    const char* name;
    Lines script;
    int capMs;
    RenderEnd ended;
    const char* error;             // part of the failure's reason
    const char* method = nullptr;  // a command the render must have sent
    Json params = nullptr;
  } cases[] = {
      {"a code ends the render", Join({Loaded(), Texts({"Outages B7"})}), 5000, RenderEnd::Code,
       ""},
      {"without a code the page settles", Join({Loaded(), Texts({"Outages A1"})}), 5000,
       RenderEnd::Settled, ""},
      // The timer runs after the quiet time would have passed, and writes the code.
      {"a timer due before the cap holds",
       Join({Loaded(), Timers(Then<Json>({{"next", 200}, {"ran", 0}}, 14, kNoTimer)),
             Texts(Then<std::string>("Outages A1", 14, "Outages B7"))}),
       6000, RenderEnd::Code, ""},
      // The code comes after the quiet time: a render held on wrongly would see it.
      {"a timer due after the cap does not hold",
       Join({Loaded(), Timers({{{"next", 60000}, {"ran", 0}}}),
             Texts(Then<std::string>("Outages A1", 16, "Outages B7"))}),
       5000, RenderEnd::Settled, ""},
      {"an interval that changes nothing lets the page settle",
       Join({Loaded(),
             Timers({{{"next", -1},
                      {"ran", 0},
                      {"intervals", Json::array({Json::array({7, 100, 1})})}}}),
             Texts(Then<std::string>("Outages A1", 16, "Outages B7"))}),
       5000, RenderEnd::Settled, ""},
      {"a text that changes at each read holds to the cap",
       Join({Loaded(),
             Timers({{{"next", -1},
                      {"ran", 0},
                      {"intervals", Json::array({Json::array({7, 100, 1})})}}}),
             Texts(Ticks(60))}),
       2500, RenderEnd::Cap, ""},
      {"a stalled request to another host does not hold",
       Join({Loaded(),
             {Event("Network.requestWillBeSent",
                    {{"requestId", "X"}, {"request", {{"url", "http://tracker.test/t.js"}}}})},
             Texts({"Outages A1"})}),
       8000, RenderEnd::Settled, ""},
      {"a request to the page's own host holds to the cap",
       Join({Loaded(),
             {Event("Network.requestWillBeSent",
                    {{"requestId", "X"}, {"request", {{"url", "http://127.0.0.1:1/api"}}}})},
             Texts({"Outages A1"})}),
       5000, RenderEnd::Cap, ""},
      {"the main document failing fails the render",
       {Sent("Target.createTarget"), Answer({{"targetId", "T"}}), Sent("Target.attachToTarget"),
        Answer({{"sessionId", "S"}}), Sent("Page.navigate"),
        Answer({{"frameId", "T"}, {"loaderId", "L"}}),
        Event("Network.requestWillBeSent", {{"requestId", "R"},
                                            {"type", "Document"},
                                            {"frameId", "T"},
                                            {"request", {{"url", kUrl}}}}),
        Event("Network.loadingFailed",
              {{"requestId", "R"}, {"errorText", "net::ERR_CONNECTION_REFUSED"}})},
       5000,
       RenderEnd::Failed,
       "ERR_CONNECTION_REFUSED"},
      {"the page leaving for another host fails the render",
       Join({Loaded(), {Event("Page.frameNavigated", kLeaves, 300)}, Texts({"Outages A1"})}), 5000,
       RenderEnd::Failed, "another host: x.test"},
      {"a code shown before the page left stands",
       Join({Loaded(), {Event("Page.frameNavigated", kLeaves, 2000)}, Texts({"Outages B7"})}), 5000,
       RenderEnd::Code, ""},
      {"a page going to a local file is stopped and fails",
       Join({Loaded(),
             {Event("Page.frameStartedNavigating",
                    {{"frameId", "T"}, {"url", "file:///etc/passwd"}}, 300)},
             Texts({"Outages A1"})}),
       5000, RenderEnd::Failed, "not http or https", "Page.stopLoading", Json::object()},
      {"a document read of another host is not the page",
       Join({Loaded(),
             {Sent("DOM.getDocument"), Answer({{"root", {{"documentURL", "http://x.test/"}}}})},
             Texts({"Outages A1"})}),
       5000, RenderEnd::Failed, "another address: http://x.test/"},
      {"a dialog is answered as OK, its default text given",
       Join({Loaded(),
             {Event("Page.javascriptDialogOpening", {{"type", "prompt"}, {"defaultPrompt", "yes"}},
                    100)},
             Texts({"Outages A1"})}),
       5000, RenderEnd::Settled, "", "Page.handleJavaScriptDialog",
       Json{{"accept", true}, {"promptText", "yes"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBrowser browser(c.script);
    bh::RenderRequest request;
    request.url = kUrl;
    request.cap = std::chrono::milliseconds(c.capMs);
    request.showsCode = [](const bh::Text& shown) { return shown.find(u"B7") != bh::Text::npos; };
    const bh::RenderResult result = bh::RenderPage(browser, request, [] { return false; });
    ASSERT_TRUE(result.done) << result.problem;
    EXPECT_EQ(bh::RenderEndName(result.ended), std::string(bh::RenderEndName(c.ended)));
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    if (c.method != nullptr) {
      EXPECT_TRUE(SentCommand(browser, c.method, c.params)) << c.method;
    }
  }
}

}  // namespace

// A render traced for a bug report replays on the scripted browser as it went.
TEST(ScriptedRenderTest, ATracedRenderReplaysToTheSameEnd) {
  char folder[] = "/tmp/brownhorn-trace-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/render.trace";
  bh::RenderRequest request;
  request.url = kUrl;
  request.cap = std::chrono::milliseconds(5000);
  request.showsCode = [](const bh::Text& shown) { return shown.find(u"B7") != bh::Text::npos; };
  const Lines script = Join({Loaded(), Timers(Then<Json>({{"next", 200}, {"ran", 0}}, 3, kNoTimer)),
                             Texts(Then<std::string>("Outages A1", 3, "Outages\nB7 \xc3\xa9"))});
  ScriptedBrowser recorded(script);
  setenv("BROWNHORN_RENDER_TRACE", path.c_str(), 1);
  const bh::RenderResult first = bh::RenderPage(recorded, request, [] { return false; });
  unsetenv("BROWNHORN_RENDER_TRACE");
  std::ifstream in(path, std::ios::binary);
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);

  const Lines lines = ScriptedBrowser::ReadLines(trace);
  ASSERT_FALSE(lines.empty());
  for (const Json& line : lines) EXPECT_TRUE(line.contains("sent") != line.contains("received"));
  ScriptedBrowser replayed(lines);
  const bh::RenderResult second = bh::RenderPage(replayed, request, [] { return false; });
  EXPECT_EQ(first.ended, RenderEnd::Code);
  EXPECT_EQ(second.ended, first.ended);
  EXPECT_EQ(second.text, first.text);
  EXPECT_EQ(replayed.sent(), recorded.sent());
}
