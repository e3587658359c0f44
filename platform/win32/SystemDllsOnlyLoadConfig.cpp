// The exe's load configuration, whose DependentLoadFlags make the loader take the DLLs
// the exe imports from System32 only (Windows 10 1607 on). GNU ld points the PE's load
// configuration directory at this symbol; Debian's binutils 2.40 has no option that
// sets the flags.
#include <windows.h>

namespace {

constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 SystemDllsOnly() {
  IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
  config.Size = sizeof(config);
  // The field that later headers name DependentLoadFlags.
  config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
  return config;
}

}  // namespace

// Read by the loader before any code runs: it must be in the image as it stands.
extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used;
constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = SystemDllsOnly();
}
