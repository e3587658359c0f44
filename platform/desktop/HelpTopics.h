#pragma once
#include <cstdint>

#include "platform/Text.h"

namespace bh {

// The text of a context help topic of the help file; empty for an unknown topic.
Text HelpTopicText(int32_t topic);

}  // namespace bh
