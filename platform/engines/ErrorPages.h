#pragma once
// The texts of the documents that stand for a load without the page. None carries text
// from the server, so a server cannot make an error look like an outage page.
#include "platform/Text.h"

namespace bh {

enum class LoadFailure { Unreachable, TimedOut, TooLarge, BadAddress, NotRendered };

Text LoadFailureText(LoadFailure failure);
// 404 holds "HTTP 404"; every other status "HTTP " and the status.
Text HttpStatusText(int status);

}  // namespace bh
