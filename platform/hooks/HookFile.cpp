#include "platform/hooks/HookFile.h"

#include <optional>

#include "platform/Catalogue.h"
#include "platform/Text.h"

namespace bh {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Empty when a quote is left open; reason says so.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& reason) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return words;
    std::string word;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else if (quoted && line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        ++i;
      } else {
        word += line[i];
      }
    }
    if (quoted) {
      reason = ToUtf8(Tr(u"a quote is not closed"));
      return std::nullopt;
    }
    words.push_back(std::move(word));
  }
}

bool IsHttpUrl(const std::string& url) {
  const auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if ((url[i] >= 'A' && url[i] <= 'Z' ? url[i] + 32 : url[i]) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

HookFile ParseHookFile(std::string_view bytes) {
  // A text editor on Windows may start the file with a byte-order mark.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  HookFile file;
  int number = 0;
  while (!bytes.empty()) {
    ++number;
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == '#') continue;
    const auto error = [&](std::string reason) {
      file.errors.push_back({number, std::move(reason)});
    };
    if (!IsValidUtf8(line)) {
      error(ToUtf8(Tr(u"not UTF-8 text")));
      continue;
    }
    std::string reason;
    auto words = SplitWords(line, reason);
    if (!words) {
      error(reason);
      continue;
    }
    const std::string kind = words->front();
    words->erase(words->begin());
    Hook hook{number, HookKind::Post, std::move(*words)};
    if (kind == "post" || kind == "json") {
      hook.kind = kind == "post" ? HookKind::Post : HookKind::Json;
      if (hook.words.size() != 1) {
        error(Utf8WithPart(Tr(u"{} takes one URL"), kind));
        continue;
      }
      if (!IsHttpUrl(hook.words.front())) {
        error(ToUtf8(Tr(u"not an http or https URL: ")) + hook.words.front());
        continue;
      }
    } else if (kind == "run") {
      hook.kind = HookKind::Run;
      if (hook.words.empty() || hook.words.front().empty()) {
        error(ToUtf8(Tr(u"run needs a program")));
        continue;
      }
    } else {
      error(Utf8WithPart(Tr(u"unknown kind \"{}\"; a hook is post, json or run"), kind));
      continue;
    }
    file.hooks.push_back(std::move(hook));
  }
  return file;
}

std::string HookLabel(const Hook& hook) {
  const std::string& word = hook.words.front();
  if (hook.kind == HookKind::Run) return "run " + word;
  const size_t hostStart = word.find("://") + 3;
  size_t hostEnd = word.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = word.size();
  std::string host = word.substr(hostStart, hostEnd - hostStart);
  if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  const bool more = hostEnd + 1 < word.size() || (hostEnd < word.size() && word[hostEnd] != '/');
  return std::string(hook.kind == HookKind::Post ? "post " : "json ") + word.substr(0, hostStart) +
         host + (more ? "/..." : "/");
}

}  // namespace bh
