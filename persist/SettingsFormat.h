#pragma once
// Settings.ini: one double-quoted value per line, each line ending in CR LF. Values are
// written as UTF-8, which is byte for byte the old format for every ASCII value; a file
// that is not valid UTF-8 comes from the old edition and is read as Windows-1252; one
// that starts with a UTF-16 byte-order mark was saved so by a text editor.
#include <string>
#include <vector>

#include "platform/Text.h"

namespace bh {

std::string EncodeSettingsLine(const Text& value);

// Lines 1 to 3 hold the URL, the interval and the broadcast option; the codes follow.
constexpr size_t kSettingsFirstCode = 3;
constexpr size_t kSettingsMaxCodes = 14;

// The values of a settings file in order, as far as the restore reads them: fewer than
// kSettingsFirstCode when the file ends early, and no more than 14 codes. Throws nothing
// but std::bad_alloc.
std::vector<Text> ReadSettingsValues(const std::string& fileBytes);
// One quoted line for each value.
std::string WriteSettingsValues(const std::vector<Text>& values);

class QuotedValueReader final {
 public:
  explicit QuotedValueReader(const std::string& fileBytes);
  // True when no value is left; blank lines are not values.
  bool atEnd() const;
  // The next value: the text between the first and the last double quote of its line,
  // so a value written with a quote inside reads back whole; a line edited by hand
  // without quotes gives the line less the white space around it. Throws Failure
  // kInputPastEnd when no value is left.
  Text next();

 private:
  void skipBlankLines();

  Text text_;
  size_t pos_ = 0;
};

}  // namespace bh
