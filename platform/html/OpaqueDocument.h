#pragma once
#include "platform/Failure.h"
#include "platform/PageEngine.h"
#include "platform/Catalogue.h"

namespace bh::html {

// Content that is neither HTML nor text, such as a PDF: it offers no selection.
class OpaqueDocument final : public HtmlDocument {
 public:
  Selection& selection() override {
    throw Failure(438, Tr(u"Object doesn't support this property or method"));
  }
};

}  // namespace bh::html
