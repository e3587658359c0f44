#pragma once

namespace bh {

// brownhorn --test-hooks: a test alert through every hook of Hooks.ini beside the
// program, one line per hook on standard output, no window; the exit status.
int RunTestHooks();

}  // namespace bh
