#include "platform/qt/ProgramIcon.h"

#include <QPixmap>

#include "platform/qt/ProgramIconData.h"

namespace bh {

namespace {

QPixmap Load(const unsigned char* data, size_t size) {
  QPixmap pixmap;
  pixmap.loadFromData(data, static_cast<uint>(size), "PNG");
  return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(Load(kProgramIcon32, kProgramIcon32Size));
  icon.addPixmap(Load(kProgramIcon16, kProgramIcon16Size));
  return icon;
}

QIcon AlertIcon() {
  QIcon icon;
  icon.addPixmap(Load(kAlertIcon32, kAlertIcon32Size));
  icon.addPixmap(Load(kAlertIcon16, kAlertIcon16Size));
  return icon;
}

}  // namespace bh
