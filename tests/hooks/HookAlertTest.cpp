#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/LocalFileSystem.h"
#include "platform/hooks/AlertHookSender.h"
#include "tests/hooks/FakeHookTransport.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

using namespace std::chrono_literals;

constexpr char16_t kPage[] = u"Rotating Outages Information B7";
constexpr char kAddress[] = "http://www.hlu.example/waterandpower/outageinfo.asp";

// A watch for B7 with the broadcast on, which finds B7 and is answered Yes.
void Alert(SimHarness& h) {
  h.ui().chkNetSend.userClick();
  h.startWatch(u"B7");
  h.boxes.queueAnswer(MsgAnswer::Yes);
  h.takeEvents();
  h.deliver(kPage);
}

TEST(AlertHooks, FireAtTheAlertBeforeTheWatchStopsAndBeforeTheBox) {
  SimHarness h;
  h.load();
  std::vector<std::string> eventsAtFire;
  h.simulated.hooks.onFire = [&] { eventsAtFire = h.events; };
  Alert(h);
  EXPECT_EQ(h.simulated.hooks.calls,
            std::vector<std::string>{std::string("hooks B7 | ") + kAddress});
  EXPECT_TRUE(eventsAtFire.empty()) << eventsAtFire.front();
  EXPECT_EQ(h.eventsWith("\"msgbox\"").size(), 1u);
}

TEST(AlertHooks, NoAlertNoHook) {
  SimHarness h;
  h.load();
  h.startWatch(u"B7");
  h.deliver(u"Rotating Outages Information A1");
  EXPECT_TRUE(h.simulated.hooks.calls.empty());
}

TEST(AlertHooks, NothingDescribedChangesWhetherTheHooksAreSentOrFail) {
  SimHarness with, failing, without;
  with.load();
  failing.load();
  without.load();
  without.platform.hooks = nullptr;
  auto files = MakeLocalFileSystem();
  failing.folder.write(
      "Hooks.ini", "post https://refused.example/\njson https://broken.example/\nrun /bin/fails\n");
  FakeHookTransport transport;
  transport.answers = {{"https://refused.example/", {HookOutcome::Kind::Refused, 0, {}, {}}},
                       {"https://broken.example/", {HookOutcome::Kind::HttpStatus, 500, {}, {}}},
                       {"/bin/fails", {HookOutcome::Kind::ExitStatus, 1, {}, {}}}};
  AlertHookSender sender(failing.folder.file("Hooks.ini"), *files, transport);
  failing.platform.hooks = &sender;
  Alert(with);
  Alert(failing);
  Alert(without);
  sender.waitUntilDone();
  EXPECT_EQ(transport.posts.size(), 2u);
  for (SimHarness* h : {&with, &failing}) {
    EXPECT_EQ(h->events, without.events);
    EXPECT_EQ(h->logLines(), without.logLines());
    EXPECT_EQ(h->simulated.alerts.calls, without.simulated.alerts.calls);
  }
  failing.platform.hooks = nullptr;
}

TEST(AlertHooks, AHangingHookHoldsUpNeitherTheBoxNorTheBroadcast) {
  SimHarness h;
  h.load();
  auto files = MakeLocalFileSystem();
  h.folder.write("Hooks.ini", "post https://slow.example/\nrun /bin/slow\n");
  FakeHookTransport transport;
  transport.hanging = {"https://slow.example/", "/bin/slow"};
  AlertHookSender sender(h.folder.file("Hooks.ini"), *files, transport, 20s);
  h.platform.hooks = &sender;
  Alert(h);
  // The box was answered, the broadcast and the page went out, and the hooks still run.
  EXPECT_EQ(h.eventsWith("\"msgbox\"").size(), 1u);
  EXPECT_EQ(h.eventsWith("Net.exe").size(), 1u);
  EXPECT_EQ(h.eventsWith(kAddress).size(), 1u);
  for (int i = 0; i < 1000 && transport.started() < 2; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(transport.started(), 2);
  EXPECT_EQ(transport.cancelled(), 0);
  transport.release();
  sender.waitUntilDone();
  h.platform.hooks = nullptr;
}

}  // namespace
}  // namespace bh::test
