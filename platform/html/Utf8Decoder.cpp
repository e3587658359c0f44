/*
 * Turns bytes of a given charset, fed in pieces, into UTF-8 appended to out. The constructor picks
 * one of four ways; decode() takes each piece in order, and finish() is called once after the
 * last. Between pieces carry_ keeps an unfinished UTF-8 sequence and pendingLead_ a lead surrogate
 * from ICU, so that a character split across two pieces still comes out whole.
 */
#include "platform/html/Utf8Decoder.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/html/Charset.h"
#include "platform/Text.h"

namespace bh::html {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Built on first use and then shared by all decoders; each entry is the UTF-8 form of the byte
// that indexes it.
const std::array<std::string, 256>& Windows1252Table() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      t[static_cast<size_t>(b)] = ToUtf8(FromWindows1252(std::string_view(&byte, 1)));
    }
    return t;
  }();
  return table;
}

}  // namespace

Utf8Decoder::Utf8Decoder(const std::string& charset) {
  if (charset == kUtf8) {
    kind_ = Kind::Utf8;
    return;
  }
  if (charset == kUserDefined) {
    kind_ = Kind::UserDefined;
    return;
  }
  if (charset != kWindows1252) {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(charset.c_str(), &status);
    // U_SUCCESS also lets warnings through. A name ICU cannot open falls through to windows-1252,
    // so Kind::Icu implies an open converter.
    if (U_SUCCESS(status) && converter_ != nullptr) {
      kind_ = Kind::Icu;
      return;
    }
    if (converter_ != nullptr) ucnv_close(converter_);
    converter_ = nullptr;
  }
  kind_ = Kind::Windows1252;
}

Utf8Decoder::~Utf8Decoder() {
  if (converter_ != nullptr) ucnv_close(converter_);
}

void Utf8Decoder::decode(std::string_view bytes, std::string& out) {
  switch (kind_) {
    case Kind::Utf8:
      decodeUtf8(bytes, out);
      break;
    case Kind::Windows1252: {
      const auto& table = Windows1252Table();
      for (const char c : bytes) {
        if (static_cast<uint8_t>(c) < 0x80) out += c;
        else out += table[static_cast<uint8_t>(c)];
      }
      break;
    }
    case Kind::UserDefined:
      for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        // Bytes from 0x80 up move to private-use characters: 0x80 becomes U+F780 and 0xFF becomes
        // U+F7FF.
        if (b < 0x80) out += c;
        else out += ToUtf8(std::u16string(1, static_cast<char16_t>(0xF700 + b)));
      }
      break;
    case Kind::Icu:
      decodeIcu(bytes, false, out);
      break;
  }
}

void Utf8Decoder::finish(std::string& out) {
  if (kind_ == Kind::Icu) decodeIcu({}, true, out);
  // Only decodeUtf8() fills carry_; however many bytes it holds, the cut sequence gives one
  // replacement character.
  if (!carry_.empty()) out += kReplacement;
  carry_.clear();
}

void Utf8Decoder::decodeUtf8(std::string_view bytes, std::string& out) {
  if (!carry_.empty()) {
    // A sequence begun in the carried bytes ends within the next three.
    const size_t carried = carry_.size();
    const std::string joined = carry_ + std::string(bytes.substr(0, 3));
    carry_.clear();
    size_t i = 0;
    while (i < carried) {
      size_t bad;
      const int len = Utf8SequenceAt(joined, i, bad);
      // Three more bytes are enough to complete a sequence, so one still unfinished means the
      // piece was shorter and lies wholly in joined: returning here loses none of it.
      if (len < 0) {
        carry_ = joined.substr(i);
        return;
      }
      if (len == 0) {
        out += kReplacement;
        i += bad;
      } else {
        out.append(joined, i, static_cast<size_t>(len));
        i += static_cast<size_t>(len);
      }
    }
    // i - carried is how much of the new piece was used. With E2 carried and 82 AC 41 coming in,
    // the sequence is 3 long, so 2 bytes are dropped and 41 remains.
    bytes.remove_prefix(i - carried);
  }
  size_t i = 0;
  size_t run = 0;  // start of the valid bytes not yet copied
  while (i < bytes.size()) {
    // Markup is mostly ASCII: eight bytes are checked at a time.
    while (i + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      // A byte of 0x80 or more has its top bit set, so one test covers all eight, whatever the
      // byte order.
      if ((word & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    if (i == bytes.size()) break;
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t bad;
    const int len = Utf8SequenceAt(bytes, i, bad);
    if (len > 0) {
      i += static_cast<size_t>(len);
      continue;
    }
    out.append(bytes.data() + run, i - run);
    if (len < 0) {
      carry_.assign(bytes.substr(i));
      return;
    }
    out += kReplacement;
    // For 61 FF 62 with bad at 1, 61 is copied, the replacement is added, run and i become 2, and
    // the append after the loop copies 62.
    run = i += bad;
  }
  out.append(bytes.data() + run, i - run);
}

void Utf8Decoder::decodeIcu(std::string_view bytes, bool flush, std::string& out) {
  std::array<UChar, 8192> buffer;
  const char* source = bytes.data();
  const char* const sourceLimit = bytes.data() + bytes.size();
  for (;;) {
    // A lead surrogate held back from the last output goes first, to meet its trail.
    UChar* const start = buffer.data() + (pendingLead_ != 0 ? 1 : 0);
    if (pendingLead_ != 0) buffer[0] = pendingLead_;
    pendingLead_ = 0;
    UChar* target = start;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter_, &target, buffer.data() + buffer.size(), &source, sourceLimit,
                   nullptr, flush, &status);
    const bool more = status == U_BUFFER_OVERFLOW_ERROR;
    // A trailing lead is held back because converting it apart from its trail would split the
    // pair. If nothing followed a pending lead, target[-1] is that same lead and it is held again.
    // Only the last round of a flush lets it go, as no trail can come any more.
    if (target > buffer.data() && U16_IS_LEAD(target[-1]) && !(flush && !more)) {
      pendingLead_ = target[-1];
      --target;
    }
    out += ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()),
                                      static_cast<size_t>(target - buffer.data())));
    if (!more) break;
  }
}

}  // namespace bh::html
