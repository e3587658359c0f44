/*
 * Carries one page load from request to document while a transport reports what arrives. After
 * begin, the transport sends requestHeaders and gives the status to endsWithStatus; if that
 * returns false for a body, beginBody, receive and finishBody build the page and deliver ends the
 * load. Failures go through fail. Every ending meets in end, which doesn't compare generations, so
 * a late callback must be checked with current() first.
 */
#include "platform/engines/PageLoad.h"

#include "platform/AppInfo.h"
#include "platform/html/DocumentBuilder.h"
#include "platform/html/PageTextDocument.h"

namespace bh {

// Defined here because the header only declares DocumentBuilder, and destroying the unique_ptr
// needs the complete type.
PageLoad::PageLoad() = default;
PageLoad::~PageLoad() = default;

std::string PageLoad::UserAgent() {
  return std::string(app::kName) + '/' + app::kVersion + " (" + app::kEdition + ')';
}

unsigned PageLoad::begin(std::string address) {
  // A new generation makes current() false for callbacks of the earlier load. The old document
  // stays available until this load ends.
  ++generation_;
  busy_ = true;
  address_ = std::move(address);
  received_ = 0;
  builder_.reset();
  return generation_;
}

std::vector<HttpHeader> PageLoad::requestHeaders() const {
  std::vector<HttpHeader> headers = {
      {"Accept", "text/html,application/xhtml+xml,text/plain;q=0.9,*/*;q=0.8"}};
  if (lastGood_.page && address_ == lastGood_.address) {
    // No local clock takes part: the server compares what it gave.
    if (!lastGood_.etag.empty()) headers.emplace_back("If-None-Match", lastGood_.etag);
    if (!lastGood_.lastModified.empty())
      headers.emplace_back("If-Modified-Since", lastGood_.lastModified);
  }
  return headers;
}

bool PageLoad::halt() {
  if (!busy_) return false;
  // Raised here too, so the halted load's number is no longer the latest one.
  ++generation_;
  busy_ = false;
  builder_.reset();
  return true;
}

PageLoad::Reply PageLoad::reply(int status) {
  // Must precede the 300 test, which would take a 304 as well; a 304 without a kept page for this
  // address gets a status page.
  if (status == 304 && lastGood_.page && address_ == lastGood_.address) return Reply::LastGood;
  // A 3xx here is a redirect not followed: to http from https, or one too many.
  if (status >= 300) return Reply::StatusPage;
  if (status <= 0) return Reply::NoResponse;
  return Reply::Body;
}

bool PageLoad::endsWithStatus(int status) {
  switch (reply(status)) {
    case Reply::LastGood:
      deliverLastGood();
      return true;
    case Reply::StatusPage:
      deliverStatusPage(status);
      return true;
    case Reply::NoResponse:
    case Reply::Body:
      break;
  }
  return false;
}

bool PageLoad::beginBody(std::string_view contentType, int64_t announcedLength) {
  // An unknown length is negative and passes; receive then enforces the limit on what really
  // comes.
  if (announcedLength > limits.maxBodyBytes) return false;
  builder_ = std::make_unique<html::DocumentBuilder>(contentType);
  // Compressed bodies arrive larger than announced; they grow as they come.
  if (announcedLength > 0) builder_->expect(static_cast<size_t>(announcedLength));
  return true;
}

bool PageLoad::receive(std::string_view piece) {
  // Counted before parsing, so the piece that crosses the limit is never fed; a body of exactly
  // the limit passes.
  received_ += static_cast<int64_t>(piece.size());
  if (received_ > limits.maxBodyBytes) return false;
  // The body of an error status is never shown, so it is only counted.
  if (builder_) builder_->feed(piece);
  return true;
}

std::unique_ptr<html::DocumentBuilder> PageLoad::takeBody() { return std::move(builder_); }

std::shared_ptr<HtmlDocument> PageLoad::finishBody() {
  // Moving the builder out leaves hasBody() false, and a second call returns null.
  std::unique_ptr<html::DocumentBuilder> builder = std::move(builder_);
  return builder ? std::shared_ptr<HtmlDocument>(builder->finish()) : nullptr;
}

void PageLoad::deliver(int status, std::shared_ptr<HtmlDocument> page, std::string finalAddress,
                       std::string etag, std::string lastModified) {
  // Kept under the requested address, not the final one, because later requests are compared with
  // that. The page and final address are copied here before the next line moves them away.
  if (status == 200)
    lastGood_ = {address_, std::move(etag), std::move(lastModified), finalAddress, page};
  end(std::move(page), std::move(finalAddress));
}

// Passes copies, so the kept page can answer further 304s.
void PageLoad::deliverLastGood() { end(lastGood_.page, lastGood_.location); }

void PageLoad::deliverStatusPage(int status) {
  end(std::make_shared<html::PageTextDocument>(HttpStatusText(status)), {});
}

void PageLoad::fail(LoadFailure failure) {
  end(std::make_shared<html::PageTextDocument>(LoadFailureText(failure)), {});
}

void PageLoad::end(std::shared_ptr<HtmlDocument> document, std::string location) {
  builder_.reset();
  document_ = std::move(document);
  location_ = std::move(location);
  busy_ = false;
}

}  // namespace bh
