#pragma once
#include <optional>

namespace bh {

// brownhorn --test-hooks: a test alert through every hook of Hooks.ini beside the
// program, one line per hook on standard output, no window. The exit status when the
// command line asks for it; none otherwise.
std::optional<int> RunTestHooksOption(int argc, char** argv);

}  // namespace bh
