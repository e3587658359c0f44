#pragma once
// Reading the browser's messages, which are outside input: a missing or mistyped member
// reads as empty, never throws.
#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

namespace bh::devtools {

using Json = nlohmann::json;

inline std::string StringAt(const Json& json, const char* key) {
  if (!json.is_object()) return {};
  const auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

inline long long NumberAt(const Json& json, const char* key, long long otherwise = 0) {
  if (!json.is_object()) return otherwise;
  const auto found = json.find(key);
  return found != json.end() && found->is_number() ? found->get<long long>() : otherwise;
}

inline const Json& At(const Json& json, const char* key) {
  static const Json kNone;
  if (!json.is_object()) return kNone;
  const auto found = json.find(key);
  return found != json.end() ? *found : kNone;
}

// The host and port an address names, lower case; empty for one without (data:, blob:).
inline std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t start = scheme + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string host = url.substr(start, end - start);
  const size_t user = host.rfind('@');
  if (user != std::string::npos) host.erase(0, user + 1);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

}  // namespace bh::devtools
