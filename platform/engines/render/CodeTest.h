#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/PageEngine.h"
#include "platform/Text.h"

namespace bh {

// Whether a displayed text shows one of the marked codes, as the verdict judges it. A render
// asks it on its own thread, so it shares nothing with the window.
using CodeTest = std::function<bool(const Text& shown)>;
// The verdict's own test, as the programs hand it to the page engine.
using PageCodeTest = std::function<bool(PageEngine&, const std::vector<std::optional<Text>>&)>;

// The page test of these codes asked of a text; null when no code is marked or no test given.
CodeTest TextCodeTest(PageCodeTest shows, std::vector<std::optional<Text>> codes);

}  // namespace bh
