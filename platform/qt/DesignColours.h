#pragma once
#include <QColor>
#include <QPalette>

#include "platform/controls/FormDesign.h"

namespace bh {

// The design's colours are chosen against the light desktop of its time. Where it sets
// a control's text or back colour, the other one is set too, from the style's own light
// palette, so that a dark desktop palette never meets a design colour: the control
// reads the same in both. Controls without design colours follow the desktop.
// Under high contrast the design's colours give way to the desktop's: the palette is
// returned as it is.
QPalette DesignPalette(QPalette palette, const ControlDesign& c);
// Whether the design's colours give way to the desktop's, chosen once at start.
void UseDesktopColours(bool desktop);
bool DesktopColours();

// The text colours that go with a button's design face colour, enabled and disabled.
QColor DesignButtonText();
QColor DesignDisabledButtonText();

}  // namespace bh
