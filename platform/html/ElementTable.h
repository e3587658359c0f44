#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/html/ByteScan.h"
#include "platform/html/InnerTextBuilder.h"

// What the fast reader, the nesting cap and the text builder know of each element, in one
// place: a fact changed here changes it for all three, so they cannot drift apart.
namespace bh::html::elements {

// How libxml2 reads an element, as the fast reader copies its HTML 4 tables.
enum Flag : uint8_t {
  kEmpty = 1,     // ended as soon as it starts
  kScript = 2,    // text to its end tag, where a comment start changes the rules
  kRawText = 4,   // text to its end tag
  kRcData = 8,    // text with references to its end tag
  kHeadish = 16,  // implies a head, not a body, at the top
  kGiveUp = 32,   // read otherwise by the parser or the nesting cap, or never plain
  kNoBody = 64,   // implies no body
};
inline constexpr uint8_t kAnyText = kScript | kRawText | kRcData;

using Kind = InnerTextBuilder::Kind;

struct Facts {
  std::string_view name{};
  uint8_t flags = 0;
  uint8_t level = 0;  // an end tag closes no open element of a higher one
  // Start tags that end this element when it is open on top: libxml2's, and the few more
  // the reader assumes.
  std::string_view endedBy{};
  // The part of those that the nesting cap follows: its guess needs only the common ones.
  std::string_view capEndedBy{};
  Kind kind = Kind::Inline;  // how the builder shows it
  uint8_t marks = 0;         // InnerTextBuilder's marks, but for kMayHost, which it asks
  bool parsed = true;        // known to libxml2's tables; false: an element it never heard of
};

inline constexpr uint8_t kLevels = 8;

// Sorted by name.
inline constexpr Facts kTable[] = {
    {.name = "a", .endedBy = "a fieldset table td th", .capEndedBy = "a"},
    {.name = "abbr"},
    {.name = "acronym"},
    {.name = "address", .endedBy = "dd dl dt form li ul", .kind = Kind::Block},
    {.name = "applet"},
    {.name = "area", .flags = kEmpty, .kind = Kind::Skip},
    {.name = "article", .kind = Kind::Block, .parsed = false},
    {.name = "aside", .kind = Kind::Block, .parsed = false},
    {.name = "audio", .kind = Kind::Skip, .parsed = false},
    {.name = "b", .endedBy = "center p td th"},
    {.name = "base", .flags = kEmpty | kHeadish, .kind = Kind::Skip},
    {.name = "basefont", .flags = kEmpty},
    {.name = "bdo"},
    {.name = "bgsound", .flags = kGiveUp},
    {.name = "big", .endedBy = "p"},
    {.name = "blockquote", .kind = Kind::Block},
    {.name = "body", .level = 6, .kind = Kind::Block},
    {.name = "br", .flags = kEmpty, .kind = Kind::Break},
    {.name = "button"},
    {.name = "canvas", .kind = Kind::Skip, .parsed = false},
    {.name = "caption", .endedBy = "col colgroup tbody tfoot thead tr", .kind = Kind::Block},
    {.name = "center", .kind = Kind::Block},
    {.name = "cite"},
    {.name = "code"},
    {.name = "col", .flags = kEmpty, .endedBy = "col colgroup tbody tfoot thead tr"},
    {.name = "colgroup", .endedBy = "colgroup tbody tfoot thead tr"},
    {.name = "datalist", .kind = Kind::Skip, .parsed = false},
    {.name = "dd", .endedBy = "dt dd", .capEndedBy = "dt dd", .kind = Kind::Block},
    {.name = "del"},
    {.name = "desc", .kind = Kind::SvgMeta, .parsed = false},
    {.name = "details", .kind = Kind::ClosedDetails, .parsed = false},
    {.name = "dfn"},
    {.name = "dialog", .kind = Kind::Dialog, .parsed = false},
    {.name = "dir", .endedBy = "dd dl dt form ul", .kind = Kind::Block},
    {.name = "div", .level = 1, .kind = Kind::Block},
    {.name = "dl", .endedBy = "form li", .kind = Kind::Block},
    {.name = "dt", .endedBy = "dd dl dt", .capEndedBy = "dt dd", .kind = Kind::Block},
    {.name = "em"},
    {.name = "embed", .flags = kEmpty, .marks = InnerTextBuilder::kEmbedded},
    {.name = "fieldset", .kind = Kind::Block},
    {.name = "figcaption", .kind = Kind::Block, .parsed = false},
    {.name = "figure", .kind = Kind::Block, .parsed = false},
    {.name = "font", .endedBy = "center td th"},
    {.name = "footer", .kind = Kind::Block, .parsed = false},
    {.name = "form", .endedBy = "form", .kind = Kind::Block},
    {.name = "frame", .flags = kEmpty | kGiveUp, .marks = InnerTextBuilder::kFrame},
    {.name = "frameset", .flags = kGiveUp, .kind = Kind::Block},
    {.name = "h1",
     .endedBy = "fieldset form li p table h1 h2 h3 h4 h5 h6",
     .capEndedBy = "h1 h2 h3 h4 h5 h6",
     .kind = Kind::Block},
    {.name = "h2",
     .endedBy = "fieldset form li p table h1 h2 h3 h4 h5 h6",
     .capEndedBy = "h1 h2 h3 h4 h5 h6",
     .kind = Kind::Block},
    {.name = "h3",
     .endedBy = "fieldset form li p table h1 h2 h3 h4 h5 h6",
     .capEndedBy = "h1 h2 h3 h4 h5 h6",
     .kind = Kind::Block},
    {.name = "h4",
     .endedBy = "fieldset form li p table h1 h2 h3 h4 h5 h6",
     .capEndedBy = "h1 h2 h3 h4 h5 h6",
     .kind = Kind::Block},
    {.name = "h5",
     .endedBy = "fieldset form li p table h1 h2 h3 h4 h5 h6",
     .capEndedBy = "h1 h2 h3 h4 h5 h6",
     .kind = Kind::Block},
    {.name = "h6",
     .endedBy = "fieldset form li p table h1 h2 h3 h4 h5 h6",
     .capEndedBy = "h1 h2 h3 h4 h5 h6",
     .kind = Kind::Block},
    {.name = "head",
     .level = 6,
     .endedBy =
         "a abbr acronym address b bdo big blockquote body br center cite code dd dfn dir div dl "
         "dt em fieldset font form frameset h1 h2 h3 h4 h5 h6 hr i iframe img kbd li listing map "
         "menu ol p pre q s samp small span strike strong sub sup table tt u ul var xmp",
     .kind = Kind::Skip},
    {.name = "header", .kind = Kind::Block, .parsed = false},
    {.name = "hgroup", .kind = Kind::Block, .parsed = false},
    {.name = "hr", .flags = kEmpty, .endedBy = "form", .kind = Kind::Block},
    {.name = "html", .level = 7, .kind = Kind::Block},
    {.name = "i", .endedBy = "center p td th"},
    {.name = "iframe",
     .flags = kRawText | kGiveUp,
     .kind = Kind::Skip,
     .marks = InnerTextBuilder::kFrame},
    {.name = "img", .flags = kEmpty},
    {.name = "input", .flags = kEmpty},
    {.name = "ins"},
    {.name = "isindex", .flags = kEmpty},
    {.name = "kbd"},
    {.name = "keygen", .flags = kGiveUp},
    {.name = "label"},
    {.name = "legend", .endedBy = "fieldset", .kind = Kind::Block},
    {.name = "li", .endedBy = "li", .capEndedBy = "li", .kind = Kind::Block},
    {.name = "link", .flags = kEmpty | kHeadish, .endedBy = "body frameset", .kind = Kind::Skip},
    {.name = "listing",
     .endedBy = "dd dl dt fieldset form li table ul",
     .kind = Kind::Preformatted},
    {.name = "main", .kind = Kind::Block, .parsed = false},
    {.name = "map"},
    {.name = "menu", .endedBy = "dd dl dt form ul", .kind = Kind::Block},
    {.name = "meta",
     .flags = kEmpty | kHeadish,
     .kind = Kind::Skip,
     .marks = InnerTextBuilder::kMeta},
    {.name = "metadata", .kind = Kind::SvgMeta, .parsed = false},
    {.name = "nav", .kind = Kind::Block, .parsed = false},
    {.name = "noembed", .flags = kRawText | kGiveUp, .kind = Kind::Skip},
    {.name = "noframes", .flags = kRawText | kGiveUp | kNoBody, .kind = Kind::Skip},
    {.name = "noscript", .kind = Kind::Skip},
    {.name = "object", .marks = InnerTextBuilder::kEmbedded},
    {.name = "ol", .endedBy = "form", .kind = Kind::Block},
    {.name = "optgroup", .kind = Kind::Block},
    {.name = "option",
     .endedBy = "optgroup option",
     .capEndedBy = "option optgroup",
     .kind = Kind::Option,
     .marks = InnerTextBuilder::kOptionName},
    {.name = "p",
     .endedBy = "address blockquote body caption center col colgroup dd dir div dl dt fieldset "
                "form frameset h1 h2 h3 h4 h5 h6 head hr li listing menu ol p pre table tbody td "
                "tfoot th title tr ul xmp",
     .capEndedBy =
         "p div ul ol dl table pre listing xmp form blockquote address hr center fieldset menu dir "
         "li dt dd caption col colgroup tr td th tbody tfoot h1 h2 h3 h4 h5 h6",
     .kind = Kind::Paragraph},
    {.name = "param", .flags = kEmpty, .kind = Kind::Skip},
    {.name = "plaintext", .flags = kGiveUp, .kind = Kind::Preformatted},
    {.name = "pre", .endedBy = "dd dl dt fieldset form li table ul", .kind = Kind::Preformatted},
    {.name = "q"},
    {.name = "rp", .kind = Kind::Skip, .parsed = false},
    {.name = "s", .endedBy = "p"},
    {.name = "samp"},
    {.name = "script",
     .flags = kScript | kHeadish,
     .endedBy = "noscript",
     .kind = Kind::Skip,
     .marks = InnerTextBuilder::kScript},
    {.name = "search", .kind = Kind::Block, .parsed = false},
    {.name = "section", .kind = Kind::Block, .parsed = false},
    {.name = "select", .kind = Kind::Select},
    {.name = "small", .endedBy = "p"},
    {.name = "source", .flags = kGiveUp},
    {.name = "span", .endedBy = "td th"},
    {.name = "strike", .endedBy = "p"},
    {.name = "strong"},
    {.name = "style", .flags = kRawText | kHeadish, .endedBy = "body frameset", .kind = Kind::Skip},
    {.name = "sub"},
    {.name = "summary", .kind = Kind::Summary, .parsed = false},
    {.name = "sup"},
    {.name = "svg", .kind = Kind::Svg, .parsed = false},
    {.name = "table", .level = 5, .kind = Kind::Table},
    {.name = "tbody", .level = 4, .endedBy = "tbody tfoot"},
    {.name = "td",
     .level = 2,
     .endedBy = "tbody td tfoot th tr",
     .capEndedBy = "td th tr tbody tfoot",
     .kind = Kind::Cell},
    {.name = "template",
     .flags = kGiveUp,
     .kind = Kind::Skip,
     .marks = InnerTextBuilder::kTemplate},
    {.name = "textarea", .flags = kRcData, .kind = Kind::Skip},
    {.name = "tfoot", .level = 4, .endedBy = "tbody"},
    {.name = "th",
     .level = 2,
     .endedBy = "tbody td tfoot th tr",
     .capEndedBy = "td th tr tbody tfoot",
     .kind = Kind::Cell},
    {.name = "thead", .level = 4, .endedBy = "tbody tfoot"},
    {.name = "title", .flags = kRcData | kHeadish, .endedBy = "body frameset", .kind = Kind::Skip},
    {.name = "tr",
     .level = 3,
     .endedBy = "tbody tfoot tr",
     .capEndedBy = "tr tbody tfoot",
     .kind = Kind::Row},
    {.name = "track", .flags = kGiveUp},
    {.name = "tt", .endedBy = "p"},
    {.name = "u", .endedBy = "p td th"},
    {.name = "ul", .endedBy = "address form menu pre", .kind = Kind::Block},
    {.name = "var"},
    {.name = "video", .kind = Kind::Skip, .parsed = false},
    {.name = "wbr", .flags = kGiveUp},
    {.name = "xmp",
     .flags = kRawText | kGiveUp,
     .endedBy = "dd dl dt fieldset form li table ul",
     .kind = Kind::Preformatted},
};
inline constexpr size_t kCount = std::size(kTable);
inline constexpr size_t kNone = SIZE_MAX;

constexpr bool IsLowerName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Whether every name of a space-separated list is a parsed element's.
constexpr bool AllParsed(std::string_view list) {
  while (!list.empty()) {
    const size_t space = list.find(' ');
    const std::string_view name = list.substr(0, space);
    bool found = false;
    for (const Facts& f : kTable) found = found || (f.name == name && f.parsed);
    if (!found) return false;
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
  }
  return true;
}

constexpr bool WellFormed() {
  for (size_t i = 0; i < kCount; ++i) {
    const Facts& f = kTable[i];
    if (!IsLowerName(f.name) || (i > 0 && !(kTable[i - 1].name < f.name))) return false;
    if (static_cast<uint8_t>(f.kind) > static_cast<uint8_t>(Kind::SvgMeta)) return false;
    if (f.level >= kLevels || (f.flags & ~0x7F) != 0) return false;
    if (!AllParsed(f.endedBy) || !AllParsed(f.capEndedBy)) return false;
    // Only libxml2's elements have its facts.
    if (!f.parsed && (f.flags != 0 || f.level != 0 || !f.endedBy.empty())) return false;
  }
  return true;
}
static_assert(WellFormed(), "names sorted, unique and lower case; lists name parsed elements");

// The index of name in kTable, or kNone: the table is sorted.
constexpr size_t Find(std::string_view name) {
  size_t low = 0, high = kCount;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (kTable[mid].name < name) low = mid + 1;
    else high = mid;
  }
  return low < kCount && kTable[low].name == name ? low : kNone;
}

