#include "platform/html/ShadowTree.h"

#include "platform/html/ByteScan.h"

#include <algorithm>
#include <utility>

namespace bh::html {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// attrs holds names and values by turns; the first match wins. The result points into attrs, so it
// holds only while that vector is unchanged.
const std::string* Attribute(const std::vector<std::string>& attrs, std::string_view name) {
  for (size_t i = 0; i + 1 < attrs.size(); i += 2)
    if (SameNoCase(attrs[i], name)) return &attrs[i + 1];
  return nullptr;
}

}  // namespace

bool ShadowTree::IsRoot(const char* const* attrs) {
  if (attrs == nullptr) return false;
  for (const char* const* a = attrs; a[0] != nullptr; a += 2)
    if (SameNoCase(a[0], "shadowrootmode"))
      return a[1] != nullptr && (SameNoCase(a[1], "open") || SameNoCase(a[1], "closed"));
  return false;
}

bool ShadowTree::MayHost(std::string_view name) {
  if (std::find(name.begin(), name.end(), '-') != name.end()) {
    // A custom element's name: lower case, a letter first, not one of the reserved ones.
    static constexpr std::string_view kReserved[] = {
        "annotation-xml", "color-profile",    "font-face",      "font-face-src",
        "font-face-uri",  "font-face-format", "font-face-name", "missing-glyph"};
    if (name.front() < 'a' || name.front() > 'z') return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      return false;
    return std::find(std::begin(kReserved), std::end(kReserved), name) == std::end(kReserved);
  }
  // By length first: it is asked at every element of a page that the parser does not know.
  switch (name.size()) {
    case 1:
      return name[0] == 'p';
    case 2:
      return name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
    case 3:
      return SameName(name, "div") || SameName(name, "nav");
    case 4:
      return SameName(name, "body") || SameName(name, "main") || SameName(name, "span");
    case 5:
      return SameName(name, "aside");
    case 6:
      return SameName(name, "footer") || SameName(name, "header");
    case 7:
      return SameName(name, "article") || SameName(name, "section");
    case 10:
      return SameName(name, "blockquote");
    default:
      return false;
  }
}

ShadowTree::ShadowTree(bool textBefore) {
  Node host;
  // Lets the first start(), the root's template, find a parent that may take it.
  host.mayHost = true;
  nodes_.push_back(std::move(host));
  if (textBefore) text(" ");
}

// Sets only the parent; linking siblings is left to the caller, as a root template gets no such
// link. The vector may grow here, so references to nodes taken earlier are no longer valid.
uint32_t ShadowTree::add(Node node) {
  const auto at = static_cast<uint32_t>(nodes_.size());
  node.parent = current_;
  nodes_.push_back(std::move(node));
  return at;
}

void ShadowTree::start(std::string_view name, const char* const* attrs) {
  // Past the bound an element is left out with all it holds. The counter pairs its nested starts
  // and ends, so current_ stays at the last recorded element.
  if (cutDepth_ > 0 || nodes_.size() >= kMaxNodes) {
    cut_ = true;
    ++cutDepth_;
    return;
  }
  Node node;
  node.name = name;
  node.mayHost = MayHost(name);
  if (attrs != nullptr)
    for (const char* const* a = attrs; a[0] != nullptr; a += 2) {
      node.attrs.emplace_back(a[0]);
      node.attrs.emplace_back(a[1] != nullptr ? a[1] : "");
    }
  Node& parent = nodes_[current_];
  // Only the first root of an element that may have one is a root; any other template is inert.
  const bool root = name == "template" && parent.mayHost && parent.root == kNone && IsRoot(attrs);
  const uint32_t at = add(std::move(node));
  Node& owner = nodes_[nodes_[at].parent];
  if (root) {
    owner.root = at;  // the template itself is no child of the host
  } else {
    if (owner.last == kNone) owner.first = at;
    else nodes_[owner.last].next = at;
    owner.last = at;
  }
  current_ = at;
}

bool ShadowTree::end() {
  if (cutDepth_ > 0) {
    --cutDepth_;
    return true;
  }
  if (current_ == 0) return false;
  current_ = nodes_[current_].parent;
  return true;
}

void ShadowTree::text(std::string_view text) {
  if (cutDepth_ > 0) return;
  Node& parent = nodes_[current_];
  // Adjacent text joins one node. A root template is not in the child list, so host text " "
  // before it and "Hi" after it become " Hi". Joining needs no new node, so it goes on even when
  // the bound is reached.
  if (parent.last != kNone && nodes_[parent.last].name.empty()) {
    nodes_[parent.last].text.append(text);
    return;
  }
  if (nodes_.size() >= kMaxNodes) {
    cut_ = true;
    return;
  }
  Node node;
  node.text = text;
  const uint32_t at = add(std::move(node));
  Node& owner = nodes_[current_];
  if (owner.last == kNone) owner.first = at;
  else nodes_[owner.last].next = at;
  owner.last = at;
}

