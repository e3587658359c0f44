#pragma once
#include <windows.h>

#include "platform/Text.h"

namespace bh {

// Names a control for screen readers through the accessibility property service, where
// the control's own text would name it wrongly (an edit box is named by its text).
// False where the service is missing.
bool SetAccessibleName(HWND control, const Text& name);
// Whether the user has asked Windows for high contrast: the design's colours then give
// way to the system's.
bool SystemHighContrast();
// Tells screen readers that a control's text changed and is worth reading now.
void AnnounceChange(HWND control);

}  // namespace bh
