// The browser is searched for on PATH's absolute folders only: a chromium planted in the
// current folder, or in a folder named relative to it, is never the one that renders.
#include "platform/engines/render/linux/BrowserPath.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/SimHarness.h"

namespace {

namespace fs = std::filesystem;
using bh::linux_render::FindBrowser;
using bh::test::TempFolder;

void MakeProgram(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  ::chmod(path.c_str(), 0755);
}

class BrowserPathTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* path = std::getenv("PATH")) path_ = path;
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    here_ = here;
    ASSERT_EQ(::chdir(temp_.path().c_str()), 0);
  }
  void TearDown() override {
    if (path_) ::setenv("PATH", path_->c_str(), 1);
    else ::unsetenv("PATH");
    ASSERT_EQ(::chdir(here_.c_str()), 0);
  }

  TempFolder temp_;
  std::optional<std::string> path_;
  std::string here_;
};

TEST_F(BrowserPathTest, OnlyAbsoluteFoldersOfPathAreSearched) {
  const fs::path root = temp_.path();
  MakeProgram(root / "chromium");
  MakeProgram(root / "bin" / "chromium");
  MakeProgram(root / "system" / "google-chrome");
  const std::string system = (root / "system").string();
  struct Case {
    std::string path, named, found;
  };
  const std::vector<Case> cases = {
      {".:bin:" + system, "", system + "/google-chrome"},
      {":bin/:./bin:" + system, "", system + "/google-chrome"},
      {".:bin", "", ""},
      {".:" + system, "chromium", ""},
      {"bin:" + system, "google-chrome", system + "/google-chrome"},
  };
  for (const Case& c : cases) {
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(FindBrowser(c.named), c.found) << "PATH=" << c.path << " named " << c.named;
  }
}

}  // namespace
