#include "persist/SavedUrl.h"

#include <new>

#include "persist/SettingsFormat.h"
#include "platform/Failure.h"
#include "platform/Toolkit.h"

namespace bh {

Text SavedOutageUrl(FileSystem& files, const Text& folder, const Text& fallback) {
  try {
    const std::string path = ToUtf8(folder + kPathSeparator + u"Settings.ini");
    if (files.exists(path)) {
      const auto values = ReadSettingsValues(files.openRead(path)->readFromStart(1 << 20));
      if (!values.empty() && !values.front().empty()) return values.front();
    }
  } catch (const Failure&) {
  } catch (const std::bad_alloc&) {
  }
  return fallback;
}

}  // namespace bh
