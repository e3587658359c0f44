#pragma once
#include "platform/Failure.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"

namespace bh {

// The box of a handler that caught a failure: the label, CR LF, for the start-up files
// the line naming the file and CR LF, then "number - description"; OK only, no icon,
// the application's title.
void ShowFailureBox(MessageBoxes& boxes, const Text& label, const Failure& failure,
                    const Text& fileLine = {});

Text DecimalText(long long value);

}  // namespace bh
