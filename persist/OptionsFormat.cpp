#include "persist/OptionsFormat.h"

namespace bh {

namespace {

constexpr char kPage[] = "page";
constexpr char kAlert[] = "alert";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::optional<bool> OnOff(const std::string& value) {
  if (value == "on") return true;
  if (value == "off") return false;
  return std::nullopt;
}

}  // namespace

OptionsDocument OptionsDocument::Parse(const std::string& fileBytes) {
  OptionsDocument document;
  std::string bytes = fileBytes;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    bytes.erase(0, 3);
    document.byteOrderMark_ = true;
  }
  std::string section;
  size_t number = 0;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::string trimmed = Trim(text);
    if (!IsValidUtf8(text)) {
      document.damage_.push_back({number, "not UTF-8"});
      continue;
    }
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') {
      document.lines_.push_back({text, section, ""});
      continue;
    }
    if (trimmed[0] == '[') {
      if (trimmed.back() != ']' || Trim(trimmed.substr(1, trimmed.size() - 2)).empty()) {
        document.damage_.push_back({number, "a section heading without its name or ']'"});
        continue;
      }
      section = Trim(trimmed.substr(1, trimmed.size() - 2));
      document.lines_.push_back({text, section, ""});
      continue;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos || Trim(trimmed.substr(0, equals)).empty()) {
      document.damage_.push_back({number, "not a key = value line"});
      continue;
    }
    document.lines_.push_back({text, section, Trim(trimmed.substr(0, equals))});
  }
  return document;
}

std::optional<std::string> OptionsDocument::get(const std::string& section,
                                                const std::string& key) const {
  std::optional<std::string> value;
  for (const Line& line : lines_)
    if (line.section == section && line.key == key)
      value = Trim(line.text.substr(line.text.find('=') + 1));
  return value;
}

void OptionsDocument::set(const std::string& section, const std::string& key,
                          const std::string& value) {
  const std::string text = key + " = " + value;
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (it->section == section && it->key == key) {
      // A line that already says it is left as the user wrote it.
      if (Trim(it->text.substr(it->text.find('=') + 1)) != value) it->text = text;
      return;
    }
  }
  size_t at = lines_.size();
  bool found = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].section != section) continue;
    found = true;
    // After the section's last line that is not blank.
    if (!Trim(lines_[i].text).empty()) at = i + 1;
  }
  if (!found) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", "", ""});
    lines_.push_back({"[" + section + "]", section, ""});
    at = lines_.size();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{text, section, key});
}

std::string OptionsDocument::write() const {
  // A first line that begins with the mark's character would lose it to the next read.
  const bool mark =
      byteOrderMark_ || (!lines_.empty() && lines_.front().text.compare(0, 3, "\xEF\xBB\xBF") == 0);
  std::string bytes = mark ? "\xEF\xBB\xBF" : "";
  for (const Line& line : lines_) bytes += line.text + "\r\n";
  return bytes;
}

WatchOptions ReadWatchOptions(const OptionsDocument& document, std::vector<std::string>* damage) {
  WatchOptions options;
  const auto report = [damage](const std::string& what) {
    if (damage != nullptr) damage->push_back(what);
  };
  if (const auto heading = document.get(kPage, "heading")) {
    if (heading->empty()) report("[page] heading is empty");
    else options.heading = FromUtf8(*heading);
  }
  const auto flag = [&](const char* section, const char* key, bool& field) {
    if (const auto value = document.get(section, key)) {
      if (const auto on = OnOff(*value)) field = *on;
      else report(std::string("[") + section + "] " + key + " is neither on nor off");
    }
  };
  flag(kPage, "whole codes", options.wholeCodes);
  flag(kAlert, "repeat alarm", options.repeatAlarm);
  return options;
}

void WriteWatchOptions(const WatchOptions& options, OptionsDocument& document) {
  document.set(kPage, "heading", ToUtf8(options.heading));
  document.set(kPage, "whole codes", options.wholeCodes ? "on" : "off");
  document.set(kAlert, "repeat alarm", options.repeatAlarm ? "on" : "off");
}

}  // namespace bh
