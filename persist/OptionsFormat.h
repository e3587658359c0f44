#pragma once
// Options.ini: UTF-8 "key = value" lines under "[section]" headings. The file is kept
// line by line, so that a save changes only the values the program knows and keeps the
// rest: keys of a newer copy, comments, blank lines.
#include <optional>
#include <string>
#include <vector>

#include "monitor/WatchOptions.h"
#include "platform/Text.h"

namespace bh {

class OptionsDocument final {
 public:
  // A line that is neither blank, a comment, a section nor a key = value pair, or that is
  // not UTF-8, is damaged: listed, then left out of the document. Throws nothing but
  // std::bad_alloc.
  static OptionsDocument Parse(const std::string& fileBytes);

  // The last value of key in section.
  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  // Replaces the value in place, or adds the key at the end of its section (a new
  // section at the end of the file).
  void set(const std::string& section, const std::string& key, const std::string& value);
  std::string write() const;

  // Line numbers, from 1, of the damaged lines, with what was wrong.
  struct Damage {
    size_t line;
    std::string reason;
  };
  const std::vector<Damage>& damage() const { return damage_; }

 private:
  struct Line {
    std::string text;     // as written, without its line end
    std::string section;  // the section it belongs to
    std::string key;      // empty unless a key = value line
  };
  std::vector<Line> lines_;
  // Kept as the editor that saved the file wrote it.
  bool byteOrderMark_ = false;
  std::vector<Damage> damage_;
};

// The options that a document holds; a missing or unreadable value keeps its default,
// and a value that is there but not understood is added to damage.
WatchOptions ReadWatchOptions(const OptionsDocument& document,
                              std::vector<std::string>* damage = nullptr);
void WriteWatchOptions(const WatchOptions& options, OptionsDocument& document);

}  // namespace bh
