// The shell calls start stand-ins for wall and xdg-open found on PATH; each records
// what it was given, and the test waits for the record.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/ShellCommands.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

class ShellCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brownhorn-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "bin");
    // Each stand-in appends one record, then renames it into place, so that a reader
    // never sees half of it.
    Script("wall", "/bin/cat > \"$0.part\"; /bin/mv \"$0.part\" \"$0.got\"\n");
    // Openers may run at once: each record, newline included, goes out in one append.
    Script("xdg-open",
           "r=; for a in \"$@\"; do r=\"$r[$a]\"; done; printf '%s\\n' \"$r\" >> \"$0.log\"\n");
    const char* old = std::getenv("PATH");
    oldPath_ = old != nullptr ? old : "";
    setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }

  void Script(const std::string& name, const std::string& body) {
    const auto path = dir_ / "bin" / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
  }

  // The file's content once it exists; empty after ten seconds without it.
  std::string WaitFor(const fs::path& path, const std::string& endsWith = {}) const {
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(path)) {
        std::stringstream content;
        content << std::ifstream(path).rdbuf();
        if (content.str().ends_with(endsWith)) return content.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  // The file's lines once it holds count of them, sorted; empty after ten seconds without.
  std::vector<std::string> WaitForLines(const fs::path& path, size_t count) const {
    for (int i = 0; i < 1000; ++i) {
      std::vector<std::string> lines;
      std::ifstream in(path);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count) {
        std::sort(lines.begin(), lines.end());
        return lines;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  fs::path Record(const char* name, const char* suffix) const {
    return dir_ / "bin" / (std::string(name) + suffix);
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(ShellCommandsTest, BroadcastHandsTheWrappedTextToWallOnItsInput) {
  EXPECT_GT(ShellCommands::Execute("Net.exe",
                                   std::string(" Send * Attention! $(touch x) `id`\r\nline two")),
            32);
  // CR LF becomes the terminal's line break; nothing of the text is interpreted.
  EXPECT_EQ(WaitFor(Record("wall", ".got")), "Attention! $(touch x) `id`\nline two");
}

TEST_F(ShellCommandsTest, LongBroadcastDoesNotBlockTheCaller) {
  const std::string text(200000, 'w');  // more than a pipe holds
  const auto started = std::chrono::steady_clock::now();
  EXPECT_GT(ShellCommands::Execute("Net.exe", " Send * " + text), 32);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(WaitFor(Record("wall", ".got")).size(), text.size());
}

TEST_F(ShellCommandsTest, WebAndMailAddressesGoToTheOpenerAsOneArgument) {
  EXPECT_GT(ShellCommands::Execute("http://127.0.0.1/out age.asp?a=1&b=$HOME", std::nullopt), 32);
  EXPECT_GT(ShellCommands::Execute("HTTPS://127.0.0.1/", std::nullopt), 32);
  EXPECT_GT(ShellCommands::Execute("mailto:someone@example.org?Subject=Brownhorn", std::nullopt),
            32);
  // The openers run side by side, so their records come in any order.
  EXPECT_EQ(WaitForLines(Record("xdg-open", ".log"), 3),
            (std::vector<std::string>{"[HTTPS://127.0.0.1/]",
                                      "[http://127.0.0.1/out age.asp?a=1&b=$HOME]",
                                      "[mailto:someone@example.org?Subject=Brownhorn]"}));
}

TEST_F(ShellCommandsTest, AnythingElseIsRefusedAndStartsNothing) {
  const struct {
    const char* file;
    std::optional<std::string> parameters;
  } refused[] = {
      {"/usr/bin/xterm", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"--help", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"http://", std::nullopt},
      {"", std::nullopt},
      {"http://127.0.0.1/", std::string("--version")},
      {"Net.exe", std::string(" Stop * x")},
      {"Net.exe", std::nullopt},
      // A web scheme further on makes no web address.
      {"file:///tmp/x#http://y", std::nullopt},
      {"xterm https://y", std::nullopt},
      {"/tmp/mailto:x", std::nullopt},
  };
  for (const auto& r : refused)
    EXPECT_LE(ShellCommands::Execute(r.file, r.parameters), 32) << r.file;
  // A last, allowed call shows that the opener ran once only, and the broadcast never.
  EXPECT_GT(ShellCommands::Execute("http://127.0.0.1/last", std::nullopt), 32);
  EXPECT_EQ(WaitFor(Record("xdg-open", ".log"), "last]\n"), "[http://127.0.0.1/last]\n");
  EXPECT_FALSE(fs::exists(Record("wall", ".got")));
}

TEST_F(ShellCommandsTest, BroadcastIsOfferedOnlyWhereWallIsOnThePath) {
  EXPECT_TRUE(ShellCommands::BroadcastAvailable());
  fs::create_directory(dir_ / "empty");
  setenv("PATH", (dir_ / "empty").c_str(), 1);
  EXPECT_FALSE(ShellCommands::BroadcastAvailable());
  EXPECT_LE(ShellCommands::Execute("Net.exe", std::string(" Send * hello")), 32);
  EXPECT_LE(ShellCommands::Execute("http://127.0.0.1/", std::nullopt), 32);
}

TEST_F(ShellCommandsTest, CurrentFolderIsNeverSearched) {
  const auto cwd = fs::current_path();
  fs::current_path(dir_ / "bin");
  setenv("PATH", ":/nonexistent:", 1);
  EXPECT_FALSE(ProcessLauncher::FindOnPath("wall").has_value());
  EXPECT_FALSE(ProcessLauncher::FindOnPath("bin/wall").has_value());
  // Relative entries name folders under the current one, wherever that is.
  fs::current_path(dir_);
  for (const char* path : {"bin:/nonexistent", "./bin", "bin/."}) {
    setenv("PATH", path, 1);
    EXPECT_FALSE(ProcessLauncher::FindOnPath("wall").has_value()) << path;
    EXPECT_LE(ShellCommands::Execute("http://127.0.0.1/", std::nullopt), 32) << path;
  }
  setenv("PATH", ("bin:" + (dir_ / "bin").string()).c_str(), 1);
  EXPECT_EQ(ProcessLauncher::FindOnPath("wall"), (dir_ / "bin" / "wall").string());
  fs::current_path(cwd);
}

}  // namespace
}  // namespace bh
