#pragma once
#include "platform/Text.h"

namespace bh {

// The folder of the running executable, links resolved, without a trailing separator.
Text ExecutableFolder();

}  // namespace bh
