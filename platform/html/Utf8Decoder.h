#pragma once
#include <string>
#include <string_view>

struct UConverter;

namespace bh::html {

// Turns a page's bytes, in pieces as they arrive, into valid UTF-8: a sequence cut by
// the end of a piece is completed by the next, and what cannot be decoded becomes U+FFFD.
class Utf8Decoder final {
 public:
  // charset as CanonicalCharset gives it.
  explicit Utf8Decoder(const std::string& charset);
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  void decode(std::string_view bytes, std::string& out);
  // Ends the input: an unfinished sequence becomes U+FFFD.
  void finish(std::string& out);

 private:
  enum class Kind { Utf8, Windows1252, UserDefined, Icu };
  void decodeUtf8(std::string_view bytes, std::string& out);
  void decodeIcu(std::string_view bytes, bool flush, std::string& out);

  Kind kind_;
  std::string carry_;
  UConverter* converter_ = nullptr;
  char16_t pendingLead_ = 0;
};

}  // namespace bh::html
