// A hook program for the Windows hook tests. --write=N: N bytes of x on stdout, then "end"
// on stderr. --flood: x on stdout until killed. --peek=H: exits 3 when H is a pipe handle
// of its parent's that it could read the parent's marker from, else 0.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
  static char chunk[65536];
  std::memset(chunk, 'x', sizeof chunk);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    DWORD written = 0;
    if (arg.rfind("--write=", 0) == 0) {
      for (long long left = std::atoll(arg.c_str() + 8); left > 0;) {
        const DWORD n = static_cast<DWORD>(left < 65536 ? left : 65536);
        if (!WriteFile(out, chunk, n, &written, nullptr)) return 4;
        left -= written;
      }
      WriteFile(err, "end", 3, &written, nullptr);
    } else if (arg == "--flood") {
      while (WriteFile(out, chunk, sizeof chunk, &written, nullptr)) {
      }
      return 4;
    } else if (arg.rfind("--peek=", 0) == 0) {
      const auto handle = reinterpret_cast<HANDLE>(std::strtoull(arg.c_str() + 7, nullptr, 10));
      char marker[16] = {};
      DWORD read = 0;
      if (PeekNamedPipe(handle, marker, sizeof marker - 1, &read, nullptr, nullptr) &&
          std::strstr(marker, "render-pipe") != nullptr)
        return 3;
    }
  }
  return 0;
}
