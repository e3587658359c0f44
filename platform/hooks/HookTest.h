#pragma once
// The hook test: a test alert sent through every hook of the file, before one is needed.
#include <chrono>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/hooks/HookRunner.h"

namespace bh {

struct HookTestReport {
  // One for each line of the file that is a hook or is malformed, in the file's order:
  // "line 2: post https://...: sent", "line 3: skipped: ...", each program's line followed
  // by the first of its output, indented.
  std::vector<std::string> lines;
  // 0 when every hook sent and no line was malformed, 1 otherwise.
  int status = 1;
};

// The alert of the test: the circuit TEST, on the page at url.
AlertFacts TestAlert(const std::string& url);

HookTestReport TestHooks(FileSystem& files, const std::string& path, HookTransport& transport,
                         const AlertFacts& alert, std::chrono::milliseconds limit = kHookTimeLimit);

}  // namespace bh
