#pragma once
#include "platform/Failure.h"
#include "platform/PageEngine.h"

namespace bh::html {

// Content that is neither HTML nor text, such as a PDF: it offers no selection.
class OpaqueDocument final : public HtmlDocument {
 public:
  Selection& selection() override {
    throw Failure(438, u"Object doesn't support this property or method");
  }
};

}  // namespace bh::html
