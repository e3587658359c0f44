#include "platform/engines/render/FrameDocuments.h"

#include <gtest/gtest.h>

namespace {

// A pierced document as the protocol gives it: a closed root in the page, a user-agent
// root (a select's) left out, a frame in process with a closed root of its own, and a
// frame of another site without its document.
TEST(FrameDocumentsTest, ClosedRootsAndFramesAreFoundForEachFrame) {
  const auto root = nlohmann::json::parse(R"({
    "nodeType": 9, "children": [{"localName": "html", "frameId": "MAIN", "children": [
      {"localName": "div", "shadowRoots": [
        {"shadowRootType": "closed", "backendNodeId": 11, "children": [
          {"localName": "iframe", "frameId": "OTHER"}]}]},
      {"localName": "select", "shadowRoots": [
        {"shadowRootType": "user-agent", "backendNodeId": 12, "children": [
          {"localName": "iframe", "frameId": "NEVER"}]}]},
      {"localName": "iframe", "contentDocument": {
        "nodeType": 9, "children": [{"localName": "html", "frameId": "INNER", "children": [
          {"localName": "p", "shadowRoots": [
            {"shadowRootType": "open", "backendNodeId": 13},
            {"shadowRootType": "closed", "backendNodeId": 14}]}]}]}},
      {"localName": "iframe", "contentDocument": {
        "nodeType": 9, "children": [{"localName": "html", "frameId": "EMPTY"}]}}]}]})");
  std::string main;
  const auto frames = bh::ReadFrameDocuments(root, main);
  EXPECT_EQ(main, "MAIN");
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames.at("MAIN").closedRoots, std::vector<long long>{11});
  EXPECT_EQ(frames.at("MAIN").frames, (std::vector<std::string>{"OTHER", "INNER", "EMPTY"}));
  EXPECT_EQ(frames.at("INNER").closedRoots, std::vector<long long>{14});
  EXPECT_TRUE(frames.at("INNER").frames.empty());
  EXPECT_TRUE(frames.at("EMPTY").closedRoots.empty());
}

// An object or embed is a frame while it holds a document, in process or not; one that
// shows its fallback or an image is an element like any other.
TEST(FrameDocumentsTest, ObjectsAndEmbedsThatHoldADocumentAreFrames) {
  const auto root = nlohmann::json::parse(R"({
    "nodeType": 9, "children": [{"localName": "html", "frameId": "MAIN", "children": [
      {"localName": "object", "backendNodeId": 21, "contentDocument": {
        "nodeType": 9, "children": [{"localName": "html", "frameId": "LIST"}]},
       "children": [{"localName": "iframe", "frameId": "IN-FALLBACK"}]},
      {"localName": "embed", "backendNodeId": 22, "frameId": "AWAY"},
      {"localName": "object", "backendNodeId": 23, "children": [{"nodeValue": "Fallback"}]},
      {"localName": "embed", "backendNodeId": 24}]}]})");
  std::string main;
  const auto frames = bh::ReadFrameDocuments(root, main);
  EXPECT_EQ(frames.at("MAIN").frames, (std::vector<std::string>{"LIST", "IN-FALLBACK", "AWAY"}));
  EXPECT_EQ(frames.at("MAIN").frameObjects, (std::vector<long long>{21, 22}));
  EXPECT_TRUE(frames.count("LIST"));
}

}  // namespace
