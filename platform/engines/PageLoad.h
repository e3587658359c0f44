#pragma once
// What a page engine does with a response, whatever carries it: the limits, which load is
// the current one, the validators and the last good page, the 304/3xx/size decisions and
// the user agent. An engine keeps only its transport and tells this what arrived.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PageEngine.h"
#include "platform/engines/ErrorPages.h"

namespace bh {

namespace html {
class DocumentBuilder;
}

// Every load ends within these bounds, whatever the server sends.
struct PageLoadLimits {
  std::chrono::milliseconds timeout{30000};
  int64_t maxBodyBytes = int64_t{32} << 20;
  int maxRedirects = 10;
};

using HttpHeader = std::pair<std::string, std::string>;

class PageLoad final {
 public:
  // What the status line of a final response (redirects followed) makes of the load.
  enum class Reply {
    LastGood,    // a 304 for the page delivered last: that page again
    StatusPage,  // a redirect not followed or an error status: its status document
    NoResponse,  // no status at all: the server is unreachable
    Body,        // the body is the page
  };

  PageLoad();
  ~PageLoad();
  PageLoad(const PageLoad&) = delete;
  PageLoad& operator=(const PageLoad&) = delete;

  // The User-Agent of every request for the page, whichever engine loads it.
  static std::string UserAgent();

  PageLoadLimits limits;

  // A new load of address (as the transport resolved it) begins; any earlier one no
  // longer counts. Returns the new load's generation.
  unsigned begin(std::string address);
  // The headers to send beside the user agent: the server's own validators go back as
  // they came, and only to the address they came from.
  std::vector<HttpHeader> requestHeaders() const;
  // True while the load of that generation is still the one in progress.
  bool current(unsigned generation) const { return busy_ && generation == generation_; }
  unsigned generation() const { return generation_; }
  // Halts the load in progress; false when none was. The document stays as it was.
  bool halt();

  Reply reply(int status);
  // Ends the load when its status alone decides what it gives (a 304 for the last page,
  // a redirect not followed, an error status); true then.
  bool endsWithStatus(int status);
  // The body begins, with its Content-Type and announced length (negative when unknown);
  // false when the announced length is beyond the limit.
  bool beginBody(std::string_view contentType, int64_t announcedLength);
  // A piece of the body came; false once the body is beyond the limit. Pieces of a body
  // not begun (an error status's) are only counted.
  bool receive(std::string_view piece);
  bool hasBody() const { return builder_ != nullptr; }
  // The body's parser, for an engine that builds the document elsewhere.
  std::unique_ptr<html::DocumentBuilder> takeBody();
  // The body read whole; may throw std::bad_alloc.
  std::shared_ptr<HtmlDocument> finishBody();

  // The load ends with the page, from finalAddress; a 200's page and its validators are
  // kept for a later 304 from the same address.
  void deliver(int status, std::shared_ptr<HtmlDocument> page, std::string finalAddress,
               std::string etag, std::string lastModified);
  void deliverLastGood();
  void deliverStatusPage(int status);
  void fail(LoadFailure failure);

  bool busy() const { return busy_; }
  HtmlDocument* document() const { return document_.get(); }
  // The address of the loaded document, or empty for none or for the engine's own
  // error documents.
  const std::string& location() const { return location_; }

 private:
  void end(std::shared_ptr<HtmlDocument> document, std::string location);

  unsigned generation_ = 0;
  bool busy_ = false;
  std::string address_;
  int64_t received_ = 0;
  std::unique_ptr<html::DocumentBuilder> builder_;
  std::shared_ptr<HtmlDocument> document_;
  std::string location_;
  // The last page delivered whole, with the validators its server gave for it.
  struct LastGood {
    std::string address, etag, lastModified, location;
    std::shared_ptr<HtmlDocument> page;
  } lastGood_;
};

}  // namespace bh
