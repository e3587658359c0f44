// brownhorn-scenario DIR: drives the window logic from JSON commands on standard input.
#include <iostream>
#include <string>

#include "platform/sim/Json.h"
#include "app/scenario/ScenarioDriver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brownhorn-scenario DIR < commands\n";
    return 2;
  }
  try {
    bh::sim::ScenarioDriver driver(argv[1], std::cout);
    std::string line;
    while (std::getline(std::cin, line))
      if (!driver.runLine(line)) return 0;
    return 0;
  } catch (const std::exception& e) {
    std::cout << "{\"error\":" << bh::sim::JsonString(std::string_view(e.what())) << "}" << std::endl;
    return 2;
  }
}
