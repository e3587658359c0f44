// The alarm as the event-sound library is asked for it: the end-to-end test's stand-in
// for that library records each sound by its id and answers "not found" for those it is
// told the theme lacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/linux/AlarmSound.h"

namespace bh {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  return content.str();
}

TEST(AlarmSound, TheThemesAlarmAloneOrItsBellWhereItHasNoAlarm) {
  char pattern[] = "/tmp/brownhorn-sound-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const struct {
    const char* missing;
    const char* asked;
  } cases[] = {
      {"", "alarm-clock-elapsed\n"},
      {"alarm-clock-elapsed", "alarm-clock-elapsed missing\nbell\n"},
      {"alarm-clock-elapsed,bell", "alarm-clock-elapsed missing\nbell missing\n"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    const auto log = folder / ("sounds" + std::to_string(run++));
    setenv("BROWNHORN_SOUND_LOG", log.c_str(), 1);
    setenv("BROWNHORN_SOUND_MISSING", c.missing, 1);
    {
      AlarmSound sound;
      sound.play();
      for (int i = 0; i < 1000 && Read(log).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Its end waits for the request in hand, so every sound it asks for is in the log.
    }
    EXPECT_EQ(Read(log), c.asked);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bh
