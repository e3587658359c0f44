#pragma once
#include <optional>

namespace bh {

// brownhorn.exe --headless, --configure or --show-settings, in the console of the one that
// started it (or one of its own): the status to end with, or none for the windowed program.
std::optional<int> RunHeadlessCommand();

}  // namespace bh
