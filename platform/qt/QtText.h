/*
 * Converts between UTF-16 program text and Qt strings, and packed colours to QColor. Both text
 * directions pass an explicit length, so embedded nulls survive.
 */
#pragma once
#include <QColor>
#include <QString>

#include "platform/Text.h"

namespace bh {

inline QString ToQString(const Text& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline Text FromQString(const QString& text) {
  return Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// From a 0x00BBGGRR value.
inline QColor FromBgr(uint32_t color) {
  // 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace bh
