// brownhorn-scenario DIR: drives the window logic from JSON commands on standard input.
#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "app/scenario/ScenarioDriver.h"
#include "platform/Text.h"
#include "platform/sim/Json.h"

namespace {

int Run(const std::string& folder) {
  try {
    bh::sim::ScenarioDriver driver(folder, std::cout);
    std::string line;
    while (std::getline(std::cin, line))
      if (!driver.runLine(line)) return 0;
    return 0;
  } catch (const std::exception& e) {
    std::cout << "{\"error\":" << bh::sim::JsonString(std::string_view(e.what())) << "}"
              << std::endl;
    return 2;
  }
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // Text mode would add CR before every LF written and end the input at a Ctrl-Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc != 2) {
    std::cerr << "usage: brownhorn-scenario DIR < commands\n";
    return 2;
  }
  const std::wstring folder(argv[1]);
  return Run(bh::ToUtf8(std::u16string(folder.begin(), folder.end())));
}
#else
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brownhorn-scenario DIR < commands\n";
    return 2;
  }
  return Run(argv[1]);
}
#endif
