#pragma once
#include "platform/Failure.h"

namespace bh {

// The exception being handled, as a Failure for its box: out of memory as ENOMEM, any
// other exception with the general number. Call only inside a catch block.
Failure CaughtFailure();

}  // namespace bh
