#include "platform/sim/SimPageEngine.h"

#include "platform/Failure.h"
#include "platform/sim/Json.h"

namespace bh::sim {

namespace {

class SimRange final : public TextRange {
 public:
  explicit SimRange(const Text& text) : text_(text) {}
  bool findText(const Text& needle) override {
    if (needle.size() > text_.size()) return false;
    for (size_t at = start_; at + needle.size() <= text_.size(); ++at) {
      size_t k = 0;
      while (k < needle.size() && FoldCaseSimple(text_[at + k]) == FoldCaseSimple(needle[k])) ++k;
      if (k == needle.size()) {
        start_ = at;
        return true;
      }
    }
    return false;
  }

 private:
  const Text& text_;
  size_t start_ = 0;
};

class SimSelection final : public Selection {
 public:
  explicit SimSelection(const Text& text) : text_(text) {}
  std::unique_ptr<TextRange> createRange() override { return std::make_unique<SimRange>(text_); }

 private:
  const Text& text_;
};

class SimHtmlDocument final : public HtmlDocument {
 public:
  explicit SimHtmlDocument(Text text) : text_(std::move(text)), selection_(text_) {}
  Selection& selection() override { return selection_; }

 private:
  Text text_;
  SimSelection selection_;
};

class SimOtherDocument final : public HtmlDocument {
 public:
  Selection& selection() override {
    throw Failure(438, u"Object doesn't support this property or method");
  }
};

}  // namespace

void SimPageEngine::Stop() {
  events_.emit(R"({"event":"stop"})");
  pending_ = false;
  busy_ = false;
  if (stopRaisesComplete_ && DownloadComplete) DownloadComplete();
}

void SimPageEngine::Navigate(const Text& url, int flags) {
  if (failNextNavigate_) {
    failNextNavigate_ = false;
    throw Failure(Failure::kUnspecified, u"Unspecified error");
  }
  events_.emit(R"({"event":"navigate","url":)" + JsonString(url) +
               ",\"flags\":" + std::to_string(flags) + "}");
  busy_ = true;
  pending_ = true;
  pendingUrl_ = url;
}

void SimPageEngine::setNextPage(PageKind kind, Text text) {
  nextKind_ = kind;
  nextText_ = std::move(text);
}

void SimPageEngine::complete() {
  if (pending_) {
    pending_ = false;
    busy_ = false;
    switch (nextKind_) {
      case PageKind::None: document_.reset(); break;
      case PageKind::Html: document_ = std::make_unique<SimHtmlDocument>(nextText_); break;
      case PageKind::NonHtml: document_ = std::make_unique<SimOtherDocument>(); break;
    }
    location_ = document_ ? nextLocation_.value_or(pendingUrl_) : Text();
  }
  if (DownloadComplete) DownloadComplete();
}

}  // namespace bh::sim
