#pragma once
#include "platform/controls/FormDesign.h"

namespace bh {

// The main window as the user first sees it.
const FormDesign& MainFormDesign();
// The address of the utility's outage page that a first start watches.
Text DefaultOutageUrl();

}  // namespace bh
