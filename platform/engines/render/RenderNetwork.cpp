#include "platform/engines/render/RenderNetwork.h"

#include "platform/engines/render/DevToolsJson.h"
#include "platform/engines/render/DevToolsRender.h"

namespace bh {

using devtools::At;
using devtools::HostOf;
using devtools::NumberAt;
using devtools::StringAt;

bool RenderNetwork::handle(const std::string& method, const std::string& session,
                           const Json& params) {
  if (method.rfind("Network.", 0) != 0) return false;
  request(method, session, params);
  return true;
}

void RenderNetwork::request(const std::string& method, const std::string& session,
                            const Json& params) {
  // Not by session: a frame in a process of its own may end in its session a request
  // that its parent's saw start. The browser's ids are unique across its processes.
  const std::string id = StringAt(params, "requestId");
  if (method == "Network.requestWillBeSent") {
    const std::string host = HostOf(StringAt(At(params, "request"), "url"));
    settle_.requestStarted(id, host.empty() || host_.empty() || host == host_);
    if (session == main_ && StringAt(params, "type") == "Document" &&
        StringAt(params, "frameId") == target_)
      mainRequest_ = id;
  } else if (method == "Network.loadingFinished") {
    settle_.requestEnded(id);
  } else if (method == "Network.loadingFailed") {
    settle_.requestEnded(id);
    if (id == mainRequest_ && status_ == 0) mainError_ = StringAt(params, "errorText");
  } else if (method == "Network.dataReceived") {
    settle_.requestAnswered(id);
  } else if (method == "Network.responseReceived") {
    settle_.requestAnswered(id);
    if (session == main_ && StringAt(params, "type") == "Document" &&
        StringAt(params, "frameId") == target_) {
      status_ = static_cast<int>(NumberAt(At(params, "response"), "status"));
      url_ = StringAt(At(params, "response"), "url");
    }
  }
}

bool RenderNetwork::pageEvent(const std::string& method, const Json& params) {
  if (method != "Page.frameStartedNavigating" && method != "Page.frameRequestedNavigation" &&
      method != "Page.frameNavigated")
    return false;
  if (method == "Page.frameNavigated") {
    const Json& frame = At(params, "frame");
    if (StringAt(frame, "id") != target_) return true;
    const bool first = !committed_;
    url_ = StringAt(frame, "url");
    if (loader_.empty() || StringAt(frame, "loaderId") == loader_) committed_ = true;
    if (!committed_) return true;
    if (first) host_ = HostOf(url_);
    else if (!StringAt(frame, "unreachableUrl").empty())
      left_ = "the page went to an address that could not be reached";
    else if (HostOf(url_) != host_) left_ = "the page moved to another host: " + HostOf(url_);
    return true;
  }
  // Chromium keeps web pages from local files already; a render goes nowhere but the web
  // in any case.
  const std::string url = StringAt(params, "url");
  if (StringAt(params, "frameId") != target_ || !committed_) return true;
  // A pop-up it asks for is refused; the page itself stays.
  const std::string disposition = StringAt(params, "disposition");
  if (!disposition.empty() && disposition != "currentTab") return true;
  if (!RenderableAddress(url) && url.rfind("about:", 0) != 0) {
    channel_.send("Page.stopLoading", Json::object(), main_);
    left_ = "the page went to an address that is not http or https";
  } else if (RenderableAddress(url) && HostOf(url) != host_) {
    // What another host shows is not this page's list, nor its all-clear.
    left_ = "the page moved to another host: " + HostOf(url);
  }
  return true;
}

void RenderNetwork::documentRead(const std::string& documentUrl) {
  // The text read is of the document read: one of another host is not this page.
  if (committed_ && !documentUrl.empty() && HostOf(documentUrl) != host_)
    left_ = "the page moved to another address: " + documentUrl;
}

}  // namespace bh
