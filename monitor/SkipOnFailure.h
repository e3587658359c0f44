#pragma once
#include "platform/Failure.h"

namespace bh {

// Runs one step under the verdict's resume-next rule: a Failure ends only this step.
// False when it did.
template <typename Step>
bool SkipOnFailure(Step&& step) {
  try {
    step();
    return true;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace bh
