// The settings readers: whatever the files hold (Options.ini read as the program reads it), what is
// read, written back and read again is what was read, and the second write is the first, byte for
// byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "persist/NetSendFormat.h"
#include "persist/OptionsFormat.h"
#include "persist/SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::vector<bh::Text> values = bh::ReadSettingsValues(bytes);
  const std::string saved = bh::WriteSettingsValues(values);
  if (bh::ReadSettingsValues(saved) != values) std::abort();
  if (bh::WriteSettingsValues(bh::ReadSettingsValues(saved)) != saved) std::abort();

  const bh::Text text = bh::DecodeNetSend(bytes);
  const std::string encoded = bh::EncodeNetSend(text);
  if (bh::DecodeNetSend(encoded) != text ||
      bh::EncodeNetSend(bh::DecodeNetSend(encoded)) != encoded)
    std::abort();

  bh::OptionsDocument document = bh::OptionsDocument::Parse(bytes);
  const bh::WatchOptions options = bh::ReadWatchOptions(document);
  bh::WriteWatchOptions(options, document);
  const std::string written = document.write();
  bh::OptionsDocument again = bh::OptionsDocument::Parse(written);
  const bh::WatchOptions reread = bh::ReadWatchOptions(again);
  if (!again.damage().empty() || reread.heading != options.heading ||
      reread.wholeCodes != options.wholeCodes || reread.repeatAlarm != options.repeatAlarm)
    std::abort();
  bh::WriteWatchOptions(reread, again);
  if (again.write() != written) std::abort();
  return 0;
}
