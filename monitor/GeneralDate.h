#pragma once
#include "platform/Clock.h"
#include "platform/Text.h"

namespace bh {

// The short date, a space and the long time; at exactly midnight the date alone.
Text GeneralDate(const LocalTime& t, RegionalFormat& regional);

}  // namespace bh
