#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bh::html {

// An element's content from its declarative shadow root on, read aside until the element
// ends, then given back in the order a browser displays it: the shadow tree, where each slot
// shows the element's children assigned to it, or its own content when none is. Children
// assigned to no slot are not given. Shadow roots nested in it are composed alike.
class ShadowTree final {
 public:
  class Sink {
   public:
    virtual void start(std::string_view name, const char* const* attrs) = 0;
    virtual void end() = 0;
    virtual void text(std::string_view text) = 0;

   protected:
    ~Sink() = default;
  };

  // Whether a <template> with these attributes asks to be a shadow root.
  static bool IsRoot(const char* const* attrs);
  // Whether a browser attaches a shadow root to an element of this name.
  static bool MayHost(std::string_view name);

  // textBefore: the host had text (white space) before its root, which takes a default slot.
  explicit ShadowTree(bool textBefore);
  // attrs as InnerTextBuilder takes them; the first start is the root's template.
  void start(std::string_view name, const char* const* attrs);
  // False when it is the host's own end: the tree is complete.
  bool end();
  void text(std::string_view text);
  // The host's displayed content; the host's own start and end are not given.
  void replay(Sink& sink);
  // Content past the bound on what is read aside was left out.
  bool cut() const { return cut_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Node {
    std::string name;  // empty for a text
    std::string text;
    std::vector<std::string> attrs;
    uint32_t parent = kNone, first = kNone, last = kNone, next = kNone;
    uint32_t root = kNone;           // the template that is its shadow root
    std::vector<uint32_t> assigned;  // of a slot: the host's children it shows
    bool mayHost = false;
  };

  uint32_t add(Node node);
  void assignSlots(uint32_t host);

  // A page of tiny elements in one host would cost far more here than its bytes.
  static constexpr size_t kMaxNodes = 200000;

  std::vector<Node> nodes_;
  uint32_t current_ = 0;
  uint32_t cutDepth_ = 0;  // elements open past the bound
  bool cut_ = false;
};

}  // namespace bh::html
