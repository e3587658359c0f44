#pragma once
#include <string>

#include "platform/Text.h"

namespace bh {

// A render that found no browser to run gives a problem of these words, then what to
// install (up to a comma): the window names that to the user.
inline constexpr char kInstallBrowser[] = "no browser found: install ";

// Why a render that was done ended.
enum class RenderEnd {
  None,     // it was not done
  Code,     // a code showed
  Settled,  // the page had settled
  Cap,      // the time allowed ran out: the text that stood is judged
  Waited,   // a fixed wait ran out (comparisons only)
  Failed,   // the load failed, or the page left the web
};

// Its name in reports and benchmark lines.
const char* RenderEndName(RenderEnd end);

// What one render gave. When it could not be done, done is false and problem says why.
struct RenderResult {
  bool done = false;
  std::string problem;
  Text text;        // the rendered page's displayed text
  std::string url;  // after redirects
  int status = 0;   // the main response's HTTP status; 0 when it never answered
  RenderEnd ended = RenderEnd::None;
  std::string error;  // the browser's reason when the load failed
};

}  // namespace bh
