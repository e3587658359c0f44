// Profile folders that renders of a killed program left: the next render removes them,
// and nothing else.
#include "platform/engines/render/linux/ProfileFolders.h"
#include "platform/engines/render/linux/RenderUser.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/SimHarness.h"

namespace {

namespace fs = std::filesystem;
using bh::linux_render::HoldProfile;
using bh::linux_render::kProfilePrefix;
using bh::linux_render::RemoveStaleProfiles;
using bh::test::TempFolder;

// A profile as a render makes it, with something of the browser's in it.
fs::path MakeProfile(const TempFolder& temp, const std::string& tag, int* lock = nullptr) {
  const fs::path folder = temp.path() / (kProfilePrefix + tag);
  fs::create_directories(folder / "Default" / "Cache");
  std::ofstream(folder / "Default" / "Cache" / "data_0") << "cached";
  if (lock != nullptr) *lock = HoldProfile(folder.string());
  return folder;
}

void Age(const fs::path& path, int seconds) {
  const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(ProfileFolders, TheFolderOfAKilledRenderGoesThatOfALiveOneStays) {
  TempFolder temp;
  const pid_t render = ::fork();
  if (render == 0) {
    int lock = -1;
    MakeProfile(temp, "Killed", &lock);
    if (lock < 0) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(render, 0);
  const fs::path killed = temp.path() / (std::string(kProfilePrefix) + "Killed");
  for (int i = 0; i < 500 && !fs::exists(killed / "brownhorn.lock"); ++i) ::usleep(10000);
  // While it runs its folder is its own.
  RemoveStaleProfiles(temp.path().string(), ::geteuid());
  EXPECT_TRUE(fs::exists(killed / "Default" / "Cache" / "data_0"));
  ::kill(render, SIGKILL);
  ::waitpid(render, nullptr, 0);
  int lock = -1;
  const fs::path live = MakeProfile(temp, "Live01", &lock);
  ASSERT_GE(lock, 0);
  RemoveStaleProfiles(temp.path().string(), ::geteuid());
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(live / "Default" / "Cache" / "data_0"));
  ::close(lock);
  RemoveStaleProfiles(temp.path().string(), ::geteuid());
  EXPECT_FALSE(fs::exists(live));
}

// Only real folders of our name and owner go, and nothing is followed out of them.
TEST(ProfileFolders, NoLinkIsFollowedAndOnlyOurFoldersGo) {
  TempFolder temp;
  const fs::path elsewhere = temp.path() / "elsewhere";
  fs::create_directories(elsewhere / "inner");
  std::ofstream(elsewhere / "inner" / "kept") << "kept";
  std::ofstream(elsewhere / "brownhorn.lock") << "";
  Age(elsewhere, 7200);
  // A link with our name, to a folder that looks stale.
  const fs::path link = temp.path() / (std::string(kProfilePrefix) + "Linked");
  fs::create_directory_symlink(elsewhere, link);
  // A stale folder with links out of it, to a folder and to a file.
  int lock = -1;
  const fs::path stale = MakeProfile(temp, "Stale1", &lock);
  ASSERT_GE(lock, 0);
  ::close(lock);
  fs::create_directory_symlink(elsewhere, stale / "Default" / "out");
  fs::create_symlink(elsewhere / "inner" / "kept", stale / "file-out");
  // Without a lock: a fresh folder may be a render that is just starting; an old one is not.
  const fs::path fresh = MakeProfile(temp, "Fresh1");
  const fs::path old = MakeProfile(temp, "Old123");
  Age(old, 7200);
  // Not our pattern.
  const fs::path other = temp.path() / (std::string(kProfilePrefix) + "toolongname");
  fs::create_directory(other);
  Age(other, 7200);
  fs::path foreign;
  if (::geteuid() == 0) {
    foreign = MakeProfile(temp, "NotOur");
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    Age(foreign, 7200);
  }

  RemoveStaleProfiles(temp.path().string(), ::geteuid());
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(old)));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(elsewhere / "inner" / "kept"));
  EXPECT_TRUE(fs::exists(elsewhere / "brownhorn.lock"));
  EXPECT_TRUE(fs::exists(fresh / "Default" / "Cache" / "data_0"));
  EXPECT_TRUE(fs::exists(other));
  if (!foreign.empty()) {
    EXPECT_TRUE(fs::exists(foreign / "Default"));
  }
}

// Root's renders each run as a uid of the range: the stale folders of any of them go, and
// only theirs.
TEST(ProfileFolders, RootsRangeOfRenderUsersBoundsWhatGoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "folders of other owners are made by root only";
  using bh::linux_render::kRenderUidCount;
  using bh::linux_render::kRenderUidFirst;
  TempFolder temp;
  const struct {
    const char* tag;
    uid_t owner;
    bool goes;
  } cases[] = {
      {"First1", kRenderUidFirst, true},
      {"Last01", kRenderUidFirst + kRenderUidCount - 1, true},
      {"Below1", kRenderUidFirst - 1, false},
      {"Above1", kRenderUidFirst + kRenderUidCount, false},
      {"Root01", 0, false},
  };
  for (const auto& c : cases) {
    const fs::path folder = MakeProfile(temp, c.tag);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
    Age(folder, 7200);
  }
  RemoveStaleProfiles(temp.path().string(), kRenderUidFirst, kRenderUidCount);
  for (const auto& c : cases)
    EXPECT_EQ(fs::exists(temp.path() / (std::string(kProfilePrefix) + c.tag)), !c.goes) << c.tag;
}

}  // namespace
