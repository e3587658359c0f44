#pragma once
// What each kind of hook sends for an alert.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/hooks/HookFile.h"

namespace bh {

// The alert, in UTF-8.
struct AlertFacts {
  std::string code;
  std::string url;
};

using HookHeaders = std::vector<std::pair<std::string, std::string>>;

struct HookPost {
  std::string url;
  // Content-Type among them.
  HookHeaders headers;
  std::string body;
};

struct HookProgram {
  std::vector<std::string> argv;
  // Set for the program, over the program's own environment.
  std::vector<std::pair<std::string, std::string>> environment;
};

// "Group K12 alert!", and the page's address on the next line.
std::string HookMessageText(const AlertFacts& alert);
// For post and json hooks.
HookPost HookPostFor(const Hook& hook, const AlertFacts& alert);
// For run hooks.
HookProgram HookProgramFor(const Hook& hook, const AlertFacts& alert);

// A JSON string literal of UTF-8 text.
std::string JsonStringLiteral(std::string_view utf8);

}  // namespace bh
