#include "platform/qt/HighContrast.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace bh {

namespace {

bool IsHighContrastTheme(const QString& theme) {
  return theme.contains(QStringLiteral("HighContrast"), Qt::CaseInsensitive);
}

// gsettings answers in a moment; a desktop without it has no GNOME settings to ask.
QString Setting(const QString& schema, const QString& key) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (program.isEmpty()) return {};
  QProcess process;
  process.start(program, {QStringLiteral("get"), schema, key});
  if (!process.waitForFinished(2000)) {
    process.kill();
    process.waitForFinished(500);
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

bool AsksHighContrast(const char* gtkTheme, const char* a11ySwitch, const char* gtkThemeSetting) {
  // The switch is the user's own request; a theme named for the program's session
  // stands in for the desktop's.
  if (QString::fromUtf8(a11ySwitch) == QStringLiteral("true")) return true;
  const bool themed = gtkTheme != nullptr && *gtkTheme != '\0';
  return IsHighContrastTheme(QString::fromUtf8(themed ? gtkTheme : gtkThemeSetting));
}

bool DesktopAsksHighContrast() {
  const char* gtkTheme = std::getenv("GTK_THEME");
  if (AsksHighContrast(gtkTheme, "", "")) return true;
  const QByteArray a11y =
      Setting(QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"))
          .toUtf8();
  const QByteArray theme =
      Setting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("gtk-theme")).toUtf8();
  return AsksHighContrast(nullptr, a11y.constData(), theme.constData());
}

}  // namespace bh
