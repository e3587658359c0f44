#include "platform/win32/SystemDllsOnly.h"

#include <windows.h>

namespace bh {

void LoadDllsFromSystem32Only() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

}  // namespace bh
