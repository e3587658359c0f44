#include "platform/engines/render/FrameDocuments.h"

namespace bh {

namespace {

using Json = nlohmann::json;

std::string StringAt(const Json& node, const char* key) {
  const auto found = node.find(key);
  return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsFrame(const Json& node) {
  const std::string name = StringAt(node, "localName");
  if (name == "iframe" || name == "frame") return true;
  // An object or embed is a frame while it shows a document, not its fallback or an image.
  return (name == "object" || name == "embed") &&
         (node.contains("contentDocument") || node.contains("frameId"));
}

// The frame of a document: its element carries the frame's id.
std::string FrameOf(const Json& document) {
  const auto children = document.find("children");
  if (children == document.end() || !children->is_array()) return {};
  for (const Json& child : *children)
    if (child.is_object() && child.contains("frameId")) return StringAt(child, "frameId");
  return {};
}

class Reader {
 public:
  std::map<std::string, FrameDocument> frames;

  void walk(const Json& node, const std::string& frame, int depth) {
    // The parser caps nesting long before this; a document of the page's own making may not.
    if (!node.is_object() || depth > 2048) return;
    if (IsFrame(node)) {
      // A frame in this process names itself in its document; one of another site, on
      // its element.
      const auto content = node.find("contentDocument");
      std::string child = content != node.end() ? FrameOf(*content) : std::string();
      if (child.empty()) child = StringAt(node, "frameId");
      frames[frame].frames.push_back(child);
      const std::string name = StringAt(node, "localName");
      const auto id = node.find("backendNodeId");
      if ((name == "object" || name == "embed") && id != node.end() && id->is_number_integer())
        frames[frame].frameObjects.push_back(id->get<long long>());
      if (content != node.end() && !child.empty()) {
        frames[child];
        walk(*content, child, depth + 1);
      }
    }
    const auto roots = node.find("shadowRoots");
    if (roots != node.end() && roots->is_array())
      for (const Json& root : *roots) {
        const std::string type = StringAt(root, "shadowRootType");
        if (type == "user-agent") continue;
        if (type == "closed") {
          const auto id = root.find("backendNodeId");
          if (id != root.end() && id->is_number_integer())
            frames[frame].closedRoots.push_back(id->get<long long>());
        }
        walk(root, frame, depth + 1);
      }
    const auto children = node.find("children");
    if (children != node.end() && children->is_array())
      for (const Json& child : *children) walk(child, frame, depth + 1);
  }
};

}  // namespace

std::map<std::string, FrameDocument> ReadFrameDocuments(const Json& root, std::string& rootFrame) {
  Reader reader;
  const std::string named = FrameOf(root);
  if (!named.empty()) rootFrame = named;
  reader.frames[rootFrame];
  reader.walk(root, rootFrame, 0);
  return std::move(reader.frames);
}

}  // namespace bh
