#include "platform/html/DocumentBuilder.h"

#include "platform/html/Charset.h"
#include "platform/html/MarkupFixups.h"
#include "platform/html/MetaCharset.h"
#include "platform/html/OpaqueDocument.h"
#include "platform/html/PageTextDocument.h"

namespace bh::html {

namespace {

// Without a Content-Type, binary-looking bytes are not taken for a page.
bool LooksBinary(std::string_view head) {
  const size_t start = head.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && head.substr(start, 5) == "%PDF-") return true;
  return head.find('\0') != std::string_view::npos;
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
  std::string text;
  bool runsScripts = false;
  if (kind_ == Kind::Html) {
    parser_->feed(utf8_);
    utf8_.clear();
    text = parser_->finish();
    runsScripts = parser_->runsScripts();
    parser_.reset();
  } else {
    text = std::move(utf8_);
  }
  utf8_ = std::string();
  Text utf16 = FromUtf8(text);
  text = std::string();
  return std::make_unique<PageTextDocument>(std::move(utf16), runsScripts);
}

std::unique_ptr<HtmlDocument> DocumentBuilder::Build(std::string_view contentType,
                                                     std::string_view body) {
  DocumentBuilder builder(contentType);
  builder.feed(body);
  return builder.finish();
}

void DocumentBuilder::begin() {
  begun_ = true;
  // Only the first bytes decide, however many have arrived by now.
  if (kind_ == Kind::Unknown)
    kind_ = LooksBinary(std::string_view(head_).substr(0, kMetaPrescanBytes)) ? Kind::Opaque : Kind::Html;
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
  if (charset.empty()) charset = kWindows1252;
  decoder_ = std::make_unique<Utf8Decoder>(charset);
  if (kind_ == Kind::Html) parser_ = std::make_unique<HtmlTextParser>();
  std::string head = std::move(head_);
  head_ = std::string();
  consume(std::string_view(head).substr(bom));
}

void DocumentBuilder::consume(std::string_view bytes) {
  const size_t from = utf8_.size();
  decoder_->decode(bytes, utf8_);
  NormalizeLineEnds(utf8_, from, afterCr_);
  // The decoder keeps an unfinished sequence back, so what it gave is whole UTF-8.
  if (parser_ && utf8_.size() >= (64 << 10)) {
    parser_->feed(utf8_);
    utf8_.clear();
  }
}

}  // namespace bh::html
