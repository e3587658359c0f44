#include "platform/engines/render/FrameText.h"

#include <cstdlib>

#include "platform/engines/render/DevToolsJson.h"
#include "platform/engines/render/FrameDocuments.h"
#include "platform/engines/render/PageScripts.h"

namespace bh {

namespace {

using devtools::At;
using devtools::Json;
using devtools::NumberAt;
using devtools::StringAt;

constexpr int kFrameDepth = 16;
constexpr char kGroup[] = "brownhorn";

}  // namespace

std::optional<std::string> FrameText::read(Time deadline, const Stays& stays) {
  for (auto& [session, s] : sessions_.all()) {
    const auto document =
        channel_.call("DOM.getDocument", {{"depth", -1}, {"pierce", true}}, session, deadline);
    if (!document) continue;
    if (session == sessions_.main() && !stays(StringAt(At(*document, "root"), "documentURL")))
      return std::nullopt;
    std::string root = s.frame;
    for (auto& [frame, contents] : ReadFrameDocuments(At(*document, "root"), root)) {
      frames_[frame] = contents.frames;
      // A world that went with its document is made anew; failing that, the frame's
      // last text stands.
      auto text = frameText(session, s, frame, contents, deadline);
      if (!text) text = frameText(session, s, frame, contents, deadline);
      if (text) texts_[frame] = std::move(*text);
    }
    channel_.send("Runtime.releaseObjectGroup", {{"objectGroup", kGroup}}, session);
    channel_.send("DOM.disable", Json::object(), session);
  }
  std::string text;
  assemble(sessions_.target(), text, 0);
  if (text.size() > textLimit_ * 3) text.resize(textLimit_ * 3);
  return text;
}

std::optional<std::string> FrameText::frameText(const std::string& session,
                                                RenderSessions::Session& s,
                                                const std::string& frame,
                                                const FrameDocument& contents, Time deadline) {
  auto context = s.ours.find(frame);
  if (context == s.ours.end()) {
    const auto world = channel_.call("Page.createIsolatedWorld",
                                     {{"frameId", frame}, {"worldName", RenderSessions::kWorld}},
                                     session, deadline);
    if (!world) return std::nullopt;
    context = s.ours.emplace(frame, static_cast<int>(NumberAt(*world, "executionContextId"))).first;
  }
  Json nodes = Json::array();
  const auto resolve = [&](long long node) {
    const auto object = channel_.call(
        "DOM.resolveNode",
        {{"backendNodeId", node}, {"executionContextId", context->second}, {"objectGroup", kGroup}},
        session, deadline);
    const std::string id = object ? StringAt(At(*object, "object"), "objectId") : std::string();
    if (!id.empty()) nodes.push_back({{"objectId", id}});
    return !id.empty();
  };
  int objects = 0;
  for (long long node : contents.frameObjects) objects += resolve(node) ? 1 : 0;
  for (long long root : contents.closedRoots) resolve(root);
  Json arguments = Json::array({{{"value", textLimit_}}, {{"value", objects}}});
  for (Json& node : nodes) arguments.push_back(std::move(node));
  const auto result = channel_.call("Runtime.callFunctionOn",
                                    {{"functionDeclaration", std::string(render::kDisplayedText)},
                                     {"executionContextId", context->second},
                                     {"arguments", arguments},
                                     {"returnByValue", true},
                                     {"objectGroup", kGroup}},
                                    session, deadline);
  const Json& value = result ? At(At(*result, "result"), "value") : Json();
  if (!value.is_string()) {
    s.ours.erase(frame);  // its world went with its document
    return std::nullopt;
  }
  return value.get<std::string>();
}

// The frame's text with the text of each frame it holds in its place.
void FrameText::assemble(const std::string& frame, std::string& out, int depth) {
  const auto found = texts_.find(frame);
  if (found == texts_.end() || depth > kFrameDepth) return;
  const std::string& text = found->second;
  const auto& children = frames_[frame];
  static const std::string kOpen = "\xEE\x80\x80", kClose = "\xEE\x80\x81";  // U+E000, U+E001
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find(kOpen, at);
    if (open == std::string::npos) break;
    const size_t close = text.find(kClose, open);
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    const std::string number = text.substr(open + kOpen.size(), close - open - kOpen.size());
    const size_t index =
        number.empty() ? children.size() : std::strtoul(number.c_str(), nullptr, 10);
    if (index < children.size()) {
      const size_t before = out.size();
      assemble(children[index], out, depth + 1);
      if (out.size() == before && !out.empty() && out.back() == '\n' &&
          close + kClose.size() < text.size() && text[close + kClose.size()] == '\n')
        out.pop_back();  // an empty frame leaves no empty line
    }
    at = close + kClose.size();
  }
  out.append(text, at, std::string::npos);
}

}  // namespace bh
