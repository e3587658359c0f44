#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bh {

// The command line of brownhorn.exe, answered as on Linux, with no window: --test-hooks
// (a test alert through every hook of Hooks.ini beside the program, one line per hook),
// --help and --version print and end, anything else is a usage error. The exit status
// when the command line asks for something; none for a plain start.
std::optional<int> AnswerCommandLine();

// The program's command line after its name, in UTF-8.
std::vector<std::string> CommandArguments();
// The folder of brownhorn.exe.
std::wstring ProgramFolderW();

// Prints on standard output, or in the console the program was started from; in a
// message box when it has neither. error marks the box as an error's.
void PrintOrShow(const std::string& text, bool error);

}  // namespace bh
