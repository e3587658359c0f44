#pragma once
#include <optional>
#include <string_view>

namespace bh {

// Auto renders only the pages that need it; Static never runs a page's scripts; Script
// always does.
enum class EngineMode { Auto, Static, Script };

inline std::optional<EngineMode> ParseEngineMode(std::string_view name) {
  if (name == "auto") return EngineMode::Auto;
  if (name == "static") return EngineMode::Static;
  if (name == "script") return EngineMode::Script;
  return std::nullopt;
}

}  // namespace bh
