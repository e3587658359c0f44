#include "platform/engines/render/CodeTest.h"

#include <algorithm>
#include <memory>

#include "platform/html/PageTextDocument.h"

namespace bh {

namespace {

// The verdict judges a text without a page engine of its own.
class HeldPage final : public PageEngine {
 public:
  explicit HeldPage(Text text) : document_(std::move(text)) {}
  void Stop() override {}
  void Navigate(const Text&, int) override {}
  bool Busy() const override { return false; }
  HtmlDocument* Document() override { return &document_; }

 private:
  html::PageTextDocument document_;
};

}  // namespace

CodeTest TextCodeTest(PageCodeTest shows, std::vector<std::optional<Text>> codes) {
  if (!shows ||
      std::none_of(codes.begin(), codes.end(), [](const auto& c) { return c.has_value(); }))
    return nullptr;
  return [shows = std::move(shows), codes = std::move(codes)](const Text& shown) {
    HeldPage page(shown);
    return shows(page, codes);
  };
}

}  // namespace bh
