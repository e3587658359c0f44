#include "persist/NetSendFormat.h"

#include <cstdint>

namespace bh {

std::string EncodeNetSend(const Text& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

Text DecodeNetSend(const std::string& bytes) {
  // The file is read into a buffer one byte longer, zero-filled, and decoded two bytes
  // at a time: a final unpaired byte gets that zero as its high byte, and after a whole
  // number of pairs the zero is left over.
  std::string buffer = bytes;
  buffer += '\0';
  Text text;
  text.reserve(buffer.size() / 2);
  for (size_t i = 0; i + 1 < buffer.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(buffer[i]) |
                                  (static_cast<uint8_t>(buffer[i + 1]) << 8));
  return text;
}

}  // namespace bh
