// The start's restore and the save, on the simulated platform: whatever the two settings
// files hold, starts and saves one after another reach files they no longer change.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/SimHarness.h"

namespace {

// The files after a start on these and a save; false when the start ended the program.
bool RestoreAndSave(const std::string& settings, const std::string& netSend,
                    std::pair<std::string, std::string>& saved) {
  bh::test::SimHarness h;
  h.folder.write("Settings.ini", settings);
  h.folder.write("NetSend.ini", netSend);
  h.load();
  if (h.unloaded) return false;
  h.form().persist.SaveSettingsFile();
  saved = {h.folder.has("Settings.ini") ? h.folder.read("Settings.ini") : std::string(),
           h.folder.has("NetSend.ini") ? h.folder.read("NetSend.ini") : std::string()};
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte says where the settings file ends and the broadcast text begins.
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = bytes.empty() ? 0 : data[0] * bytes.size() / 255;
  // A file too short or damaged is restored in part, so the first save may still change
  // what it wrote; from then on each start and save must give the same files again.
  std::pair<std::string, std::string> first, second, third;
  if (!RestoreAndSave(bytes.substr(0, split), bytes.substr(split), first)) return 0;
  if (!RestoreAndSave(first.first, first.second, second)) std::abort();
  if (!RestoreAndSave(second.first, second.second, third)) std::abort();
  if (third != second) {
    std::fprintf(stderr, "the third save wrote %zu and %zu bytes, the second %zu and %zu\n",
                 third.first.size(), third.second.size(), second.first.size(),
                 second.second.size());
    std::abort();
  }
  return 0;
}
