// The windows under a dark desktop palette: every control to which the design gives a
// colour must look exactly as under the light palette, so that no design colour meets
// a desktop colour it was not chosen for (white text on the yellow Hide button, dark
// green or blue text on a dark box). The screenshots are kept in artifacts/.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/AboutFormDesign.h"
#include "shell/MainFormDesign.h"
#include "tests/desktop/FolderQtToolkit.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

QPalette DarkPalette() {
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(240, 240, 240), disabled(127, 127, 127);
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(group, QPalette::HighlightedText, Qt::black);
    p.setColor(group, QPalette::Light, QColor(80, 80, 80));
    p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
    p.setColor(group, QPalette::Dark, QColor(25, 25, 25));
  }
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  p.setColor(QPalette::Disabled, QPalette::Text, disabled);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  p.setColor(QPalette::Disabled, QPalette::Window, window);
  p.setColor(QPalette::Disabled, QPalette::Button, window);
  return p;
}

struct Shot {
  QImage image;
  // Where each design-coloured control lies in the image.
  std::vector<std::pair<std::string, QRect>> coloured;
};

QMainWindow* WindowTitled(const QString& title) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<QMainWindow*>(top); w && w->isVisible() && w->windowTitle() == title)
      return w;
  return nullptr;
}

Shot Take(QMainWindow& window, const FormDesign& design) {
  QApplication::processEvents();
  Shot shot{window.grab().toImage().convertToFormat(QImage::Format_RGB32), {}};
  for (const auto& c : design.controls) {
    if (!c.foreColor && !c.backColor) continue;
    auto* w = window.findChild<QWidget*>(QString::fromStdString(c.name));
    if (w == nullptr) continue;
    shot.coloured.emplace_back(c.name, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
  }
  return shot;
}

// Both windows under one palette: the main window with its code boxes filled and the
// Start button disabled, and the About window.
std::pair<Shot, Shot> ShootUnder(const QPalette& palette) {
  QApplication::setPalette(palette);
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
  form.ui.txtStatus.setText(u"--Started Checking...\r\n--Accessing HLU Website...\r\n");
  form.ui.txtGroup(3).userReplaceText(u"K12", 3);
  form.ui.txtGroup(3).userReplaceText(u"", 0);
  QApplication::processEvents();
  QMainWindow* main = WindowTitled(QString::fromStdU16String(MainFormDesign().caption));
  if (main == nullptr) return {};
  Shot first = Take(*main, MainFormDesign());
  form.mnuAbout_Click();
  QApplication::processEvents();
  QMainWindow* about = WindowTitled(QString::fromStdU16String(AboutFormDesign().caption));
  if (about == nullptr) return {};
  Shot second = Take(*about, AboutFormDesign());
  return {first, second};
}

void Keep(const QImage& image, const char* name) {
  const QString folder = QDir::currentPath() + "/artifacts";
  QDir().mkpath(folder);
  image.save(folder + "/" + name);
}

void ExpectSameColouredControls(const Shot& light, const Shot& dark) {
  ASSERT_FALSE(light.coloured.empty());
  ASSERT_EQ(light.coloured.size(), dark.coloured.size());
  for (size_t i = 0; i < light.coloured.size(); ++i) {
    // Within the frame: the corners of a rounded frame show the ground behind it.
    const auto& name = light.coloured[i].first;
    const QRect r = light.coloured[i].second.adjusted(2, 2, -2, -2);
    ASSERT_EQ(light.coloured[i].second, dark.coloured[i].second) << name;
    int differing = 0;
    QPoint first;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (light.image.pixel(x, y) != dark.image.pixel(x, y) && differing++ == 0)
          first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << name << ": " << differing
                            << " pixels differ under the dark palette, the first at ("
                            << first.x() - r.left() << "," << first.y() - r.top() << "): light "
                            << QColor(light.image.pixel(first)).name().toStdString() << ", dark "
                            << QColor(dark.image.pixel(first)).name().toStdString();
  }
}

TEST(DarkPalette, DesignColouredControlsLookAsUnderTheLightPalette) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  const QPalette original = QApplication::palette();
  const auto [lightMain, lightAbout] = ShootUnder(QApplication::style()->standardPalette());
  const auto [darkMain, darkAbout] = ShootUnder(DarkPalette());
  QApplication::setPalette(original);
  ASSERT_FALSE(lightMain.image.isNull());
  ASSERT_FALSE(darkAbout.image.isNull());
  Keep(darkMain.image, "main-window-dark.png");
  Keep(darkAbout.image, "about-window-dark.png");
  // The dark palette did reach the window: its ground differs.
  EXPECT_NE(lightMain.image.pixel(2, lightMain.image.height() - 2),
            darkMain.image.pixel(2, darkMain.image.height() - 2));
  ExpectSameColouredControls(lightMain, darkMain);
  ExpectSameColouredControls(lightAbout, darkAbout);
}

}  // namespace
}  // namespace bh::test
