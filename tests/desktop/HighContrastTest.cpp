// Under high contrast the design's colours give way to the desktop's: no green, yellow
// or red button face, no coloured text, and the desktop's own ground in every box.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include "platform/qt/DesignColours.h"
#include "platform/qt/HighContrast.h"
#include "shell/MainFormDesign.h"
#include "tests/desktop/FolderQtToolkit.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

TEST(HighContrast, AskedByTheThemeOrGnomesSwitch) {
  const struct {
    const char* gtkTheme;
    const char* a11ySwitch;
    const char* themeSetting;
    bool asks;
  } cases[] = {
      {"HighContrast", "", "", true},
      {"HighContrastInverse", "false", "'Adwaita'", true},
      {"Adwaita:dark", "true", "'Adwaita'", true},         // the switch is the user's own request
      {"Adwaita:dark", "false", "'HighContrast'", false},  // the session's theme wins
      {nullptr, "true", "'Adwaita'", true},
      {"", "false", "'HighContrast'", true},
      {nullptr, "false", "'Adwaita'", false},
      {nullptr, "", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AsksHighContrast(c.gtkTheme, c.a11ySwitch, c.themeSetting), c.asks)
        << (c.gtkTheme ? c.gtkTheme : "(unset)") << " " << c.a11ySwitch << " " << c.themeSetting;
}

QPalette WhiteOnBlack() {
  QPalette p(Qt::white, Qt::black);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Base, Qt::black);
    p.setColor(group, QPalette::Text, Qt::white);
    p.setColor(group, QPalette::Button, Qt::black);
    p.setColor(group, QPalette::ButtonText, Qt::white);
  }
  return p;
}

int PixelsOf(const QImage& image, const QRect& r, QRgb colour) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

TEST(HighContrast, TheDesktopsColoursReplaceTheDesigns) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  const QPalette original = QApplication::palette();
  QApplication::setPalette(WhiteOnBlack());
  UseDesktopColours(true);
  struct Restore {
    QPalette palette;
    ~Restore() {
      UseDesktopColours(false);
      QApplication::setPalette(palette);
    }
  } restore{original};
  SimHarness h;
  FolderQtToolkit toolkit(FromUtf8(h.folder.path().string()));
  Platform platform{.toolkit = toolkit,
                    .messageBoxes = h.boxes,
                    .pageEngine = h.engine,
                    .os = h.os,
                    .files = h.files,
                    .clock = h.clock,
                    .regional = h.regional};
  frmBrownhorn form(platform);
  form.ui.txtGroup(3).userReplaceText(u"K12", 3);
  QApplication::processEvents();
  QMainWindow* main = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<QMainWindow*>(top); w && w->isVisible()) main = w;
  ASSERT_NE(main, nullptr);
  const QImage shot = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const struct {
    const char* control;
    QRgb face;
  } buttons[] = {
      {"cmdStart", qRgb(0, 255, 0)}, {"cmdHide", qRgb(255, 255, 0)}, {"cmdExit", qRgb(255, 0, 0)}};
  for (const auto& b : buttons) {
    auto* w = main->findChild<QPushButton*>(b.control);
    ASSERT_NE(w, nullptr) << b.control;
    EXPECT_EQ(PixelsOf(shot, QRect(w->mapTo(main, QPoint(0, 0)), w->size()), b.face), 0)
        << b.control << " still shows its design face";
  }
  for (const char* box : {"txtGroup(3)", "txtURL", "txtStatus", "txtNetSend"}) {
    auto* w = main->findChild<QWidget*>(box);
    ASSERT_NE(w, nullptr) << box;
    EXPECT_EQ(w->palette().color(QPalette::Text), QColor(Qt::white)) << box;
    EXPECT_EQ(w->palette().color(QPalette::Base), QColor(Qt::black)) << box;
  }
}

}  // namespace
}  // namespace bh::test
