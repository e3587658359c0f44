#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/PageEngine.h"
#include "platform/html/Utf8Decoder.h"

namespace bh::html {

// Turns a response body, fed in pieces as it arrives, into the loaded document. The
// Content-Type decides HTML, text or other content; the charset comes from a byte-order
// mark, the Content-Type, the page's own meta declaration, or else Windows-1252. A page
// read as Windows-1252 for want of a declaration in its first bytes whose parse then meets
// one is decoded again with that charset, as browsers do.
class DocumentBuilder final {
 public:
  explicit DocumentBuilder(std::string_view contentType);
  ~DocumentBuilder();
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  void feed(std::string_view bytes);
  std::unique_ptr<HtmlDocument> finish();
  // The body's announced length, when known: the page then grows in place, without copies.
  void expect(size_t bytes);

  static std::unique_ptr<HtmlDocument> Build(std::string_view contentType, std::string_view body);

 private:
  enum class Kind { Html, Plain, Opaque, Unknown };
  void begin();
  void consume(std::string_view bytes);
  std::string parse(bool& runsScripts, bool& stylesMayHide, std::string& reading);

  Kind kind_;
  std::string headerCharset_;
  std::string head_;  // the first bytes, until the kind and charset are settled
  bool begun_ = false;
  std::unique_ptr<Utf8Decoder> decoder_;
  bool guessed_ = false;  // Windows-1252 taken for want of any declaration
  std::string utf8_;      // the whole page, decoded
  bool afterCr_ = false;
  size_t expected_ = 0;  // the announced length, or 0
  bool early_ = false;   // the page may be read as it arrives
  // Reads the page on a thread of its own as it arrives; goes before utf8_ does.
  class EarlyReading;
  std::unique_ptr<EarlyReading> reading_;
};

}  // namespace bh::html
