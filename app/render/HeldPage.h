#pragma once
#include <memory>

#include "platform/PageEngine.h"
#include "platform/html/PageTextDocument.h"

namespace bh::render {

// A page engine that only holds one text, so that the verdict can judge it.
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

}  // namespace bh::render
