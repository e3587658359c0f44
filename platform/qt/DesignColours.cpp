#include "platform/qt/DesignColours.h"

#include <QApplication>
#include <QStyle>

#include "platform/qt/QtText.h"

namespace bh {

namespace {

QPalette LightPalette() { return QApplication::style()->standardPalette(); }

void SetAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& enabled,
                  const QColor& disabled) {
  palette.setColor(QPalette::Active, role, enabled);
  palette.setColor(QPalette::Inactive, role, enabled);
  palette.setColor(QPalette::Disabled, role, disabled);
}

}  // namespace

namespace {
bool& DesktopColoursChosen() {
  static bool chosen = false;
  return chosen;
}
}  // namespace

void UseDesktopColours(bool desktop) { DesktopColoursChosen() = desktop; }
bool DesktopColours() { return DesktopColoursChosen(); }

QPalette DesignPalette(QPalette palette, const ControlDesign& c) {
  if ((!c.foreColor && !c.backColor) || DesktopColours()) return palette;
  const QPalette light = LightPalette();
  const bool box = c.kind == ControlKind::TextBox;
  const QPalette::ColorRole textRole = box ? QPalette::Text : QPalette::WindowText;
  const QPalette::ColorRole backRole = box ? QPalette::Base : QPalette::Window;
  const QColor text = c.foreColor ? FromBgr(*c.foreColor) : light.color(textRole);
  // A design text colour stays in a disabled control; one that the design leaves open
  // greys as the style greys it.
  const QColor disabledText = c.foreColor ? text : light.color(QPalette::Disabled, textRole);
  SetAllGroups(palette, QPalette::Text, text, disabledText);
  SetAllGroups(palette, QPalette::WindowText, text, disabledText);
  const QColor back = c.backColor ? FromBgr(*c.backColor) : light.color(backRole);
  SetAllGroups(palette, backRole, back,
               box && !c.backColor ? light.color(QPalette::Disabled, backRole) : back);
  if (box) {
    // The frame and the selection are drawn from these.
    for (const auto role :
         {QPalette::Window, QPalette::Button, QPalette::Highlight, QPalette::HighlightedText,
          QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
      for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, light.color(group, role));
  }
  return palette;
}

QColor DesignButtonText() { return LightPalette().color(QPalette::Active, QPalette::ButtonText); }

QColor DesignDisabledButtonText() {
  return LightPalette().color(QPalette::Disabled, QPalette::ButtonText);
}

}  // namespace bh
