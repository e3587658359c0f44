#include "platform/html/DocumentBuilder.h"

#include "platform/html/Charset.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/MarkupFixups.h"
#include "platform/html/MetaCharset.h"
#include "platform/html/OpaqueDocument.h"
#include "platform/html/PageTextDocument.h"
#include "platform/html/WellNestedReader.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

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

// Decoding from these charsets gives at most three bytes for each byte of the body.
constexpr size_t kGrowth = 3;
// Room kept beyond the announced length, so that no piece moves the page.
constexpr size_t kSlack = size_t{1} << 18;
// A body shorter than this is read whole at its end.
constexpr size_t kEarlyFrom = size_t{1} << 16;
// The reader reads on once this much more has come.
constexpr size_t kEarlyStep = size_t{1} << 16;

}  // namespace

// The page is read while the rest of it arrives, into a builder of its own. The page stays
// where it is meanwhile: its room is reserved, and a piece that might move it ends this
// first.
class DocumentBuilder::EarlyReading {
 public:
  EarlyReading(const char* page, size_t expected) : page_(page), reading_(builder_) {
    builder_.reserve(expected);
    thread_ = std::thread([this] { run(); });
  }
  ~EarlyReading() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  EarlyReading(const EarlyReading&) = delete;
  EarlyReading& operator=(const EarlyReading&) = delete;

  void arrived(size_t size) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      size_ = size;
    }
    changed_.notify_one();
  }

  // The page is whole: read, or given up on.
  bool finish(size_t size) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      size_ = size;
      whole_ = true;
    }
    changed_.notify_one();
    thread_.join();
    return outcome_ == WellNestedReading::Outcome::Read;
  }
  InnerTextBuilder& builder() { return builder_; }
  GaveUp gaveUp() const { return reading_.gaveUp(); }

 private:
  void run() {
    size_t done = 0;
    for (;;) {
      size_t size;
      bool whole;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || whole_ || size_ >= done + kEarlyStep; });
        if (stop_) return;
        size = size_;
        whole = whole_;
      }
      outcome_ = reading_.readOn(std::string_view(page_, size), whole);
      if (outcome_ != WellNestedReading::Outcome::Waiting) return;
      done = size;
    }
  }

  const char* const page_;
  InnerTextBuilder builder_;
  WellNestedReading reading_;
  WellNestedReading::Outcome outcome_ = WellNestedReading::Outcome::Waiting;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t size_ = 0;
  bool whole_ = false, stop_ = false;
  std::thread thread_;
};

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
  if (reading_ && utf8_.size() + 2 * kGrowth > utf8_.capacity()) reading_.reset();
  decoder_->finish(utf8_);
  NormalizeLineEnds(utf8_, from, afterCr_);
  bool runsScripts = false, stylesMayHide = false;
  std::string reading = "a text page, not read as HTML";
  std::string text =
      kind_ == Kind::Html ? parse(runsScripts, stylesMayHide, reading) : std::move(utf8_);
  utf8_ = std::string();
  auto document = PageTextDocument::FromUtf8(std::move(text), runsScripts);
  document->setStylesMayHide(stylesMayHide);
  document->setReading(std::move(reading));
  return document;
}

void DocumentBuilder::expect(size_t bytes) {
  // Most of a page is ASCII, one byte in any charset; the rest may take more, then it grows.
  // Room never touched costs no memory.
  if (kind_ != Kind::Opaque) utf8_.reserve(bytes + bytes / 16 + kSlack);
  expected_ = bytes;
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
  early_ = kind_ == Kind::Html && (charset == kUtf8 || charset == kWindows1252);
  decoder_ = std::make_unique<Utf8Decoder>(charset);
  std::string head = std::move(head_);
  head_ = std::string();
  consume(std::string_view(head).substr(bom));
}

void DocumentBuilder::consume(std::string_view bytes) {
  const size_t from = utf8_.size();
  if (reading_ && from + kGrowth * (bytes.size() + 4) > utf8_.capacity()) {
    reading_.reset();
    early_ = false;
  }
  decoder_->decode(bytes, utf8_);
  NormalizeLineEnds(utf8_, from, afterCr_);
  if (reading_) {
    reading_->arrived(utf8_.size());
  } else if (early_ && utf8_.size() + kEarlyFrom < expected_ &&
             expected_ + kSlack <= utf8_.capacity()) {
    reading_ = std::make_unique<EarlyReading>(utf8_.data(), expected_);
    reading_->arrived(utf8_.size());
  }
}

namespace {

std::string Reading(bool fast, GaveUp gaveUp, bool early) {
  if (fast)
    return early ? "the fast reader read the page as it arrived" : "the fast reader read the page";
  if (gaveUp.why == Reason::None) return "libxml2 read the page";
  return "libxml2 read the page: the fast reader gave up at byte " + std::to_string(gaveUp.at) +
         " of its UTF-8 text, on " + std::string(Describe(gaveUp.why));
}

}  // namespace

std::string DocumentBuilder::parse(bool& runsScripts, bool& stylesMayHide, std::string& reading) {
  std::string text;
  {
    std::string declared;
    const bool readEarly = reading_ != nullptr;
    if (readEarly && reading_->finish(utf8_.size())) {
      reading = Reading(true, {}, true);
      text = reading_->builder().finish();
      runsScripts = reading_->builder().runsScripts();
      stylesMayHide = reading_->builder().stylesMayHide();
      declared = reading_->builder().declaredCharset();
    } else {
      // A page given up on as it arrived goes straight to libxml2.
      HtmlTextParser parser(!readEarly);
      text = parser.parse(utf8_);
      reading = Reading(parser.readFast(), readEarly ? reading_->gaveUp() : parser.gaveUp(), false);
      runsScripts = parser.runsScripts();
      stylesMayHide = parser.stylesMayHide();
      declared = parser.declaredCharset();
    }
    reading_.reset();
    if (!guessed_) declared.clear();
    if (declared == kUtf16Le || declared == kUtf16Be) declared = kUtf8;
    if (declared == kUserDefined) declared = kWindows1252;
    if (declared.empty() || declared == kWindows1252) return text;
    reading = "decoded again as " + declared + "; ";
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
  reading += Reading(parser.readFast(), parser.gaveUp(), false);
  runsScripts = parser.runsScripts();
  stylesMayHide = parser.stylesMayHide();
  return text;
}

}  // namespace bh::html
