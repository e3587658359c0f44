#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace bh::bench {

// An outage page of about the given size, shaped like a utility's: head with styles and
// scripts, navigation, the heading, and a big table of circuit groups. It lists none of
// AbsentCodes, so a verdict searches the whole text for each.
std::string OutagePage(size_t bytes);
std::vector<std::string> AbsentCodes();

}  // namespace bh::bench
