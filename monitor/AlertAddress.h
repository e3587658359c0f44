#pragma once
#include "platform/Text.h"

namespace bh {

// The address an alert shows and opens: the user's own, with "http://" before one typed
// without a scheme (as the engine completed it to load it), and every character that may
// not stand in an address percent-encoded, so that an opener takes it whole. Empty for
// anything but a web address. Never where the page led the engine: the page chooses that.
Text AlertAddress(const Text& typed);

}  // namespace bh
