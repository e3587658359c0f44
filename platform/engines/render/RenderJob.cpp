#include "platform/engines/render/RenderJob.h"

#include <cctype>

namespace bh {

bool RenderableAddress(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return (scheme == "http" || scheme == "https") && url.size() > scheme.size() &&
         url.compare(scheme.size(), 3, "://") == 0;
}

RenderResult RefusedAddress(const std::string& url) {
  RenderResult result;
  result.done = true;
  result.ended = RenderEnd::Failed;
  result.url = url;
  result.error = "only http and https pages are rendered";
  return result;
}

std::optional<RenderResult> RefuseUnrenderable(const std::string& url) {
  // Never handed to a browser: a file: address must not be read.
  if (RenderableAddress(url)) return std::nullopt;
  return RefusedAddress(url);
}

RenderResult RunRenderJob(const RenderJob& job) {
  if (job.refuse)
    if (auto refused = job.refuse(job.url)) return std::move(*refused);
  RenderResult result;
  std::unique_ptr<BrowserLink> link = job.launch ? job.launch(result.problem) : nullptr;
  if (!link) return result;
  if (job.running) job.running(link.get());
  result = job.render(*link);
  if (!result.done && job.explain) job.explain(*link, result);
  if (job.running) job.running(nullptr);
  link->close();
  return result;
}

}  // namespace bh
