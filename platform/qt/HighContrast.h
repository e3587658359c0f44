#pragma once

namespace bh {

// Whether the desktop asks for high contrast: GNOME's accessibility switch, or a
// high-contrast GTK theme in GTK_THEME or else in GNOME's settings.
bool DesktopAsksHighContrast();
// The rule on what the desktop said: GTK_THEME's value, and gsettings' answers (empty
// where there is none).
bool AsksHighContrast(const char* gtkTheme, const char* a11ySwitch, const char* gtkThemeSetting);

}  // namespace bh
