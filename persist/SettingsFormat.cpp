#include "persist/SettingsFormat.h"

#include "platform/Failure.h"

namespace bh {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

Text DecodeFile(const std::string& bytes) {
  if (!IsValidUtf8(bytes)) return FromWindows1252(bytes);
  Text text = FromUtf8(bytes);
  if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
  return text;
}

}  // namespace

std::string EncodeSettingsLine(const Text& value) { return "\"" + ToUtf8(value) + "\"\r\n"; }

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
  if (atEnd()) throw Failure(Failure::kInputPastEnd, u"Input past end of file");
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
