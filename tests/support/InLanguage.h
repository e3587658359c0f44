#pragma once
// A test's own language: back to English when it ends, as the other tests expect.
#include "platform/Catalogue.h"

namespace bh::test {

struct InLanguage {
  explicit InLanguage(const char* language) { SetLanguage(language); }
  ~InLanguage() { SetLanguage("en"); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

}  // namespace bh::test
