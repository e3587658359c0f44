#include "platform/html/DocumentBuilder.h"

#include "platform/html/Charset.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/MarkupFixups.h"
#include "platform/html/MetaCharset.h"
#include "platform/html/OpaqueDocument.h"
#include "platform/html/PageTextDocument.h"

#include <cstdint>

namespace bh::html {

namespace {

// Without a Content-Type, binary-looking bytes are not taken for a page.
bool LooksBinary(std::string_view head) {
  const size_t start = head.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && head.substr(start, 5) == "%PDF-") return true;
  return head.find('\0') != std::string_view::npos;
}

// The bytes whose Windows-1252 decoding gave utf8.
std::string ToWindows1252(std::string_view utf8) {
  char16_t high[32];
  for (int b = 0; b < 32; ++b) {
    const char byte = static_cast<char>(0x80 + b);
    high[b] = FromWindows1252(std::string_view(&byte, 1))[0];
  }
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      bytes += utf8[i++];
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += length;
    char byte = '?';
    if (c >= 0xA0 && c <= 0xFF) byte = static_cast<char>(c);
    for (int b = 0; b < 32; ++b)
      if (high[b] == c) byte = static_cast<char>(0x80 + b);
    bytes += byte;
  }
  return bytes;
}

}  // namespace

DocumentBuilder::DocumentBuilder(std::string_view contentType)
    : headerCharset_(CanonicalCharset(ContentTypeCharset(contentType))) {
  const std::string media = MediaType(contentType);
  if (media.empty()) kind_ = Kind::Unknown;
  else if (media == "text/html" || media == "application/xhtml+xml") kind_ = Kind::Html;
  else if (media.rfind("text/", 0) == 0) kind_ = Kind::Plain;
  else kind_ = Kind::Opaque;
}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::feed(std::string_view bytes) {
  if (kind_ == Kind::Opaque) return;
  if (begun_) return consume(bytes);
  head_.append(bytes);
  if (head_.size() >= kMetaPrescanBytes) begin();
}

std::unique_ptr<HtmlDocument> DocumentBuilder::finish() {
  if (kind_ == Kind::Opaque) return std::make_unique<OpaqueDocument>();
  if (!begun_) begin();
  if (kind_ == Kind::Opaque) return std::make_unique<OpaqueDocument>();
  const size_t from = utf8_.size();
  decoder_->finish(utf8_);
  NormalizeLineEnds(utf8_, from, afterCr_);
  bool runsScripts = false;
  std::string text = kind_ == Kind::Html ? parse(runsScripts) : std::move(utf8_);
  utf8_ = std::string();
  return PageTextDocument::FromUtf8(std::move(text), runsScripts);
}

void DocumentBuilder::expect(size_t bytes) {
  // Most of a page is ASCII, one byte in any charset; the rest may take more, then it grows.
  if (kind_ != Kind::Opaque) utf8_.reserve(bytes + bytes / 16);
}

std::unique_ptr<HtmlDocument> DocumentBuilder::Build(std::string_view contentType,
                                                     std::string_view body) {
  DocumentBuilder builder(contentType);
  builder.expect(body.size());
  builder.feed(body);
  return builder.finish();
}

void DocumentBuilder::begin() {
  begun_ = true;
  // Only the first bytes decide, however many have arrived by now.
  if (kind_ == Kind::Unknown)
    kind_ = LooksBinary(std::string_view(head_).substr(0, kMetaPrescanBytes)) ? Kind::Opaque
                                                                              : Kind::Html;
  if (kind_ == Kind::Opaque) return head_.clear();
  size_t bom = 0;
  std::string charset = BomCharset(head_, bom);
  if (charset.empty()) charset = headerCharset_;
  if (charset.empty() && kind_ == Kind::Html) {
    charset = CanonicalCharset(MetaCharset(head_));
    // A page that reads its own declaration in an ASCII-compatible charset cannot be UTF-16.
    if (charset == kUtf16Le || charset == kUtf16Be) charset = kUtf8;
    if (charset == kUserDefined) charset = kWindows1252;
  }
  guessed_ = charset.empty();
  if (charset.empty()) charset = kWindows1252;
  decoder_ = std::make_unique<Utf8Decoder>(charset);
  std::string head = std::move(head_);
  head_ = std::string();
  consume(std::string_view(head).substr(bom));
}

void DocumentBuilder::consume(std::string_view bytes) {
  const size_t from = utf8_.size();
  decoder_->decode(bytes, utf8_);
  NormalizeLineEnds(utf8_, from, afterCr_);
}

std::string DocumentBuilder::parse(bool& runsScripts) {
  std::string text;
  {
    HtmlTextParser parser;
    text = parser.parse(utf8_);
    runsScripts = parser.runsScripts();
    std::string declared = guessed_ ? parser.declaredCharset() : std::string();
    if (declared == kUtf16Le || declared == kUtf16Be) declared = kUtf8;
    if (declared == kUserDefined) declared = kWindows1252;
    if (declared.empty() || declared == kWindows1252) return text;
    // Windows-1252 maps bytes to characters one to one, so the page's bytes come back
    // from its text; line ends are the same in every charset a declaration can name.
    text = std::string();
    std::string bytes = ToWindows1252(utf8_);
    utf8_ = std::string();
    Utf8Decoder decoder(declared);
    decoder.decode(bytes, utf8_);
    decoder.finish(utf8_);
  }
  HtmlTextParser parser;
  text = parser.parse(utf8_);
  runsScripts = parser.runsScripts();
  return text;
}

}  // namespace bh::html
