// Where a copy keeps its settings: beside itself where the user may write there (a
// portable copy), else in the user's own folder (a shared install).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/linux/SettingsFolder.h"

namespace bh {
namespace {

std::map<std::string, std::string>* environment = nullptr;

const char* Lookup(const char* name) {
  const auto it = environment->find(name);
  return it == environment->end() ? nullptr : it->second.c_str();
}

class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "brownhorn-folder-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ / "program");
    std::filesystem::create_directory(root_ / "home");
  }
  void TearDown() override {
    chmod((root_ / "program").c_str(), 0755);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

TEST_F(SettingsFolderTest, APortableCopyKeepsItsFilesAndASharedOneUsesTheUsersFolder) {
  struct Case {
    const char* name;
    mode_t programMode;
    std::map<std::string, std::string> variables;  // "ROOT" stands for the test's folder
    std::string expected;
    bool marked = false;  // the package's mark of a shared install beside the program
  };
  const std::vector<Case> cases = {
      {"writable folder", 0755, {{"XDG_CONFIG_HOME", "ROOT/config"}}, "ROOT/program"},
      {"read-only folder", 0555, {{"XDG_CONFIG_HOME", "ROOT/config/"}}, "ROOT/config/brownhorn"},
      {"no XDG_CONFIG_HOME", 0555, {{"HOME", "ROOT/home"}}, "ROOT/home/.config/brownhorn"},
      {"a relative XDG_CONFIG_HOME is ignored",
       0555,
       {{"XDG_CONFIG_HOME", "config"}, {"HOME", "ROOT/home"}},
       "ROOT/home/.config/brownhorn"},
      {"nowhere else to go", 0555, {}, "ROOT/program"},
      {"writable, but a shared install's",
       0755,
       {{"XDG_CONFIG_HOME", "ROOT/config"}},
       "ROOT/config/brownhorn",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rooted = [this](std::string text) {
      if (text.rfind("ROOT", 0) == 0) text.replace(0, 4, root_.string());
      return text;
    };
    std::map<std::string, std::string> variables;
    for (const auto& [name, value] : c.variables) variables[name] = rooted(value);
    environment = &variables;
    const auto mark = root_ / "program" / kSharedInstallMark;
    if (c.marked) std::ofstream(mark) << "shared\n";
    else std::filesystem::remove(mark);
    ASSERT_EQ(chmod((root_ / "program").c_str(), c.programMode), 0);
    const std::string folder =
        ToUtf8(SettingsFolder(FromUtf8((root_ / "program").string()), Lookup));
    EXPECT_EQ(folder, rooted(c.expected));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    if (folder != (root_ / "program").string()) {
      struct stat st {};
      ASSERT_EQ(stat(folder.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      std::filesystem::remove_all(folder);
    }
  }
  environment = nullptr;
}

}  // namespace
}  // namespace bh
