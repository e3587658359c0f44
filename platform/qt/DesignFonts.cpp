#include "platform/qt/DesignFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace bh {

namespace {

// The named family when it is installed, else the closest stand-in that is: an unknown
// family would be replaced by the desktop's default, which is wider than the boxes
// that were laid out for the design's font.
QString Installed(const QString& family) {
  const QStringList installed = QFontDatabase::families();
  QStringList candidates{family};
  if (family.contains(QStringLiteral("Times")))
    candidates << QStringLiteral("Liberation Serif") << QStringLiteral("Nimbus Roman")
               << QStringLiteral("DejaVu Serif");
  else
    candidates << QStringLiteral("Microsoft Sans Serif") << QStringLiteral("DejaVu Sans Condensed")
               << QStringLiteral("Liberation Sans Narrow") << QStringLiteral("Nimbus Sans")
               << QStringLiteral("DejaVu Sans");
  for (const QString& candidate : candidates)
    if (installed.contains(candidate, Qt::CaseInsensitive)) return candidate;
  return family;
}

}  // namespace

QFont DesignFont(const QString& family, double points, bool bold) {
  QFont font(Installed(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QFont DefaultDialogFont() { return DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false); }

}  // namespace bh
