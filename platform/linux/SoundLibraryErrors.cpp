#include "platform/linux/SoundLibraryErrors.h"

#include <dlfcn.h>

namespace bh {

namespace {

// The library's error handler type (snd_lib_error_handler_t), called with printf's
// arguments.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceSoundLibraryErrors() {
  static const bool done = [] {
    // Opened by name, as the sound theme's backend opens it: a build needs no headers of
    // it, and the handle stays open so the handler outlives every later use.
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return false;
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return set != nullptr && set(Ignore) == 0;
  }();
  static_cast<void>(done);
}

}  // namespace bh
