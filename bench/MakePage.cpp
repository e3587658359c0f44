// Writes an outage page of about the given size, for the whole-process comparison.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/OutagePage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: brownhorn-bench-page BYTES FILE\n";
    return 2;
  }
  std::ofstream(argv[2], std::ios::binary)
      << bh::bench::OutagePage(std::strtoull(argv[1], nullptr, 10));
  return 0;
}
