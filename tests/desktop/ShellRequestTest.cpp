// The logic's shell calls read once, for every backend.
#include "platform/desktop/ShellRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using bh::ShellRequest;
using Intent = ShellRequest::Intent;

TEST(ShellRequest, EachCallIsAnAddressABroadcastOrRefused) {
  const struct {
    const char* file;
    std::optional<std::string> parameters;
    ShellRequest request;
  } cases[] = {
      {"http://www.hlu.example/outage.asp",
       std::nullopt,
       {Intent::OpenAddress, "http://www.hlu.example/outage.asp"}},
      {"MAILTO:quarn@quarn.example",
       std::nullopt,
       {Intent::OpenAddress, "MAILTO:quarn@quarn.example"}},
      // The text as the logic wrote it: line ends and shell characters are the backend's.
      {"Net.exe", " Send * one two\r\nthree $(id)", {Intent::Broadcast, "one two\r\nthree $(id)"}},
      {"Net.exe", " Send * ", {Intent::Broadcast, ""}},
      {"Net.exe", "Send * x", {}},
      {"Net.exe", " user x", {}},
      {"Net.exe", std::nullopt, {}},
      {"net.exe", " Send * x", {}},
      // An address with parameters is a program's command line.
      {"http://x.example/", "/c", {}},
      {"calc.exe", std::nullopt, {}},
      {"file:///C:/Windows/win.ini", std::nullopt, {}},
      {"http://", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.parameters.value_or("<none>"));
    EXPECT_EQ(bh::DecodeShellRequest(c.file, c.parameters), c.request);
  }
}

class RecordingShell final : public bh::DesktopShell {
 public:
  // 42 and 2 lie on either side of 32, the bound the test uses to tell success from failure.
  int32_t openAddress(bh::WindowHandle, const std::string& address, int32_t) override {
    calls.push_back("open " + address);
    return opens ? 42 : 2;
  }
  bool broadcast(const std::string& text) override {
    // Recorded before the result is known, so a broadcast that fails still shows up in calls.
    calls.push_back("broadcast " + text);
    return broadcasts;
  }
  bool canBroadcast() override { return broadcasts; }

  bool opens = true, broadcasts = true;
  std::vector<std::string> calls;
};

// Five requests leave four records: calc.exe is refused before the shell is reached.
TEST(ShellRequest, TheBackendIsAskedOnlyForTheIntentAndItsResultIsTheCallsResult) {
  RecordingShell shell;
  EXPECT_GT(bh::ExecuteShellRequest(shell, 0, "https://x.example/", std::nullopt, 1), 32);
  EXPECT_GT(bh::ExecuteShellRequest(shell, 0, "Net.exe", " Send * hi", 1), 32);
  EXPECT_EQ(bh::ExecuteShellRequest(shell, 0, "calc.exe", std::nullopt, 1),
            bh::DesktopShell::kNoAssociation);
  // Both backends now fail. The requests must still reach them, and a failed broadcast comes back
  // as kFileNotFound.
  shell.opens = shell.broadcasts = false;
  EXPECT_LE(bh::ExecuteShellRequest(shell, 0, "https://x.example/", std::nullopt, 1), 32);
  EXPECT_EQ(bh::ExecuteShellRequest(shell, 0, "Net.exe", " Send * hi", 1),
            bh::DesktopShell::kFileNotFound);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"open https://x.example/", "broadcast hi",
                                                   "open https://x.example/", "broadcast hi"}));
}

}  // namespace
