#include "persist/SettingsFormat.h"

#include <cstdint>

#include "platform/Failure.h"
#include "platform/Catalogue.h"

namespace bh {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// Text editors save UTF-16 with a byte-order mark. Lone surrogates become U+FFFD, as
// UTF-8 would give them, so that a value reads back the same after a save.
Text FromUtf16(const std::string& bytes, bool bigEndian) {
  Text units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<uint8_t>(bytes[i]), b1 = static_cast<uint8_t>(bytes[i + 1]);
    units += static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  if (bytes.size() % 2 != 0) units += u'\uFFFD';
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      units[i] = u'\uFFFD';
    }
  }
  return units;
}

bool StartsWith(const std::string& bytes, const char* mark) {
  return bytes.compare(0, 2, mark) == 0;
}

Text DecodeFile(const std::string& bytes) {
  if (StartsWith(bytes, "\xFF\xFE")) return FromUtf16(bytes, false);
  if (StartsWith(bytes, "\xFE\xFF")) return FromUtf16(bytes, true);
  if (!IsValidUtf8(bytes)) return FromWindows1252(bytes);
  Text text = FromUtf8(bytes);
  if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
  return text;
}

}  // namespace

std::string EncodeSettingsLine(const Text& value) { return "\"" + ToUtf8(value) + "\"\r\n"; }

std::vector<Text> ReadSettingsValues(const std::string& fileBytes) {
  QuotedValueReader reader(fileBytes);
  std::vector<Text> values;
  while (!reader.atEnd() && values.size() < kSettingsFirstCode + kSettingsMaxCodes)
    values.push_back(reader.next());
  return values;
}

std::string WriteSettingsValues(const std::vector<Text>& values) {
  std::string bytes;
  for (const auto& value : values) bytes += EncodeSettingsLine(value);
  return bytes;
}

QuotedValueReader::QuotedValueReader(const std::string& fileBytes) : text_(DecodeFile(fileBytes)) {
  skipBlankLines();
}

void QuotedValueReader::skipBlankLines() {
  size_t p = pos_;
  while (p < text_.size()) {
    if (IsLineEnd(text_[p])) {
      pos_ = p + 1;
    } else if (!IsBlank(text_[p])) {
      return;
    }
    ++p;
  }
  pos_ = text_.size();
}

bool QuotedValueReader::atEnd() const { return pos_ >= text_.size(); }

Text QuotedValueReader::next() {
  if (atEnd()) throw Failure(Failure::kInputPastEnd, Tr(u"Input past end of file"));
  size_t end = pos_;
  while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
  size_t first = pos_, last = end;
  while (first < last && IsBlank(text_[first])) ++first;
  while (last > first && IsBlank(text_[last - 1])) --last;
  Text value;
  if (first < last && text_[first] == u'"') {
    const size_t close = text_.rfind(u'"', last - 1);
    value = close > first ? text_.substr(first + 1, close - first - 1)
                          : text_.substr(first + 1, last - first - 1);
  } else {
    value = text_.substr(first, last - first);
  }
  if (end < text_.size() && text_[end] == u'\r') ++end;
  if (end < text_.size() && text_[end] == u'\n') ++end;
  pos_ = end;
  skipBlankLines();
  return value;
}

}  // namespace bh
