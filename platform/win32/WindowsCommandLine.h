#pragma once
#include <string>
#include <vector>

namespace bh {

// One argument quoted so that the C runtime's and CommandLineToArgvW's parsing gives it
// back unchanged: quotes escaped, and backslashes doubled only where a quote follows.
std::wstring QuoteWindowsArgument(const std::wstring& argument);

// The command line of an argument vector, the program first. The program's path is only
// wrapped in quotes: it is read up to the next quote, and no path holds one.
std::wstring WindowsCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace bh
