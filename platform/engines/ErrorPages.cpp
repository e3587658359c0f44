/*
 * Composes the short texts shown in place of a page, from fixed wording and, for HTTP errors, the
 * status number.
 */
#include "platform/engines/ErrorPages.h"

#include <string>

namespace bh {

Text LoadFailureText(LoadFailure failure) {
  // Every failure shares this first line; the cases add the reason below it.
  Text text = u"Cannot find server or DNS Error\n";
  switch (failure) {
    case LoadFailure::Unreachable:
      return text + u"The server could not be reached, or its identity could not be verified.";
    case LoadFailure::TimedOut:
      return text + u"The server did not deliver the page in time.";
    case LoadFailure::TooLarge:
      return text + u"The page is too large to be loaded.";
    case LoadFailure::BadAddress:
      return text + u"The address is not an http or https address.";
    // The page's own text may lack a list that only its scripts write: never an all-clear.
    case LoadFailure::NotRendered:
      return text + u"The page's scripts could not be run.";
  }
  // Reached only by a value outside the enumerators, which gets the heading alone.
  return text;
}

Text HttpStatusText(int status) {
  const std::string code = std::to_string(status);
  // Widens the digits one by one, which works because they are ASCII.
  Text text = u"HTTP " + Text(code.begin(), code.end());
  if (status == 404) return text + u" Not Found\nThe page cannot be found.";
  return text + u"\nThe server did not deliver the page.";
}

}  // namespace bh
