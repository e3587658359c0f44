// Run hooks on Windows: what they write is kept to a few KB and the rest drained, and they
// inherit nothing of this program's but their standard handles.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/hooks/HookOutput.h"
#include "platform/win32/Win32HookJobs.h"
#include "tests/win32/ProcessProbes.h"

namespace bh {
namespace {

using namespace std::chrono_literals;

std::string Child() {
  const std::wstring path = probes::Here() + L"\\hook_output_child.exe";
  return std::string(path.begin(), path.end());
}

HookOutcome RunHook(std::vector<std::string> arguments, std::chrono::milliseconds limit = 20s) {
  HookProgram program;
  program.argv = {Child()};
  program.argv.insert(program.argv.end(), arguments.begin(), arguments.end());
  return Win32HookProgram(program, limit)->run();
}

TEST(Win32HookProgram, OutputKeptToItsFirstBytesTheRestDrained) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::chrono::milliseconds limit;
    HookOutcome::Kind kind;
    std::string output;
  } cases[] = {
      {"stdout and stderr, both kept", {"--write=5"}, 20s, HookOutcome::Kind::Sent, "xxxxxend"},
      // Undrained, it would block on a full pipe and be cut at its limit.
      {"far more than is kept, and the program still ends by itself",
       {"--write=8000000"},
       20s,
       HookOutcome::Kind::Sent,
       std::string(HookOutput::kKept, 'x')},
      {"a flood until the limit",
       {"--flood"},
       2s,
       HookOutcome::Kind::TimedOut,
       std::string(HookOutput::kKept, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HookOutcome outcome = RunHook(c.arguments, c.limit);
    EXPECT_EQ(outcome.kind, c.kind) << outcome.detail;
    EXPECT_EQ(outcome.output.size(), c.output.size());
    EXPECT_TRUE(outcome.output == c.output) << outcome.output.substr(0, 80);
  }
}

// A render's browser gets its pipe's ends as inheritable handles while it starts; a hook
// started then must not get them too.
TEST(Win32HookProgram, InheritsNoOtherHandleOfThisProgram) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, &inherit, 0));
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(write, "render-pipe", 11, &written, nullptr));
  const HookOutcome outcome =
      RunHook({"--peek=" + std::to_string(reinterpret_cast<std::uintptr_t>(read))});
  CloseHandle(read);
  CloseHandle(write);
  EXPECT_EQ(outcome.kind, HookOutcome::Kind::Sent)
      << "exit status " << outcome.number << " (3: the pipe was inherited)";
}

}  // namespace
}  // namespace bh
