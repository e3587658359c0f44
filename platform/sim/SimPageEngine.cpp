#include "platform/sim/SimPageEngine.h"

#include "platform/Failure.h"
#include "platform/html/OpaqueDocument.h"
#include "platform/html/PageTextDocument.h"
#include "platform/sim/Json.h"

namespace bh::sim {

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
      case PageKind::None:
        document_.reset();
        break;
      case PageKind::Html:
        document_ = std::make_unique<html::PageTextDocument>(nextText_);
        break;
      case PageKind::NonHtml:
        document_ = std::make_unique<html::OpaqueDocument>();
        break;
    }
    location_ = document_ ? nextLocation_.value_or(pendingUrl_) : Text();
  }
  if (DownloadComplete) DownloadComplete();
}

}  // namespace bh::sim