void ShadowTree::assignSlots(uint32_t host) {
  // The slots of the host's shadow tree, first of each name; not those in templates, which
  // are inert, nor those of shadow roots further in, which are no children.
  std::vector<std::pair<std::string_view, uint32_t>> slots;
  std::vector<uint32_t> stack;
  for (uint32_t c = nodes_[nodes_[host].root].first; c != kNone; c = nodes_[c].next)
    stack.push_back(c);
  // Reversed so that the first child is popped first: the walk then runs in document order, which
  // decides which of two slots with the same name counts.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    const uint32_t n = stack.back();
    stack.pop_back();
    const Node& node = nodes_[n];
    if (node.name == "template") continue;
    if (node.name == "slot") {
      const std::string* name = Attribute(node.attrs, "name");
      // No name gives the empty key, the default slot, which takes text and children without a
      // slot attribute. The views stay valid because replay() adds no nodes.
      const std::string_view key = name != nullptr ? std::string_view(*name) : "";
      if (std::none_of(slots.begin(), slots.end(), [&](const auto& s) { return s.first == key; }))
        slots.emplace_back(key, n);
    }
    const size_t from = stack.size();
    for (uint32_t c = node.first; c != kNone; c = nodes_[c].next) stack.push_back(c);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(from), stack.end());
  }
  for (uint32_t c = nodes_[host].first; c != kNone; c = nodes_[c].next) {
    const std::string* slot = nodes_[c].name.empty() ? nullptr : Attribute(nodes_[c].attrs, "slot");
    const std::string_view key = slot != nullptr ? std::string_view(*slot) : "";
    for (const auto& s : slots)
      if (s.first == key) {
        nodes_[s.second].assigned.push_back(c);
        break;
      }
  }
}

void ShadowTree::replay(Sink& sink) {
  // Slots are filled for all hosts first, since open() below chooses what a slot shows by whether
  // its assigned list is empty.
  for (uint32_t n = 0; n < nodes_.size(); ++n)
    if (nodes_[n].root != kNone) assignSlots(n);
  // An explicit stack: slotting can make the displayed tree far deeper than the markup.
  struct Frame {
    uint32_t node;
    uint32_t next;     // the next child, or the place in the slot's assigned list
    uint32_t context;  // the host whose shadow tree the children are in, or kNone
    // Tells how to read next: a place in the assigned list when true, a node index or kNone when
    // false.
    bool assigned;
  };
  // The host each host's own tree belongs to, once met.
  std::vector<uint32_t> outer(nodes_.size(), kNone);
  std::vector<Frame> stack;
  std::vector<const char*> attrs;
  const auto open = [&](uint32_t n, uint32_t context) {
    const Node& node = nodes_[n];
    if (node.root != kNone) {
      outer[n] = context;
      stack.push_back({n, nodes_[node.root].first, n, false});
    } else if (!node.assigned.empty()) {
      // Assigned children belong to the tree their host stands in, so the context steps out by one
      // host. If host 7 lies in the shadow tree of host 0, outer[7] is 0, and what a slot of 7
      // shows is walked in context 0. Keeping 7 would make a slot among those children step out
      // from the wrong host.
      stack.push_back({n, 0, context == kNone ? kNone : outer[context], true});
    } else {
      stack.push_back({n, node.first, context, false});
    }
  };
  open(0, kNone);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    uint32_t child = kNone;
    if (frame.assigned) {
      const auto& list = nodes_[frame.node].assigned;
      // Advanced before the child is opened, because open() may move the stack and leave frame
      // dangling.
      if (frame.next < list.size()) child = list[frame.next++];
    } else if (frame.next != kNone) {
      child = frame.next;
      frame.next = nodes_[child].next;
    }
    if (child == kNone) {
      const bool host = frame.node == 0;
      stack.pop_back();
      if (!host) sink.end();
      continue;
    }
    const uint32_t context = frame.context;
    const Node& node = nodes_[child];
    if (node.name.empty()) {
      sink.text(node.text);
      continue;
    }
    attrs.clear();
    // The array is refilled for the next element, so a sink that needs the attributes after the
    // call must copy them.
    for (const std::string& a : node.attrs) attrs.push_back(a.c_str());
    attrs.push_back(nullptr);
    sink.start(node.name, attrs.data());
    open(child, context);
  }
}

}  // namespace bh::html
