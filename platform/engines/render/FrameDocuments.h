#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

// What the text of one frame needs from the protocol's pierced document: the closed
// shadow roots that script cannot reach, the objects and embeds that hold a document
// (script cannot tell an embed's), and the frames it holds, those among them, in the order
// in which its displayed text numbers them.
struct FrameDocument {
  std::vector<long long> closedRoots;   // backend node ids
  std::vector<long long> frameObjects;  // backend node ids
  std::vector<std::string> frames;      // frame ids
};

// The frames of one session's document (DOM.getDocument with depth -1 and pierce), by
// frame id; rootFrame names the frame of the document itself, where the document names
// it (otherwise it is left as given: the session's own frame). User-agent shadow roots are
// left out: a select's options appear there a second time.
std::map<std::string, FrameDocument> ReadFrameDocuments(const nlohmann::json& root,
                                                        std::string& rootFrame);

}  // namespace bh
