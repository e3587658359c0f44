// Markup to displayed text: wherever the reader of plainly nested pages follows a page, it
// gives what libxml2 gives, with the same script and style verdicts and declared charset,
// and read in pieces as it arrives what it gives read whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/Charset.h"
#include "platform/html/HtmlTextParser.h"
#include "platform/html/InnerTextBuilder.h"
#include "platform/html/Utf8Decoder.h"
#include "platform/html/WellNestedReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string markup;
  bh::html::Utf8Decoder decoder(bh::html::kUtf8);
  decoder.decode(std::string_view(reinterpret_cast<const char*>(data), size), markup);
  decoder.finish(markup);

  bh::html::HtmlTextParser library(false);
  const std::string expected = library.parse(markup);
  // Read as it would arrive, in pieces cut where the input's bytes say, it must read alike.
  {
    using Outcome = bh::html::WellNestedReading::Outcome;
    bh::html::InnerTextBuilder whole, pieces;
    const bool read = bh::html::ReadWellNested(markup, whole);
    bh::html::WellNestedReading reading(pieces);
    Outcome outcome = Outcome::Waiting;
    for (size_t cut = size > 0 ? data[0] % 64 : 0;
         cut < markup.size() && outcome == Outcome::Waiting; cut += 1 + data[cut % size] % 97)
      outcome = reading.readOn(std::string_view(markup).substr(0, cut), false);
    if (outcome == Outcome::Waiting) outcome = reading.readOn(markup, true);
    if ((outcome == Outcome::Read) != read ||
        (read &&
         (pieces.finish() != whole.finish() || pieces.runsScripts() != whole.runsScripts() ||
          pieces.stylesMayHide() != whole.stylesMayHide() ||
          pieces.declaredCharset() != whole.declaredCharset()))) {
      std::fprintf(stderr, "read in pieces otherwise than whole\n");
      std::abort();
    }
  }
  bh::html::InnerTextBuilder builder;
  if (!bh::html::ReadWellNested(markup, builder)) return 0;
  const std::string text = builder.finish();
  if (text != expected || builder.runsScripts() != library.runsScripts() ||
      builder.stylesMayHide() != library.stylesMayHide() ||
      builder.declaredCharset() != library.declaredCharset()) {
    std::fprintf(stderr, "the reader gave [%s], libxml2 [%s]\n", text.c_str(), expected.c_str());
    std::abort();
  }
  return 0;
}
