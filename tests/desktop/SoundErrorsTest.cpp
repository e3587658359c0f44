// The alarm on a machine without a sound card: silent, and silent on the terminal too.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/linux/AlarmSound.h"
#include "platform/linux/SoundLibraryErrors.h"

namespace bh {
namespace {

// What the process writes to standard error while one alarm is asked for.
std::string StandardErrorOfAnAlarm() {
  char path[] = "/tmp/brownhorn-stderr-XXXXXX";
  const int file = mkstemp(path);
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(file, 2);
  {
    AlarmSound sound;
    sound.play();
    // The sound plays on its own thread; the library's complaints come within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  char buffer[4096];
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(file);
  unlink(path);
  return text;
}

TEST(AlarmSound, TheSoundLibraryWritesNothingToTheTerminal) {
  // Unsilenced first: where nothing is written anyway, the machine cannot show the fault.
  if (StandardErrorOfAnAlarm().find("ALSA lib") == std::string::npos)
    GTEST_SKIP() << "the sound library writes no errors here (a sound card or server answers)";
  SilenceSoundLibraryErrors();
  EXPECT_EQ(StandardErrorOfAnAlarm(), "");
}

}  // namespace
}  // namespace bh
