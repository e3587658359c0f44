#pragma once
// Settings.ini: one double-quoted value per line, each line ending in CR LF. Values are
// written as UTF-8, which is byte for byte the old format for every ASCII value; a file
// that is not valid UTF-8 comes from the old edition and is read as Windows-1252.
#include <string>
#include <vector>

#include "platform/Text.h"

namespace bh {

std::string EncodeSettingsLine(const Text& value);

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
