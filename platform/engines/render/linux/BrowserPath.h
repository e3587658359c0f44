#pragma once
#include <string>

namespace bh::linux_render {

// The browser to render with: named, when it is a path or a program on PATH; otherwise the
// first of chromium, chromium-browser and google-chrome on PATH. Empty when none is found.
std::string FindBrowser(const std::string& named);

}  // namespace bh::linux_render