// The builder's lookup, at every start tag libxml2 reports: only the names that change
// what it does, so that most tags miss in a sparse table after one hash and a comparison.
inline constexpr size_t kSlots = 256;

constexpr bool Shown(const Facts& facts) { return facts.kind != Kind::Inline || facts.marks != 0; }

constexpr size_t SlotOf(std::string_view name) {
  return (name.size() * 37 + static_cast<uint8_t>(name.front()) * 11 +
          static_cast<uint8_t>(name.back())) %
         kSlots;
}

inline constexpr auto kSlotTable = [] {
  std::array<uint8_t, kSlots> slots{};
  slots.fill(UINT8_MAX);
  for (size_t i = 0; i < kCount; ++i) {
    if (!Shown(kTable[i])) continue;
    size_t slot = SlotOf(kTable[i].name);
    while (slots[slot] != UINT8_MAX) slot = (slot + 1) % kSlots;
    slots[slot] = static_cast<uint8_t>(i);
  }
  return slots;
}();
static_assert(kCount < UINT8_MAX && kCount * 2 <= kSlots);

// Find for the names the builder tells apart: kNone for any other.
constexpr size_t FindShown(std::string_view name) {
  if (name.empty()) return kNone;
  for (size_t slot = SlotOf(name);; slot = (slot + 1) % kSlots) {
    const uint8_t at = kSlotTable[slot];
    if (at == UINT8_MAX) return kNone;
    if (SameName(kTable[at].name, name)) return at;
  }
}

// The facts the table ties to their names, checked where they are stated once.
static_assert(kTable[Find("p")].kind == Kind::Paragraph && kTable[Find("br")].kind == Kind::Break);
static_assert(kTable[Find("details")].kind == Kind::ClosedDetails && !kTable[Find("svg")].parsed);
static_assert(kTable[Find("html")].level == 7 && Find("custom-element") == kNone);
static_assert(FindShown("embed") == Find("embed") && FindShown("tbody") == kNone);

}  // namespace bh::html::elements
