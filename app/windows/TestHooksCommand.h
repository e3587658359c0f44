#pragma once
#include <optional>

namespace bh {

// brownhorn.exe --test-hooks: a test alert through every hook of Hooks.ini beside the
// program, one line per hook on standard output, or in the console it was started
// from; no window. The exit status when the command line asks for it; none otherwise.
std::optional<int> RunTestHooksCommand();

}  // namespace bh
